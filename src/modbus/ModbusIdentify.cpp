#include "modbus/ModbusIdentify.h"

#include "catalog/Instruments.h"
#include "modbus/ModbusLink.h"
#include "modbus/ModbusMessages.h"

namespace modbus {

namespace {

RegisterRead IdentifyRead(uint8_t address) { return {address, RegisterIdentification, 1}; }

}  // namespace

uint16_t ModbusIdentifyFrame(std::span<uint8_t> frame, uint8_t address) {
  return ReadInputRegisters(frame, IdentifyRead(address));
}

bool ModbusIdentifyRequest(serial::Exchange& exchange, uint8_t address) {
  serial::MainState& state = exchange.State();
  state.TxLength = ModbusIdentifyFrame(state.TxBuffer, address);
  const auto block = InputRegistersReply(ModbusRoundTrip(exchange), IdentifyRead(address));
  const auto id = block ? block->IdentificationWord(RegisterIdentification) : std::nullopt;
  if (!id) return false;
  state.DeviceType = id->Type;
  state.DeviceVersion = id->Version;
  return catalog::FindType(id->Type) != nullptr;
}

}  // namespace modbus
