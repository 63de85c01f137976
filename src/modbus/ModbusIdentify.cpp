#include "modbus/ModbusIdentify.h"

#include <string_view>

#include "modbus/ModbusLink.h"
#include "modbus/ModbusMessages.h"

namespace modbus {

namespace {

constexpr std::string_view KnownTypes = "ABCKPTab";

}  // namespace

bool ModbusIdentifyRequest(serial::Exchange& exchange, uint8_t address) {
  serial::MainState& state = exchange.State();
  const RegisterRead read{address, RegisterIdentification, 1};
  state.TxLength = ReadInputRegisters(state.TxBuffer, read);
  const auto block = InputRegistersReply(ModbusRoundTrip(exchange), read);
  const auto id = block ? block->IdentificationWord(RegisterIdentification) : std::nullopt;
  if (!id) return false;
  state.DeviceType = id->Type;
  state.DeviceVersion = id->Version;
  return KnownTypes.find(char(id->Type)) != std::string_view::npos;
}

}  // namespace modbus
