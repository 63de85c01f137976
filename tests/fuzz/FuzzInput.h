// The fuzz input read as the instrument's side of a conversation: a few set-up bytes that
// choose the device, the address and the like, then the replies, one for each request.
//
//   input := setup-byte* reply*
//   reply := length:u8 mode:u8 byte[length]
//   mode  := bits 0-5: turnaround before the reply, in milliseconds
//            bit 6:    the reply comes cut in two by a pause longer than a reply timer tick
//            bit 7:    the Modbus CRC of the bytes follows them, so a fuzzed frame passes
//
// A reply cut short by the end of the input keeps the bytes there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace fuzz {

using Bytes = std::vector<uint8_t>;

struct Reply {
  Bytes Data;
  int TurnaroundMs = 0;
  bool Cut = false;
  bool WithCrc = false;
};

inline constexpr uint8_t ModeCut = 0x40;
inline constexpr uint8_t ModeCrc = 0x80;
inline constexpr uint8_t ModeTurnaroundMask = 0x3F;

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // The next set-up byte; 0 once the input has run out.
  uint8_t Byte();
  // Everything left, as replies.
  std::deque<Reply> Replies();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Writes seeds in the input's format.
class SeedWriter {
 public:
  SeedWriter& Byte(uint8_t b);
  SeedWriter& Answer(const Bytes& data, uint8_t mode = 1);
  // A Modbus reply: the CRC is added by the far end.
  SeedWriter& ModbusAnswer(const Bytes& data) { return Answer(data, ModeCrc | 1); }
  const Bytes& Input() const { return input_; }

 private:
  Bytes input_;
};

}  // namespace fuzz
