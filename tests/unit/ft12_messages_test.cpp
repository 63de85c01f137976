#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The frame as it goes on the line: built, then completed as Ft12Send does.
Bytes Sent(const std::function<void(serial::MainState&)>& build, uint8_t fcbState = 0) {
  serial::MainState state;
  state.FcbState = fcbState;
  build(state);
  ft12::Ft12CompleteFrame(state);
  return Bytes(state.TxBuffer.begin(), state.TxBuffer.begin() + state.TxLength);
}

TEST(Ft12Messages, BuildersGiveTheFramesOnTheLine) {
  using namespace ft12;
  EXPECT_EQ(Sent([](auto& s) { FixedFrame(s, ResetLink, 1); }), (Bytes{0x10, 0x40, 0x01, 0x41, 0x16}));
  EXPECT_EQ(Sent([](auto& s) { FixedFrame(s, LinkStatusRequest, 1); }), (Bytes{0x10, 0x49, 0x01, 0x4A, 0x16}));
  EXPECT_EQ(Sent([](auto& s) { FixedFrame(s, Class1Request, 1); }, 0x10), (Bytes{0x10, 0x7A, 0x01, 0x7B, 0x16}));
  EXPECT_EQ(Sent([](auto& s) { FixedFrame(s, Class2Request, 1); }, 0x30), (Bytes{0x10, 0x5B, 0x01, 0x5C, 0x16}));
  EXPECT_EQ(Sent([](auto& s) { ParameterRead(s, 1, ObjectIdentification); }),
            (Bytes{0x68, 0x08, 0x08, 0x68, 0x43, 0x01, 0xA0, 0x01, 0x2B, 0x01, 0x7A, 0x00, 0x8B, 0x16}));
  EXPECT_EQ(Sent([](auto& s) { ParameterRead(s, 5, ObjectIdentification); }),
            (Bytes{0x68, 0x08, 0x08, 0x68, 0x43, 0x05, 0xA0, 0x01, 0x2B, 0x05, 0x7A, 0x00, 0x93, 0x16}));
  EXPECT_EQ(Sent([](auto& s) { Interrogation(s, 1); }),
            (Bytes{0x68, 0x09, 0x09, 0x68, 0x43, 0x01, 0x64, 0x01, 0x06, 0x01, 0x00, 0x00, 0x14, 0xC4, 0x16}));
  EXPECT_EQ(Sent([](auto& s) { ObjectRead(s, 3, 16); }),
            (Bytes{0x68, 0x08, 0x08, 0x68, 0x43, 0x03, 0x66, 0x01, 0x05, 0x03, 0x10, 0x00, 0xC5, 0x16}));
}

TEST(Ft12Messages, ClockSyncCarriesTheSevenByteTime) {
  const platform::LocalTime time{2017, 7, 4, 9, 5, 3, 42};
  const Bytes frame = Sent([&](auto& s) { ft12::ClockSync(s, 1, time); });
  ASSERT_EQ(frame.size(), 21u);
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 12),
            (Bytes{0x68, 0x0F, 0x0F, 0x68, 0x43, 0x01, 0x67, 0x01, 0x06, 0x01, 0x00, 0x00}));
  EXPECT_EQ(Bytes(frame.begin() + 12, frame.begin() + 19), (Bytes{0xE2, 0x0B, 0x05, 0x09, 0x04, 0x07, 0x11}));
  EXPECT_EQ(frame[20], 0x16);
}

TEST(Ft12Messages, ParameterWriteTakesTheFourValueLengths) {
  for (size_t n : {1u, 2u, 4u, 32u}) {
    const Bytes value(n, 0xAB);
    const Bytes frame = Sent([&](auto& s) { ft12::ParameterWrite(s, 7, 151, value); });
    ASSERT_EQ(frame.size(), 14 + n);
    EXPECT_EQ(frame[1], 8 + n);
    EXPECT_EQ(frame[2], 8 + n);
    EXPECT_EQ(Bytes(frame.begin() + 4, frame.begin() + 12), (Bytes{0x43, 7, 0xA0, 0x01, 0x2A, 7, 151, 0}));
    EXPECT_EQ(Bytes(frame.begin() + 12, frame.begin() + 12 + long(n)), value);
  }
  serial::MainState state;
  EXPECT_THROW(ft12::ParameterWrite(state, 1, 151, Bytes(3)), std::length_error);
  EXPECT_THROW(ft12::ParameterWrite(state, 1, 151, Bytes(250)), std::length_error);
}

