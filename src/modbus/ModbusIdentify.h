// The identification request over Modbus: a read of register 10, whose reply carries the
// instrument's type code and firmware version.
#pragma once

#include <cstdint>
#include <span>

#include "link/Exchange.h"

namespace modbus {

// The request to the address, as TxBuffer holds it before ModbusSend; its full length.
uint16_t ModbusIdentifyFrame(std::span<uint8_t> frame, uint8_t address);

// Sends the request to the address and waits for the reply. DeviceType and DeviceVersion
// are set only from the reply to this read (good CRC, the address, the function, the byte
// count); otherwise they keep their values. True when that type code is a known one.
bool ModbusIdentifyRequest(serial::Exchange& exchange, uint8_t address);

}  // namespace modbus
