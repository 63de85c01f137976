/*
 * Checks the Modbus CRC in its three uses: computed over a run of bytes, verified at the end of a
 * frame, and appended to a frame. The computed value has the byte sent first in its upper half, so
 * 0x11C8 goes on the line as 11 C8. Verifying and appending both take the length of the whole
 * frame, with the two CRC bytes counted in.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "modbus/ModbusCrc.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct CrcCase {
  std::string Name;
  Bytes Run;
  uint16_t Crc;
};

// Found by the test library through the namespace of its argument; a failure then prints the case
// name instead of raw bytes.
void PrintTo(const CrcCase& c, std::ostream* os) { *os << c.Name; }

class ModbusCrc16Test : public testing::TestWithParam<CrcCase> {};

TEST_P(ModbusCrc16Test, ReturnsFirstSentByteInUpperHalf) {
  const CrcCase& c = GetParam();
  // For the empty run the pointer may be null, so with length 0 it must not be read; the start
  // value FF FF comes back.
  EXPECT_EQ(modbus::ModbusCrc16(c.Run.data(), int(c.Run.size())), c.Crc);
}

INSTANTIATE_TEST_SUITE_P(Examples, ModbusCrc16Test,
                         testing::Values(CrcCase{"Identification", {0x01, 0x04, 0x00, 0x0A, 0x00, 0x01}, 0x11C8},
                                         CrcCase{"NoBytes", {}, 0xFFFF},
                                         CrcCase{"CheckValue", {'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x374B},
                                         CrcCase{"AddressAndFunction", {0x01, 0x04}, 0x01E3}),
                         [](const auto& info) { return info.param.Name; });

struct CheckCase {
  std::string Name;
  Bytes Frame;
  bool Passes;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.Name; }

class ModbusCheckCrcTest : public testing::TestWithParam<CheckCase> {};

// The last two bytes given are taken as the CRC, so one byte too many shifts them and a good frame
// fails.
TEST_P(ModbusCheckCrcTest, CoversExactlyTheBytesGiven) {
  const CheckCase& c = GetParam();
  EXPECT_EQ(modbus::ModbusCheckCrc(c.Frame.data(), int(c.Frame.size())), c.Passes);
}

// The frames of 0 to 3 bytes would pass on their CRC alone (FF FF is the CRC of nothing,
// 01 E3 that of 01 04): they fail on their length.
INSTANTIATE_TEST_SUITE_P(
    Frames, ModbusCheckCrcTest,
    testing::Values(CheckCase{"Empty", {}, false}, CheckCase{"OneByte", {0x00}, false},
                    CheckCase{"CrcOfNothing", {0xFF, 0xFF}, false}, CheckCase{"ThreeBytes", {0x04, 0x01, 0xE3}, false},
                    CheckCase{"FourBytes", {0x01, 0x04, 0x01, 0xE3}, true},
                    CheckCase{"IdentificationReply", {0x01, 0x04, 0x02, 0x41, 0x02, 0x08, 0xA1}, true},
                    CheckCase{"TrailingByte", {0x01, 0x04, 0x02, 0x41, 0x02, 0x08, 0xA1, 0x01}, false},
                    CheckCase{"LastByteChanged", {0x01, 0x04, 0x02, 0x41, 0x02, 0x08, 0xA2}, false},
                    CheckCase{"DataByteChanged", {0x01, 0x04, 0x02, 0x42, 0x02, 0x08, 0xA1}, false},
                    CheckCase{"ExceptionReply", {0x01, 0x84, 0x02, 0xC2, 0xC1}, true}),
    [](const auto& info) { return info.param.Name; });

TEST(ModbusAppendCrc, FillsTheLastTwoBytesLowOrderFirst) {
  // The two zeros keep room for the CRC. It is computed over the 6 bytes before them, the run of
  // the Identification case above.
  Bytes frame{0x01, 0x04, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x00};
  modbus::ModbusAppendCrc(frame.data(), int(frame.size()));
  EXPECT_EQ(frame, (Bytes{0x01, 0x04, 0x00, 0x0A, 0x00, 0x01, 0x11, 0xC8}));
  EXPECT_TRUE(modbus::ModbusCheckCrc(frame.data(), int(frame.size())));
}

}  // namespace
