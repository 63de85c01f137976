// Modbus requests byte for byte, and the reply decoders on byte spans: each gives a value
// from the reply to its request and from nothing else. Every decoder meets the same table:
// the valid reply; the address, function, byte count and CRC made wrong in turn; the reply
// cut at every length and with one byte more; an exception reply; and the reply to another
// request.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/MainState.h"
#include "modbus/ModbusCrc.h"
#include "modbus/ModbusMessages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each builder's frame as it goes on the line, the CRC appended as ModbusSend does.
Bytes Wire(serial::MainState& state, uint16_t length) {
  state.TxLength = length;
  modbus::ModbusAppendCrc(state.TxBuffer.data(), state.TxLength);
  return Bytes(state.TxBuffer.begin(), state.TxBuffer.begin() + state.TxLength);
}

Bytes WithCrc(Bytes body) {
  body.resize(body.size() + 2);
  modbus::ModbusAppendCrc(body.data(), int(body.size()));
  return body;
}

TEST(ModbusRequests, FramesAreByteExact) {
  serial::MainState s;
  // Stale bytes must not leak into a frame.
  s.TxBuffer.fill(0xAA);
  auto& tx = s.TxBuffer;

  EXPECT_EQ(Wire(s, modbus::ReadInputRegisters(tx, {1, 10, 1})),
            (Bytes{0x01, 0x04, 0x00, 0x0A, 0x00, 0x01, 0x11, 0xC8}));
  EXPECT_EQ(Wire(s, modbus::ReadInputRegisters(tx, {0xF7, 0x1234, 0x0121})),
            WithCrc({0xF7, 0x04, 0x12, 0x34, 0x01, 0x21}));
  EXPECT_EQ(Wire(s, modbus::FloatWrite(tx, 1, 100, 100.0f)),
            (Bytes{0x01, 0x10, 0x00, 0x64, 0x00, 0x02, 0x04, 0x00, 0x00, 0xC8, 0x42, 0x23, 0x85}));
  EXPECT_EQ(Wire(s, modbus::ModbusObjectRead(tx, 5, 201)),
            WithCrc({0x05, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC9, 0x00, 0x00}));
  const uint8_t baud[] = {8};
  EXPECT_EQ(Wire(s, modbus::ObjectWrite(tx, 3, 2, baud)),
            WithCrc({0x03, 0x15, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x08}));
  EXPECT_EQ(Wire(s, modbus::SnapshotCommand(tx, 300)), WithCrc({0x00, 0x10, 0x00, 0x3D, 0x00, 0x01, 0x02, 0x2C, 0x01}));
}

TEST(ModbusRequests, ObjectWriteOfTheUserTextAndItsLimit) {
  serial::MainState s;
  const std::vector<uint8_t> text(32, ' ');
  EXPECT_EQ(modbus::ObjectWrite(s.TxBuffer, 1, 201, text), 44);
  EXPECT_EQ(Bytes(s.TxBuffer.begin(), s.TxBuffer.begin() + 10),
            (Bytes{0x01, 0x15, 0x20, 0x00, 0x00, 0x00, 0x00, 0xC9, 0x00, 0x20}));
  EXPECT_EQ(Bytes(s.TxBuffer.begin() + 10, s.TxBuffer.begin() + 42), text);

  EXPECT_EQ(modbus::ObjectWrite(s.TxBuffer, 1, 201, std::vector<uint8_t>(244, 0x31)), 256);
  EXPECT_THROW(modbus::ObjectWrite(s.TxBuffer, 1, 201, std::vector<uint8_t>(245, 0x31)), std::length_error);
}

// The table every decoder meets; the body is the valid reply without its CRC, whose byte
// 2 is its byte count. decodes tells whether the decoder gives a value.
void ExpectOnlyTheReplyDecodes(const Bytes& body, const Bytes& otherRequestsReply,
                               const std::function<bool(const Bytes&)>& decodes) {
  const Bytes valid = WithCrc(body);
  EXPECT_TRUE(decodes(valid)) << "the valid reply";
  for (const auto& [name, at] :
       std::vector<std::pair<std::string, size_t>>{{"address", 0}, {"function", 1}, {"byte count", 2}}) {
    Bytes wrong = body;
    wrong[at] ^= 0x01;
    EXPECT_FALSE(decodes(WithCrc(wrong))) << name << " wrong, CRC right";
  }
  for (const size_t at : {valid.size() - 2, valid.size() - 1}) {
    Bytes wrong = valid;
    wrong[at] ^= 0x01;
    EXPECT_FALSE(decodes(wrong)) << "CRC byte " << at;
  }
  for (size_t n = 0; n < valid.size(); ++n)
    EXPECT_FALSE(decodes(Bytes(valid.begin(), valid.begin() + long(n)))) << "cut to " << n << " bytes";
  Bytes longer = valid;
  longer.push_back(0x00);
  EXPECT_FALSE(decodes(longer)) << "one byte more";
  EXPECT_FALSE(decodes(WithCrc({body[0], uint8_t(body[1] | 0x80), 0x02}))) << "exception reply";
  EXPECT_FALSE(decodes(otherRequestsReply)) << "the reply to another request";
}

TEST(ModbusDecoders, InputRegistersReply) {
  const modbus::RegisterRead read{1, 100, 4};
  // Kt 100.0 in register 100, 0x1234 in 102, 0x0002 in 103.
  const Bytes body{0x01, 0x04, 0x08, 0x00, 0x00, 0xC8, 0x42, 0x12, 0x34, 0x00, 0x02};
  const Bytes reply = WithCrc(body);
  const auto block = modbus::InputRegistersReply(reply, read);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->Float(100), 100.0f);
  EXPECT_EQ(block->Status(102), 0x1234);
  EXPECT_EQ(block->SnapshotNumber(103), 0x0200) << "the snapshot number is low byte first";
  EXPECT_EQ(block->Float(103), std::nullopt) << "its second register is past the block";
  EXPECT_EQ(block->Status(99), std::nullopt);
  EXPECT_EQ(block->Status(104), std::nullopt);
  const Bytes identification = WithCrc({0x01, 0x04, 0x02, 0x41, 0x02});
  ExpectOnlyTheReplyDecodes(body, identification, [&read](const Bytes& reply) {
    return modbus::InputRegistersReply(reply, read).has_value();
  });
  const auto id = modbus::InputRegistersReply(identification, {1, 10, 1})->IdentificationWord(10);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->Type, 'A');
  EXPECT_EQ(id->Version, 2);
}

TEST(ModbusDecoders, UserTextReply) {
  Bytes body{0x05, 0x14, 0x22, 0x21, 0x06};
  for (int k = 0; k < 32; ++k) body.push_back(uint8_t('a' + k % 26));
  const auto text = modbus::UserTextReply(WithCrc(body), 5);
  ASSERT_TRUE(text);
  EXPECT_EQ(Bytes(text->begin(), text->end()), Bytes(body.begin() + 5, body.end()));
  ExpectOnlyTheReplyDecodes(body, WithCrc({0x05, 0x04, 0x02, 0x41, 0x02}),
                            [](const Bytes& reply) { return modbus::UserTextReply(reply, 5).has_value(); });
}

}  // namespace