TEST(Ft12Messages, SingleTravelsLeastSignificantByteFirst) {
  EXPECT_EQ(ft12::EncodeSingle(1.0f), (std::array<uint8_t, 4>{0x00, 0x00, 0x80, 0x3F}));
  serial::MainState state;
  const auto bytes = ft12::EncodeSingle(-220.5f);
  std::copy(bytes.begin(), bytes.end(), state.RxBuffer.begin() + 12);
  EXPECT_EQ(ft12::DecodeSingle(state, 12), -220.5f);
  state.RxBuffer[12] = 0x34;
  state.RxBuffer[13] = 0x12;
  EXPECT_EQ(ft12::DecodeUint16(state, 12), 0x1234);
}

// A reply in RxBuffer: type, cause, common address and object at their offsets.
serial::MainState Reply(int count, uint8_t type, uint8_t cause, uint8_t address, uint16_t object) {
  serial::MainState state;
  state.RxBuffer[0] = 0x68;
  state.RxBuffer[6] = type;
  state.RxBuffer[8] = cause;
  state.RxBuffer[9] = address;
  state.RxBuffer[10] = uint8_t(object);
  state.RxBuffer[11] = uint8_t(object >> 8);
  state.RxCount = uint16_t(count);
  return state;
}

TEST(Ft12Messages, MeasuredValueReplyAcceptance) {
  struct Case {
    const char* Name;
    serial::MainState Reply;
    bool Accepted;
  };
  const Case cases[] = {
      {"26 bytes, every field", Reply(26, 36, 5, 3, 16), true},
      {"25 bytes", Reply(25, 36, 5, 3, 16), false},
      {"27 bytes", Reply(27, 36, 5, 3, 16), false},
      {"no reply", Reply(0, 36, 5, 3, 16), false},
      {"another type", Reply(26, 35, 5, 3, 16), false},
      {"another cause", Reply(26, 36, 3, 3, 16), false},
      {"another address", Reply(26, 36, 5, 4, 16), false},
      {"another object", Reply(26, 36, 5, 3, 15), false},
      {"object high byte", Reply(26, 36, 5, 3, 16 + 256), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ft12::MeasuredValueReply(c.Reply, 3, 16), c.Accepted) << c.Name;
}

TEST(Ft12Messages, ParameterReplyAcceptance) {
  struct Case {
    const char* Name;
    serial::MainState Reply;
    bool Accepted;
  };
  const Case cases[] = {
      {"18 bytes", Reply(18, 160, 43, 1, 53), true},
      {"15 bytes pass the length test", Reply(15, 160, 43, 1, 53), true},
      {"14 bytes", Reply(14, 160, 43, 1, 53), false},
      {"a late answer to another object", Reply(18, 160, 43, 1, 2), false},
      {"another address", Reply(18, 160, 43, 2, 53), false},
      {"write confirmation cause", Reply(18, 160, 42, 1, 53), false},
      {"another type", Reply(18, 36, 43, 1, 53), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ft12::ParameterReply(c.Reply, 1, 53), c.Accepted) << c.Name;
}

TEST(Ft12Messages, BroughtCoversOnlyTheBytesOfThisReply) {
  serial::MainState state;
  state.RxCount = 15;
  EXPECT_TRUE(ft12::Brought(state, 12, 3));
  EXPECT_FALSE(ft12::Brought(state, 12, 4));
}

TEST(Ft12Messages, ObjectQuantitiesFollowTheAddressTable) {
  using Q = serial::Quantity;
  struct Case {
    uint8_t Type;
    uint16_t Object;
    std::optional<Q> Quantity;
  };
  const Case cases[] = {
      {'C', 1, Q::F},           {'A', 2, Q::I},          {'K', 2, Q::Ia},         {'a', 4, Q::Ic},
      {'B', 5, Q::U},           {'b', 5, Q::Ua},         {'K', 7, Q::Uc},         {'P', 8, Q::Pa},
      {'P', 11, Q::P},          {'T', 12, Q::Qa},        {'T', 15, Q::Q},         {'K', 16, Q::K},
      {'C', 51, Q::Fmin},       {'A', 54, Q::Imax},      {'B', 55, Q::Umin},      {'P', 57, Q::Pmin},
      {'T', 60, Q::Qmax},       {'A', 71, Q::Kt},        {'B', 72, Q::Kn},        {'A', 0, std::nullopt},
      {'A', 17, std::nullopt},  {'A', 50, std::nullopt}, {'A', 61, std::nullopt}, {'A', 121, std::nullopt},
      {'A', 201, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ft12::ObjectQuantity(c.Type, c.Object), c.Quantity) << c.Type << c.Object;
}

}  // namespace
