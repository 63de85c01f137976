#include "modbus/ModbusLink.h"

#include "modbus/ModbusCrc.h"

namespace modbus {

void ModbusSend(serial::Exchange& exchange) {
  exchange.Transmit([](serial::MainState& state) { ModbusAppendCrc(state.TxBuffer.data(), state.TxLength); });
}

namespace {

bool GoodCrc(std::span<const uint8_t> frame) { return ModbusCheckCrc(frame.data(), int(frame.size())); }

}  // namespace

void ModbusReceive(serial::Exchange& exchange) { exchange.Receive({GoodCrc, false}); }

std::span<const uint8_t> ModbusRoundTrip(serial::Exchange& exchange, int pauseMs) {
  ModbusSend(exchange);
  if (pauseMs != 0) exchange.Sleep(pauseMs);
  exchange.WaitReply();
  ModbusReceive(exchange);
  return exchange.Reply();
}

}  // namespace modbus
