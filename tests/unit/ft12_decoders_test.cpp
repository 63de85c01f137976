// The FT1.2 reply decoders on byte spans: each gives a value from the valid reply to its
// request and from nothing else. Every decoder meets the same table: the valid reply; each
// field of the frame and of the ASDU header made wrong in turn; the reply cut at every
// length and with one byte more; and a stale reply an instrument repeats, which answers an
// earlier request.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ft12/Ft12FrameCodec.h"
#include "ft12/Ft12Messages.h"
#include "sim/Ft12Frames.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t Address = 3;
constexpr uint8_t RespondUserData = 0x08;

Bytes Frame(const Bytes& asdu) { return sim::Ft12VariableFrame(RespondUserData, Address, asdu); }

Bytes Append(Bytes bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

Bytes Single(float value) {
  const auto b = ft12::EncodeSingle(value);
  return Bytes(b.begin(), b.end());
}

// The ASDU header fields a decoder judges, by their offset in the ASDU.
struct Field {
  const char* Name;
  size_t At;
};
constexpr Field TypeField{"type", 0};
constexpr Field CauseField{"cause", 2};
constexpr Field CommonAddressField{"common address", 3};
constexpr Field ObjectLowField{"object low byte", 4};
constexpr Field ObjectHighField{"object high byte", 5};

// The frame fields: both start bytes, both L fields, the checksum and the end byte.
std::vector<std::pair<std::string, Bytes>> FrameFieldsWrong(const Bytes& frame) {
  const size_t n = frame.size();
  std::vector<std::pair<std::string, Bytes>> wrong;
  for (const auto& [name, at] : std::vector<std::pair<std::string, size_t>>{{"first start byte", 0},
                                                                            {"first L", 1},
                                                                            {"second L", 2},
                                                                            {"second start byte", 3},
                                                                            {"checksum", n - 2},
                                                                            {"end byte", n - 1}}) {
    Bytes b = frame;
    b[at] ^= 0x01;
    wrong.emplace_back(name, b);
  }
  Bytes bothL = frame;
  bothL[1] = bothL[2] = uint8_t(frame[1] + 1);
  wrong.emplace_back("both L fields one too long", bothL);
  return wrong;
}

// The table every decoder meets. decodes tells whether the decoder gives a value.
void ExpectOnlyTheReplyDecodes(const Bytes& asdu, std::initializer_list<Field> judged, const Bytes& stale,
                               const std::function<bool(const Bytes&)>& decodes) {
  const Bytes valid = Frame(asdu);
  EXPECT_TRUE(decodes(valid)) << "the valid reply";
  for (const auto& [name, bytes] : FrameFieldsWrong(valid)) EXPECT_FALSE(decodes(bytes)) << name;
  for (const Field& f : judged) {
    Bytes wrong = asdu;
    wrong[f.At] ^= 0x01;
    EXPECT_FALSE(decodes(Frame(wrong))) << f.Name << " wrong, checksum right";
  }
  for (size_t n = 0; n < valid.size(); ++n)
    EXPECT_FALSE(decodes(Bytes(valid.begin(), valid.begin() + long(n)))) << "cut to " << n << " bytes";
  EXPECT_FALSE(decodes(Append(valid, {0x16}))) << "one byte more";
  EXPECT_FALSE(decodes(Append(valid, valid))) << "the reply twice";
  EXPECT_FALSE(decodes({0xE5})) << "the single-character acknowledgement";
  EXPECT_FALSE(decodes(stale)) << "a stale reply to an earlier request";
}

Bytes MeasuredValueAsdu(uint16_t object, float value) {
  return Append(Append({36, 1, 5, Address, uint8_t(object), uint8_t(object >> 8)}, Single(value)),
                {0x00, 0x10, 0x27, 0x05, 0x09, 0x04, 0x07, 0x11});
}

Bytes ParameterAsdu(uint16_t object, const Bytes& value) {
  return Append({160, 1, 43, Address, uint8_t(object), uint8_t(object >> 8)}, value);
}

TEST(Ft12Decoders, MeasuredValueReply) {
  const Bytes asdu = MeasuredValueAsdu(16, 0.875f);
  ASSERT_EQ(Frame(asdu).size(), 26u);
  EXPECT_EQ(ft12::MeasuredValueReply(Frame(asdu), Address, 16), 0.875f);
  ExpectOnlyTheReplyDecodes(asdu, {TypeField, CauseField, CommonAddressField, ObjectLowField, ObjectHighField},
                            Frame(MeasuredValueAsdu(15, 1.0f)), [](const Bytes& reply) {
                              return ft12::MeasuredValueReply(reply, Address, 16).has_value();
                            });
  // A sound frame of another length is no measured value reply.
  EXPECT_FALSE(ft12::MeasuredValueReply(Frame(Append(asdu, {0x00})), Address, 16));
}

TEST(Ft12Decoders, ParameterReply) {
  const Bytes asdu = ParameterAsdu(53, Single(12.5f));
  const Bytes reply = Frame(asdu);
  const auto value = ft12::ParameterReply(reply, Address, 53);
  ASSERT_TRUE(value);
  EXPECT_EQ(Bytes(value->begin(), value->end()), Single(12.5f));
  // The snapshot read after a snapshot command meets the repeated reply of the request
  // before it: a parameter reply, but for another object.
  ExpectOnlyTheReplyDecodes(asdu, {TypeField, CauseField, CommonAddressField, ObjectLowField, ObjectHighField},
                            Frame(ParameterAsdu(201, Bytes(32, 'x'))),
                            [](const Bytes& reply) { return ft12::ParameterReply(reply, Address, 53).has_value(); });
  EXPECT_FALSE(ft12::ParameterReply(Frame(ParameterAsdu(53, {})), Address, 53)) << "no value byte";
}

Bytes Class2Asdu(int values) {
  Bytes asdu{14, uint8_t(values), 1, Address};
  for (int k = 0; k < values; ++k)
    asdu = Append(Append(Append(asdu, {uint8_t(2 + k), 0x00}), Single(1.5f + float(k))), {0x00, 0x10, 0x27, 0x05});
  return asdu;
}

Bytes ClockAsdu(uint8_t cause) {
  return {103, 1, cause, Address, 0x00, 0x00, 0xE2, 0x0B, 0x05, 0x09, 0x04, 0x07, 0x11};
}

TEST(Ft12Decoders, Class2Data) {
  const Bytes asdu = Class2Asdu(3);
  const Bytes reply = Frame(asdu);
  const auto data = ft12::Class2Data(reply, Address);
  ASSERT_TRUE(data);
  EXPECT_EQ(ft12::Class2Value(*data, 0), 1.5f);
  EXPECT_EQ(ft12::Class2Value(*data, 2), 3.5f);
  EXPECT_EQ(ft12::Class2Value(*data, 3), std::nullopt) << "the frame carries three objects";
  // The confirmation of the clock, late by one exchange, is no class 2 data.
  ExpectOnlyTheReplyDecodes(asdu, {TypeField, CommonAddressField}, Frame(ClockAsdu(7)),
                            [](const Bytes& reply) { return ft12::Class2Data(reply, Address).has_value(); });
  Bytes fewer = asdu;
  fewer[1] = 2;
  const Bytes fewerReply = Frame(fewer);
  EXPECT_EQ(ft12::Class2Value(*ft12::Class2Data(fewerReply, Address), 2), std::nullopt)
      << "a value past the qualifier's count";
}

TEST(Ft12Decoders, ClockReply) {
  const Bytes asdu = ClockAsdu(7);
  EXPECT_EQ(ft12::ClockReply(Frame(asdu), Address), (ft12::Time{0xE2, 0x0B, 0x05, 0x09, 0x04, 0x07, 0x11}));
  ExpectOnlyTheReplyDecodes(asdu, {TypeField, CauseField, CommonAddressField, ObjectLowField, ObjectHighField},
                            Frame(Class2Asdu(15)),
                            [](const Bytes& reply) { return ft12::ClockReply(reply, Address).has_value(); });
  EXPECT_FALSE(ft12::ClockReply(Frame(ClockAsdu(0x47)), Address)) << "a negative confirmation";
}

TEST(Ft12FrameCodec, DecodesOnlyASoundVariableFrame) {
  const Bytes frame = Frame({160, 1, 43, Address, 122, 0, 2, 'A'});
  const auto decoded = ft12::DecodeVariableFrame(frame);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Control, RespondUserData);
  EXPECT_EQ(decoded->Address, Address);
  EXPECT_EQ(Bytes(decoded->UserData.begin(), decoded->UserData.end()), (Bytes{160, 1, 43, Address, 122, 0, 2, 'A'}));
  EXPECT_FALSE(ft12::DecodeVariableFrame(sim::Ft12FixedFrame(0x0B, Address))) << "a fixed frame";
  // The checksum is the sum of C, A and the user data; the start and L bytes are outside it.
  EXPECT_TRUE(ft12::DecodeVariableFrame(Bytes{0x68, 0x02, 0x02, 0x68, 0xF0, 0x20, 0x10, 0x16}));
  EXPECT_FALSE(ft12::DecodeVariableFrame(Bytes{0x68, 0x02, 0x02, 0x68, 0xF0, 0x20, 0x7A, 0x16}));
}

// What counts as a sound reply of the link layer, whatever it answers: E5, a fixed frame
// whose checksum and end byte are right, a sound variable frame; nothing cut or spoilt.
TEST(Ft12FrameCodec, SoundFramesOfEveryKind) {
  const Bytes fixed = sim::Ft12FixedFrame(0x0B, Address);
  const Bytes variable = Frame({160, 1, 43, Address, 122, 0, 2, 'A'});
  struct Case {
    const char* name;
    Bytes bytes;
    bool sound;
  };
  const Case cases[] = {
      {"E5", {0xE5}, true},
      {"fixed frame", fixed, true},
      {"variable frame", variable, true},
      {"nothing", {}, false},
      {"another single byte", {0xA2}, false},
      {"fixed frame, wrong checksum", Bytes{fixed[0], fixed[1], fixed[2], uint8_t(fixed[3] + 1), fixed[4]}, false},
      {"fixed frame, no end byte", Bytes{fixed[0], fixed[1], fixed[2], fixed[3], 0x00}, false},
      {"variable frame cut", Bytes(variable.begin(), variable.end() - 1), false},
      {"E5 twice", {0xE5, 0xE5}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ft12::IsSoundFrame(c.bytes), c.sound) << c.name;
}

}  // namespace
