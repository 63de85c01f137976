#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "modbus/ModbusRegisters.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ModbusRegisterEncodings, FloatStandsInLittleEndianImageOrder) {
  // 230.0f is 0x43660000, stored from offset 1 as 00 00 66 43. Offset 5 holds the same bytes
  // reversed, which read as 0x00006643.
  const uint8_t frame[] = {0xEE, 0x00, 0x00, 0x66, 0x43, 0x43, 0x66, 0x00, 0x00};
  EXPECT_EQ(modbus::DecodeFloat(frame, 1), 230.0f);
  // The big-endian order of 230.0 reads as a subnormal, so the byte order shows.
  const float swapped = modbus::DecodeFloat(frame, 5);
  EXPECT_EQ(std::fpclassify(swapped), FP_SUBNORMAL);
  EXPECT_NEAR(swapped, 3.67e-41, 0.01e-41);

  uint8_t out[8] = {};
  modbus::EncodeFloat(out, 3, 100.0f);
  // 100.0f is 0x42C80000; the bytes around offsets 3 to 6 must stay zero.
  EXPECT_EQ(Bytes(out, out + 8), (Bytes{0, 0, 0, 0x00, 0x00, 0xC8, 0x42, 0}));
  modbus::EncodeFloat(out, 0, 1.0f);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x00, 0x00, 0x80, 0x3F}));
}

TEST(ModbusRegisterEncodings, StatusAndIdentificationAreHighByteFirst) {
  const uint8_t frame[] = {0x12, 0x34, 0x00, 0x0A, 0x62, 0x03};
  EXPECT_EQ(modbus::DecodeStatus(frame, 0), 0x1234);
  EXPECT_EQ(modbus::DecodeStatus(frame, 2), 0x000A);
  const modbus::Identification id = modbus::DecodeIdentification(frame, 4);
  EXPECT_EQ(id.Type, 'b');
  EXPECT_EQ(id.Version, 3);
}

TEST(ModbusRegisterEncodings, SnapshotNumberIsLowByteFirst) {
  uint8_t frame[3] = {};
  modbus::EncodeSnapshotNumber(frame, 1, 300);
  EXPECT_EQ(Bytes(frame, frame + 3), (Bytes{0x00, 0x2C, 0x01}));
  EXPECT_EQ(modbus::DecodeSnapshotNumber(frame, 1), 300);
}

}  // namespace
