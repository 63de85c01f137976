// The identification request over FT1.2: a ParameterRead of object 122, whose value holds
// the instrument's version (low byte) and type code (high byte).
#pragma once

#include <cstdint>
#include <span>

#include "link/Exchange.h"

namespace ft12 {

// The request to the address, as TxBuffer holds it before Ft12Send; its full length.
uint16_t Ft12IdentifyFrame(std::span<uint8_t> frame, uint8_t address);

// Sends the request to the address (link and common address) and reads the reply.
// DeviceVersion and DeviceType are set only from a sound parameter reply of object 122
// from that address that holds both bytes; true then. Otherwise both keep their values.
// FcbState is left as it is.
bool Ft12IdentifyRequest(serial::Exchange& exchange, uint8_t address);

}  // namespace ft12
