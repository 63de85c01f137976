// One line of the exchange trace read back: the time stamp, the direction and the bytes of
// the frame, as TraceFile writes them ("12:7:45--> 68 08 ... 16 "). Pure: no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "link/PcapFile.h"

namespace serial {

// The mark between the time and the bytes: "--> " for a frame sent, "<-- " for one received.
constexpr std::string_view TraceMarker(FrameDirection direction) {
  return direction == FrameDirection::Sent ? "--> " : "<-- ";
}

struct TraceLine {
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  FrameDirection Direction = FrameDirection::Sent;
  std::vector<uint8_t> Bytes;
};

// The line (without its line end; a CR left at its end is allowed) when it is one the trace
// writes: the time within range, a marker, and each byte as two upper-case hexadecimal
// digits and a blank (the last blank may be missing). None otherwise.
std::optional<TraceLine> ParseTraceLine(std::string_view line);

}  // namespace serial
