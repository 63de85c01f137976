// The Modbus poll cycle: one fixed pass of register reads and the user text read, repeated
// while the exchange runs, with every accepted value shown on the measurement panel.
#pragma once

#include <cstdint>
#include <optional>

#include "link/Exchange.h"
#include "link/Panel.h"
#include "modbus/ModbusMessages.h"

namespace modbus {

// Reads the registers from the address in the main window's box; the block of the reply to
// this read, if one came.
std::optional<RegisterBlock> ReadRegisters(serial::Exchange& exchange, uint16_t start, uint16_t count);

// Passes until ExchangeRunning is found false before a pass; then StopExchange. Returns with
// the port open when StartPending is found set after the messages at the top of a pass.
void ModbusPollCycle(serial::Exchange& exchange, serial::Panel& panel);
// Status and measurements, transformer ratios, setpoints, then the reads whose replies
// are not used: the status alone and the type's main quantities once more.
void ModbusPollMeasurements(serial::Exchange& exchange, serial::Panel& panel);
// Object 201, the user text.
void ModbusPollUserText(serial::Exchange& exchange, serial::Panel& panel);

}  // namespace modbus
