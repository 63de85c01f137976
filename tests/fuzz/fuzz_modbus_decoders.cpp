// The Modbus reply decoders alone, on fuzzed bytes: none may crash, and a value may come
// only from the reply to the request (a good CRC, its address, function and byte count),
// taken from where the value stands in it.
//   input := address:u8 start:u16 (high byte first) count:u8 reply-byte*
#include <algorithm>
#include <span>

#include "FuzzTarget.h"
#include "ReplyChecks.h"
#include "modbus/ModbusCrc.h"
#include "modbus/ModbusMessages.h"

namespace {

using fuzz::Bytes;
using fuzz::Require;

// The count byte is folded into 1 to 40 registers, so a read of none is not tried and the data, at
// most 80 bytes, fits the one-byte length field.
constexpr int MaxCount = 40;

bool GoodCrc(std::span<const uint8_t> r) { return modbus::ModbusCheckCrc(r.data(), int(r.size())); }

// A refusal by the decoder passes at once; only a block it accepts is held to the raw bytes. The
// CRC comes first in the condition, and the data starts at r[3], after address, function and byte
// count.
void CheckRegisters(std::span<const uint8_t> r, const modbus::RegisterRead& read) {
  const auto block = modbus::InputRegistersReply(r, read);
  if (!block) return;
  const size_t bytes = 2 * size_t(read.Count);
  Require(GoodCrc(r) && r[0] == read.Address && r[1] == 0x04 && r[2] == bytes && r.size() == 5 + bytes,
          "registers from no reply to the read", r);
  for (uint16_t k = 0; k < read.Count; ++k) {
    // Register k stands in bytes 3 + 2k and 4 + 2k, high byte first: k = 1 is r[5] and r[6]. The
    // cast wraps register numbers, so a block from 65535 goes on at 0.
    const auto status = block->Status(uint16_t(read.Start + k));
    Require(status && *status == (r[3 + 2 * k] << 8 | r[4 + 2 * k]), "register not from its bytes", r);
    const auto single = block->Float(uint16_t(read.Start + k));
    // A float takes two registers, so the last register cannot begin one: with Count 3, k = 0 and
    // 1 must give a float and k = 2 none.
    Require(single.has_value() == (k + 1 < read.Count), "a float that does not lie whole in the block", r);
    if (single) Require(fuzz::HoldsSingle(r.subspan(3 + 2 * k, 4), *single), "float not from its bytes", r);
  }
  Require(!block->Status(uint16_t(read.Start + read.Count)), "a register past the block", r);
}

void CheckUserText(std::span<const uint8_t> r, uint8_t address) {
  const auto text = modbus::UserTextReply(r, address);
  if (!text) return;
  // The 34 counts two bytes plus 32 of text; with three bytes before them and the CRC after, that
  // makes 39, and the text starts at r[5].
  Require(GoodCrc(r) && r[0] == address && r[1] == 0x14 && r[2] == 34 && r.size() == 39,
          "user text from no reply to the object read", r);
  Require(std::equal(text->begin(), text->end(), r.begin() + 5), "user text not from its bytes", r);
}

Bytes Seed(uint8_t address, uint16_t start, uint8_t count, Bytes reply) {
  // The two bytes added here are room for the CRC, which the call below fills in, given the full
  // length.
  reply.resize(reply.size() + 2);
  modbus::ModbusAppendCrc(reply.data(), int(reply.size()));
  Bytes input(4 + reply.size());
  input[0] = address;
  input[1] = uint8_t(start >> 8);
  input[2] = uint8_t(start);
  input[3] = count;
  std::copy(reply.begin(), reply.end(), input.begin() + 4);
  return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  // Count byte 3 gives 1 + 3 % 40 = 4 registers, which is why the seeds with a 3 carry 8 data
  // bytes.
  const modbus::RegisterRead read{data[0], uint16_t(data[1] << 8 | data[2]), uint16_t(1 + data[3] % MaxCount)};
  const std::span<const uint8_t> reply(data + 4, size - 4);
  CheckRegisters(reply, read);
  CheckUserText(reply, read.Address);
  return 0;
}

std::vector<Bytes> fuzz::Seeds() {
  Bytes text{0x05, 0x14, 0x22, 0x21, 0x06};
  text.resize(text.size() + 32, 'x');
  return {
      Seed(1, 10, 0, {0x01, 0x04, 0x02, 'A', 0x02}),
      Seed(1, 100, 3, {0x01, 0x04, 0x08, 0x00, 0x00, 0xC8, 0x42, 0x00, 0x00, 0x70, 0x42}),
      Seed(5, 0, 0, text),
      Seed(1, 100, 3, {0x01, 0x84, 0x02}),
  };
}
