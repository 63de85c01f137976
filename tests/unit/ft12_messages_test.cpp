/*
 * Checks the message builders and the small value codecs against literal bytes. Builders write
 * into TxBuffer and return the frame length; Sent then has Ft12CompleteFrame add the count bit,
 * checksum and end byte, so the comparison covers both halves of the work. The codecs and the
 * object lookups are called directly, with inputs at the edges of their ranges.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The frame as it goes on the line: built into TxBuffer, then completed as Ft12Send does.
Bytes Sent(const std::function<uint16_t(std::span<uint8_t>)>& build, uint8_t fcbState = 0) {
  serial::MainState state;
  state.FcbState = fcbState;
  state.TxBuffer.fill(0xAA);  // stale bytes must not leak into a frame
  // The returned length already includes the checksum and end byte, which are still 0xAA here. A
  // builder that left out a byte of its own would show up as a 0xAA in the comparison.
  state.TxLength = build(state.TxBuffer);
  ft12::Ft12CompleteFrame(state);
  return Bytes(state.TxBuffer.begin(), state.TxBuffer.begin() + state.TxLength);
}

TEST(Ft12Messages, BuildersGiveTheFramesOnTheLine) {
  using namespace ft12;
  EXPECT_EQ(Sent([](auto s) { return FixedFrame(s, ResetLink, 1); }), (Bytes{0x10, 0x40, 0x01, 0x41, 0x16}));
  EXPECT_EQ(Sent([](auto s) { return FixedFrame(s, LinkStatusRequest, 1); }), (Bytes{0x10, 0x49, 0x01, 0x4A, 0x16}));
  EXPECT_EQ(Sent([](auto s) { return FixedFrame(s, Class1Request, 1); }, 0x10), (Bytes{0x10, 0x7A, 0x01, 0x7B, 0x16}));
  EXPECT_EQ(Sent([](auto s) { return FixedFrame(s, Class2Request, 1); }, 0x30), (Bytes{0x10, 0x5B, 0x01, 0x5C, 0x16}));
  EXPECT_EQ(Sent([](auto s) { return ParameterRead(s, 1, ObjectIdentification); }),
            (Bytes{0x68, 0x08, 0x08, 0x68, 0x43, 0x01, 0xA0, 0x01, 0x2B, 0x01, 0x7A, 0x00, 0x8B, 0x16}));
  EXPECT_EQ(Sent([](auto s) { return ParameterRead(s, 5, ObjectIdentification); }),
            (Bytes{0x68, 0x08, 0x08, 0x68, 0x43, 0x05, 0xA0, 0x01, 0x2B, 0x05, 0x7A, 0x00, 0x93, 0x16}));
  EXPECT_EQ(Sent([](auto s) { return Interrogation(s, 1); }),
            (Bytes{0x68, 0x09, 0x09, 0x68, 0x43, 0x01, 0x64, 0x01, 0x06, 0x01, 0x00, 0x00, 0x14, 0xC4, 0x16}));
  EXPECT_EQ(Sent([](auto s) { return ObjectRead(s, 3, 16); }),
            (Bytes{0x68, 0x08, 0x08, 0x68, 0x43, 0x03, 0x66, 0x01, 0x05, 0x03, 0x10, 0x00, 0xC5, 0x16}));
}

TEST(Ft12Messages, ClockSyncCarriesTheSevenByteTime) {
  const platform::LocalTime time{2017, 7, 4, 9, 5, 3, 42};
  const Bytes frame = Sent([&](auto s) { return ft12::ClockSync(s, 1, time); });
  ASSERT_EQ(frame.size(), 21u);
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 12),
            (Bytes{0x68, 0x0F, 0x0F, 0x68, 0x43, 0x01, 0x67, 0x01, 0x06, 0x01, 0x00, 0x00}));
  // Milliseconds come first and include the seconds: 3 * 1000 + 42 = 3042 = 0x0BE2, low byte
  // first. Minute 5, hour 9, day 4 and month 7 follow, and the year is sent as 2017 - 2000 = 17 =
  // 0x11.
  EXPECT_EQ(Bytes(frame.begin() + 12, frame.begin() + 19), (Bytes{0xE2, 0x0B, 0x05, 0x09, 0x04, 0x07, 0x11}));
  EXPECT_EQ(frame[20], 0x16);
}

TEST(Ft12Messages, ParameterWriteTakesTheFourValueLengths) {
  for (size_t n : {1u, 2u, 4u, 32u}) {
    const Bytes value(n, 0xAB);
    const Bytes frame = Sent([&](auto s) { return ft12::ParameterWrite(s, 7, 151, value); });
    // Twelve bytes precede the value and two follow it. The length bytes leave out the four-byte
    // head, the checksum and the end byte, so 32 value bytes give a 46-byte frame with length 40.
    ASSERT_EQ(frame.size(), 14 + n);
    EXPECT_EQ(frame[1], 8 + n);
    EXPECT_EQ(frame[2], 8 + n);
    EXPECT_EQ(Bytes(frame.begin() + 4, frame.begin() + 12), (Bytes{0x43, 7, 0xA0, 0x01, 0x2A, 7, 151, 0}));
    EXPECT_EQ(Bytes(frame.begin() + 12, frame.begin() + 12 + long(n)), value);
  }
  serial::MainState state;
  EXPECT_THROW(ft12::ParameterWrite(state.TxBuffer, 1, 151, Bytes(3)), std::length_error);
  // With 250 value bytes the length would be 8 + 250 = 258, more than one byte can hold.
  EXPECT_THROW(ft12::ParameterWrite(state.TxBuffer, 1, 151, Bytes(250)), std::length_error);
}

TEST(Ft12Messages, SingleTravelsLeastSignificantByteFirst) {
  EXPECT_EQ(ft12::EncodeSingle(1.0f), (std::array<uint8_t, 4>{0x00, 0x00, 0x80, 0x3F}));
  const auto bytes = ft12::EncodeSingle(-220.5f);
  const Bytes value{0x34, 0x12, bytes[0], bytes[1], bytes[2], bytes[3]};
  // -220.5 has an exact binary form, so comparing with equality is sound here. The single starts
  // at offset 2, after the two bytes of the integer.
  EXPECT_EQ(ft12::SingleAt(value, 2), -220.5f);
  EXPECT_EQ(ft12::Uint16At(value, 0), 0x1234);
  // Offset 3 would need bytes 3 to 6, but the value ends at byte 5.
  EXPECT_EQ(ft12::SingleAt(value, 3), std::nullopt) << "the value's bytes end before the single does";
  EXPECT_EQ(ft12::Uint16At(value, 5), std::nullopt);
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
  for (const Case& c : cases) {
    EXPECT_EQ(ft12::ObjectQuantity(c.Type, c.Object), c.Quantity) << c.Type << c.Object;
    // The way back is tested above 50 only, because there the quantity alone gives the object
    // number.
    if (c.Quantity && c.Object > 50) {
      EXPECT_EQ(ft12::ParameterObject(*c.Quantity), c.Object) << c.Object;
    }
  }
}

}  // namespace
