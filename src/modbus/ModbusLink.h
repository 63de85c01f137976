// The Modbus RTU half of the exchange: the CRC step of the transmit and of the receive,
// and one request-reply round trip as every Modbus caller performs it.
#pragma once

#include <cstdint>
#include <span>

#include "link/Exchange.h"

namespace modbus {

// The common transmit with the CRC appended to the frame in TxBuffer.
void ModbusSend(serial::Exchange& exchange);
// The common receive; RxCount is then the frame length when the CRC is good, else 0.
void ModbusReceive(serial::Exchange& exchange);
// ModbusSend, a fixed pause when pauseMs is not 0, WaitReply, ModbusReceive; the bytes the
// reply brought (none when its CRC failed).
std::span<const uint8_t> ModbusRoundTrip(serial::Exchange& exchange, int pauseMs = 0);

}  // namespace modbus
