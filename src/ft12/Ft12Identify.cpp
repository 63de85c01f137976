#include "ft12/Ft12Identify.h"

#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"

namespace ft12 {

namespace {

constexpr int OffsetVersion = OffsetValue;
constexpr int OffsetTypeCode = OffsetValue + 1;

}  // namespace

bool Ft12IdentifyRequest(serial::Exchange& exchange, uint8_t address) {
  serial::MainState& state = exchange.State();
  ParameterRead(state, address, ObjectIdentification);
  Ft12RoundTrip(exchange);
  if (!Brought(state, OffsetVersion, 2)) return false;
  state.DeviceVersion = state.RxBuffer[OffsetVersion];
  state.DeviceType = state.RxBuffer[OffsetTypeCode];
  return true;
}

}  // namespace ft12
