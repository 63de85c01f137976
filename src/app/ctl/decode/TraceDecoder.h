// Reads the exchange trace line by line for `mv90ctl decode`: each frame in the words of its
// protocol, which it recognises frame by frame, each reply read against the request before it
// (after the request's echo, when a two-wire adapter heard it).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ctl/decode/FrameText.h"
#include "link/TraceLine.h"

namespace app {

enum class Protocol { Ft12, Modbus };

class TraceDecoder {
 public:
  // The line decoded: "mm:ss.mmm --> " and the frame's text, then "  !! " and its faults
  // when it has any. None when the line is not a trace line.
  std::optional<std::string> Decode(std::string_view line);

 private:
  bool StripEcho(std::vector<uint8_t>& bytes) const;
  Protocol Recognise(const serial::TraceLine& line) const;
  FrameText Sent(const serial::TraceLine& line);
  FrameText Received(const serial::TraceLine& line);

  std::vector<uint8_t> request_;  // the last frame sent
  Protocol requestProtocol_ = Protocol::Ft12;
  DeviceTypes ft12Types_;
  DeviceTypes modbusTypes_;
};

}  // namespace app
