#include "modbus/ModbusIdentify.h"

#include <string_view>

#include "modbus/ModbusLink.h"
#include "modbus/ModbusRegisters.h"

namespace modbus {

namespace {

constexpr std::string_view KnownTypes = "ABCKPTab";
// Address, function, byte count, the identification word, the CRC.
constexpr int IdentificationReplyLength = 7;

}  // namespace

bool ModbusIdentifyRequest(serial::Exchange& exchange, uint8_t address) {
  serial::MainState& state = exchange.State();
  ReadInputRegisters(state, address, RegisterIdentification, 1);
  ModbusRoundTrip(exchange);
  if (state.RxCount < IdentificationReplyLength) return false;
  const Identification id =
      DecodeIdentification(state.RxBuffer.data(), ReplyOffset(RegisterIdentification, RegisterIdentification));
  state.DeviceType = id.Type;
  state.DeviceVersion = id.Version;
  return KnownTypes.find(char(id.Type)) != std::string_view::npos;
}

}  // namespace modbus
