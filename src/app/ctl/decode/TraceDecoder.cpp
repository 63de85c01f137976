#include "app/ctl/decode/TraceDecoder.h"

#include <algorithm>

#include "modbus/ModbusCrc.h"

namespace app {

namespace {

std::string TimeText(const serial::TraceLine& line) {
  const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  const std::string ms = std::to_string(line.Millisecond);
  return two(line.Minute) + ":" + two(line.Second) + "." + std::string(3 - ms.size(), '0') + ms;
}

bool StartsAsFt12(const std::vector<uint8_t>& bytes) {
  const uint8_t b = bytes[0];
  return b == ft12::SingleCharacter || b == ft12::FixedStart || b == ft12::VariableStart;
}

}  // namespace

std::optional<std::string> TraceDecoder::Decode(std::string_view text) {
  auto line = serial::ParseTraceLine(text);
  if (!line) return std::nullopt;
  const bool sent = line->Direction == serial::FrameDirection::Sent;
  std::string out = TimeText(*line) + (sent ? " --> " : " <-- ");
  if (line->Bytes.empty()) return out + (sent ? "nothing written" : "no reply");
  if (!sent && StripEcho(line->Bytes)) out += "echo of the request, then ";
  const FrameText frame = sent ? Sent(*line) : Received(*line);
  out += frame.Text;
  for (size_t k = 0; k < frame.Faults.size(); ++k) out += (k == 0 ? "  !! " : "; ") + frame.Faults[k];
  return out;
}

// Bytes received that begin with the whole request and go on are its echo, then the reply.
bool TraceDecoder::StripEcho(std::vector<uint8_t>& bytes) const {
  if (request_.empty() || bytes.size() <= request_.size() ||
      !std::equal(request_.begin(), request_.end(), bytes.begin()))
    return false;
  bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(request_.size()));
  return true;
}

// A sound frame of one protocol is of that protocol; a broken reply is of the protocol of
// its request; what is left goes by its first byte.
Protocol TraceDecoder::Recognise(const serial::TraceLine& line) const {
  const std::vector<uint8_t>& b = line.Bytes;
  if (ft12::InspectFrame(b).Sound()) return Protocol::Ft12;
  if (modbus::ModbusCheckCrc(b.data(), int(b.size()))) return Protocol::Modbus;
  if (line.Direction == serial::FrameDirection::Received && !request_.empty()) return requestProtocol_;
  return StartsAsFt12(b) ? Protocol::Ft12 : Protocol::Modbus;
}

FrameText TraceDecoder::Sent(const serial::TraceLine& line) {
  request_ = line.Bytes;
  requestProtocol_ = Recognise(line);
  if (requestProtocol_ == Protocol::Ft12) return Ft12FrameText(ft12::InspectFrame(request_), true, nullptr, ft12Types_);
  return ModbusRequestText(modbus::InspectRequest(request_), modbusTypes_);
}

FrameText TraceDecoder::Received(const serial::TraceLine& line) {
  const Protocol protocol = Recognise(line);
  const bool paired = !request_.empty() && protocol == requestProtocol_;
  if (protocol == Protocol::Ft12) {
    const ft12::FrameInspection request = ft12::InspectFrame(request_);
    return Ft12FrameText(ft12::InspectFrame(line.Bytes), false, paired ? &request : nullptr, ft12Types_);
  }
  const modbus::FrameInspection request = modbus::InspectRequest(request_);
  return ModbusReplyText(modbus::InspectReply(line.Bytes, paired ? &request : nullptr), paired ? &request : nullptr,
                         modbusTypes_);
}

}  // namespace app
