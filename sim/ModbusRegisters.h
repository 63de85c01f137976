// The instrument's input registers as Modbus function 0x04 reads them and 0x10 writes
// them. Floats stand in the order of their little-endian image (first register: bits 0-15,
// low byte first); the identification and status words high byte first; the snapshot
// number low byte first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "sim/Instrument.h"

namespace sim {

// Modbus exception codes.
inline constexpr uint8_t IllegalFunction = 0x01;
inline constexpr uint8_t IllegalDataAddress = 0x02;
inline constexpr uint8_t IllegalDataValue = 0x03;

// The two bytes of a register as they stand in a reply; nothing for a register the
// instrument does not have.
std::optional<std::array<uint8_t, 2>> ReadRegister(const Instrument& instrument, int reg, int64_t atUs);

// Writes count registers from start; the range must cover whole writable values.
// Returns the exception code when it is refused, with nothing written.
std::optional<uint8_t> WriteRegisters(Instrument& instrument, int start, int count, const uint8_t* data, int64_t atUs);

}  // namespace sim
