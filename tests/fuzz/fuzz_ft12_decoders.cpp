// The FT1.2 reply decoders alone, on fuzzed bytes: none may crash, and a value may come
// only from one sound frame (rebuilt byte for byte from its control field, address and
// user data) that answers the request, taken from where the value stands in it.
//   input := address:u8 object:u16 (low byte first) reply-byte*
#include <algorithm>
#include <span>

#include "FuzzTarget.h"
#include "ReplyChecks.h"
#include "ft12/Ft12Messages.h"
#include "sim/Ft12Frames.h"

namespace {

using fuzz::Bytes;
using fuzz::Require;

constexpr uint8_t RespondUserData = 0x08;

using fuzz::SoundFt12Frame;

// The ASDU header of the reply is the one the request asks for.
bool Answers(std::span<const uint8_t> r, uint8_t type, uint8_t cause, uint8_t address, uint16_t object) {
  return SoundFt12Frame(r) && r.size() >= 14 && r[6] == type && r[8] == cause && r[9] == address &&
         (r[10] | r[11] << 8) == object;
}

// The bytes of the reply from offset on, before its checksum and end byte.
std::span<const uint8_t> From(std::span<const uint8_t> r, size_t offset) {
  return offset + 2 <= r.size() ? r.subspan(offset, r.size() - 2 - offset) : std::span<const uint8_t>{};
}

bool SingleStandsAt(std::span<const uint8_t> r, size_t offset, float value) {
  const auto bytes = From(r, offset);
  return bytes.size() >= 4 && fuzz::HoldsSingle(bytes.first(4), value);
}

void CheckMeasuredValue(std::span<const uint8_t> r, uint8_t address, uint16_t object) {
  const auto value = ft12::MeasuredValueReply(r, address, object);
  if (!value) return;
  Require(r.size() == 26 && Answers(r, 36, 5, address, object), "measured value from no measured value reply", r);
  Require(SingleStandsAt(r, 12, *value), "measured value not from its bytes", r);
}

void CheckParameter(std::span<const uint8_t> r, uint8_t address, uint16_t object) {
  const auto value = ft12::ParameterReply(r, address, object);
  if (!value) return;
  Require(Answers(r, 160, 43, address, object), "parameter value from no parameter reply", r);
  const auto expected = From(r, 12);
  Require(!expected.empty() && value->data() == expected.data() && value->size() == expected.size(),
          "parameter value not the bytes after the header", r);
}

void CheckClass2(std::span<const uint8_t> r, uint8_t address) {
  const auto data = ft12::Class2Data(r, address);
  if (!data) return;
  Require(SoundFt12Frame(r) && r.size() >= 14 && r[6] == 14 && r[9] == address, "class 2 values from no class 2 data",
          r);
  for (size_t k = 0; k < 16; ++k) {
    const auto value = ft12::Class2Value(*data, k);
    if (!value) continue;
    Require(k < size_t(r[7] & 0x7F), "a class 2 value past the qualifier's count", r);
    Require(SingleStandsAt(r, 12 + 10 * k, *value), "class 2 value not from its bytes", r);
  }
}

void CheckClock(std::span<const uint8_t> r, uint8_t address) {
  const auto time = ft12::ClockReply(r, address);
  if (!time) return;
  Require(Answers(r, 103, 7, address, 0), "clock from no clock confirmation", r);
  Require(From(r, 12).size() >= 7 && std::equal(time->begin(), time->end(), r.begin() + 12), "clock not from its bytes",
          r);
}

Bytes Seed(uint8_t address, uint16_t object, const Bytes& asdu) {
  const Bytes frame = sim::Ft12VariableFrame(RespondUserData, address, asdu);
  Bytes input(3 + frame.size());
  input[0] = address;
  input[1] = uint8_t(object);
  input[2] = uint8_t(object >> 8);
  std::copy(frame.begin(), frame.end(), input.begin() + 3);
  return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t address = data[0];
  const auto object = uint16_t(data[1] | data[2] << 8);
  const std::span<const uint8_t> reply(data + 3, size - 3);
  CheckMeasuredValue(reply, address, object);
  CheckParameter(reply, address, object);
  CheckClass2(reply, address);
  CheckClock(reply, address);
  return 0;
}

std::vector<Bytes> fuzz::Seeds() {
  return {
      Seed(3, 16, {36, 1, 5, 3, 16, 0, 0x00, 0x00, 0x60, 0x3F, 0x00, 0x10, 0x27, 0x05, 0x09, 0x04, 0x07, 0x11}),
      Seed(1, 122, {160, 1, 43, 1, 122, 0, 2, 'A'}),
      Seed(1, 202, {160, 1, 43, 1, 202, 0, 5, 0, 0x00, 0x00, 0x00, 0x40}),
      Seed(7, 2, {14,   2,    1, 7, 2,    0,    0x00, 0x00, 0xC0, 0x3F, 0x00, 0x10,
                  0x27, 0x05, 3, 0, 0x00, 0x00, 0x20, 0x40, 0x00, 0x10, 0x27, 0x05}),
      Seed(7, 0, {103, 1, 7, 7, 0, 0, 0xE2, 0x0B, 0x05, 0x09, 0x04, 0x07, 0x11}),
  };
}
