/*
 * Builds the identification request, runs one exchange with it and copies the first two value
 * bytes into the shared MainState.
 */
#include "ft12/Ft12Identify.h"

#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"

namespace ft12 {

uint16_t Ft12IdentifyFrame(std::span<uint8_t> frame, uint8_t address) {
  return ParameterRead(frame, address, ObjectIdentification);
}

bool Ft12IdentifyRequest(serial::Exchange& exchange, uint8_t address) {
  serial::MainState& state = exchange.State();
  state.TxLength = Ft12IdentifyFrame(state.TxBuffer, address);
  const auto value = ParameterReply(Ft12RoundTrip(exchange), address, ObjectIdentification);
  // A one-byte value passes ParameterReply but yields nothing here, so the two fields change
  // together or not at all.
  const auto versionAndType = value ? BytesAt<2>(*value, 0) : std::nullopt;
  if (!versionAndType) return false;
  state.DeviceVersion = (*versionAndType)[0];
  state.DeviceType = (*versionAndType)[1];
  return true;
}

}  // namespace ft12
