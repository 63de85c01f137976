/*
 * Adds the CRC on sending and checks it on receiving; callers fill TxBuffer and set TxLength,
 * which already counts the two CRC bytes, before ModbusSend.
 */
#include "modbus/ModbusLink.h"

#include "modbus/ModbusCrc.h"

namespace modbus {

void ModbusSend(serial::Exchange& exchange) {
  exchange.Transmit([](serial::MainState& state) { ModbusAppendCrc(state.TxBuffer.data(), state.TxLength); });
}

void ModbusReceive(serial::Exchange& exchange) {
  exchange.Receive([](serial::MainState& state, int read) {
    // A bad CRC sets the count to 0, which also makes the step return false.
    state.RxCount = ModbusCheckCrc(state.RxBuffer.data(), read) ? uint16_t(read) : 0;
    return state.RxCount != 0;
  });
}

std::span<const uint8_t> ModbusRoundTrip(serial::Exchange& exchange, int pauseMs) {
  ModbusSend(exchange);
  if (pauseMs != 0) exchange.Sleep(pauseMs);
  exchange.WaitReply();
  ModbusReceive(exchange);
  return exchange.Reply();
}

}  // namespace modbus
