// Faults that can be switched on for one instrument or for the whole line, and how they
// shape a reply on its way out.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/InstrumentTypes.h"

namespace sim {

struct FaultSwitches {
  // Frames to the instrument are not heard at all: no reply, nothing takes effect.
  bool NoAnswer = false;
  // The reply goes out with a wrong FT1.2 checksum or Modbus CRC.
  bool BadChecksum = false;
  // The reply stops after CutAfterBytes bytes (default: half of them) for CutPauseUs.
  std::optional<int64_t> CutPauseUs{};
  std::optional<int> CutAfterBytes{};
  // The reply starts this much later than the turnaround.
  std::optional<int64_t> LateUs{};
  // Bytes that follow every reply; sent alone when there is no reply.
  std::vector<uint8_t> StrayBytes{};
  // Modbus: every request is refused with this exception code, nothing takes effect.
  std::optional<uint8_t> ExceptionCode{};
  // Every request is answered as usual, writes acknowledged, but the instrument keeps nothing
  // written to it: settings, ratios, setpoints, user text, clock, calibration, snapshots.
  bool ReadOnly = false;
};

// A switch of the instrument wins over the same switch of the line; flags add up.
FaultSwitches Merge(const FaultSwitches& instrument, const FaultSwitches& line);

// A run of bytes sent back to back, starting GapUs after the previous run has ended (the
// first run: after the turnaround).
struct Burst {
  int64_t GapUs = 0;
  std::vector<uint8_t> Bytes;
};

std::vector<Burst> ShapeReply(std::vector<uint8_t> reply, Protocol protocol, const FaultSwitches& faults);

}  // namespace sim
