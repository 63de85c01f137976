// The Modbus RTU instrument's answers, byte by byte, straight from its slave.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "modbus/ModbusCrc.h"
#include "sim/Bytes.h"
#include "sim/ModbusCrc.h"
#include "sim/ModbusSlave.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The length passed to ModbusAppendCrc includes the two bytes just added, so the CRC lands in them
// and not over the data.
Bytes WithCrc(Bytes frame) {
  frame.resize(frame.size() + 2);
  modbus::ModbusAppendCrc(frame.data(), int(frame.size()));
  return frame;
}

Bytes Read(uint8_t address, uint16_t start, uint16_t count) {
  return WithCrc({address, 0x04, uint8_t(start >> 8), uint8_t(start), uint8_t(count >> 8), uint8_t(count)});
}

// The high byte of the register number is fixed at zero, so reg must stay below 256. One float
// fills two registers, hence the count 2 and the byte count 4.
Bytes FloatWrite(uint8_t address, uint16_t reg, float value) {
  Bytes frame{address, 0x10, 0x00, uint8_t(reg), 0x00, 0x02, 0x04};
  sim::AppendFloat(frame, value);
  return WithCrc(frame);
}

// The object number goes low byte first, unlike the register numbers in Read, and the data length
// stands twice, in bytes 2 and 9. Each is a single byte, so data may hold at most 255 bytes.
Bytes ObjectWrite(uint8_t address, uint16_t object, const Bytes& data) {
  Bytes frame{
      address, 0x15, uint8_t(data.size()), 0, 0, 0, 0, uint8_t(object), uint8_t(object >> 8), uint8_t(data.size())};
  frame.insert(frame.end(), data.begin(), data.end());
  return WithCrc(frame);
}

class SimModbusSlave : public ::testing::Test {
 protected:
  SimModbusSlave()
      : device({.Type = 'K', .Version = 1, .Address = 1, .LinkProtocol = sim::Protocol::Modbus, .DriftFraction = 0}),
        slave(device) {}

  Bytes Ask(const Bytes& frame, int64_t atUs = 0) {
    EXPECT_NE(slave.Reaches(frame), sim::Reach::None);
    return slave.Handle(frame, atUs);
  }

  // The slave is built from the device and answers from its current state, so the device must be
  // declared first.
  sim::Instrument device;
  sim::ModbusSlave slave;
};

TEST_F(SimModbusSlave, MeasurementBlockHoldsStatusHighFirstAndFloatsInImageOrder) {
  device.Status = 0x000A;
  // 33 registers give 66 data bytes; address, function, byte count and two CRC bytes make it 71.
  const Bytes reply = Ask(Read(1, 11, 33));
  ASSERT_EQ(reply.size(), 5u + 66);
  EXPECT_TRUE(modbus::ModbusCheckCrc(reply.data(), int(reply.size())));
  EXPECT_EQ(reply[1], 0x04);
  EXPECT_EQ(reply[2], 66);
  EXPECT_EQ(reply[3], 0x00);
  EXPECT_EQ(reply[4], 0x0A);
  // After the status word, float n starts at 5 + 4 * n, so Ua at 21 is n = 4. 230.0 is 0x43660000,
  // sent lowest byte first.
  EXPECT_EQ(Bytes(reply.begin() + 21, reply.begin() + 25), (Bytes{0x00, 0x00, 0x66, 0x43}));  // Ua 230.0
  EXPECT_EQ(sim::ReadFloat(&reply[5]), 0.0f);  // an MV94 has no frequency
  EXPECT_EQ(sim::ReadFloat(&reply[65]), 0.9f);
}

TEST_F(SimModbusSlave, RatiosSetpointsAndSnapshot) {
  EXPECT_EQ(Ask(FloatWrite(1, 100, 100.0f)), WithCrc({0x01, 0x10, 0x00, 0x64, 0x00, 0x02}));
  EXPECT_EQ(FloatWrite(1, 100, 100.0f),
            (Bytes{0x01, 0x10, 0x00, 0x64, 0x00, 0x02, 0x04, 0x00, 0x00, 0xC8, 0x42, 0x23, 0x85}));
  Ask(FloatWrite(1, 128, 1234.5f));
  const Bytes ratios = Ask(Read(1, 100, 4));
  EXPECT_EQ(sim::ReadFloat(&ratios[3]), 100.0f);
  EXPECT_EQ(sim::ReadFloat(&ratios[7]), 1.0f);
  // The read covers registers 110 to 129. Register 128 is 18 registers in, so its float starts at
  // 3 + 2 * 18 = 39.
  EXPECT_EQ(sim::ReadFloat(&Ask(Read(1, 110, 20))[39]), 1234.5f);

  // The word written to register 61 at 3000 us comes back in the same byte order, and Ia is
  // expected as of that write, although the read is handed time 0.
  Ask(WithCrc({0x01, 0x10, 0x00, 0x3D, 0x00, 0x01, 0x02, 0x2C, 0x01}), 3000);
  const Bytes snapshot = Ask(Read(1, 61, 33));
  ASSERT_EQ(snapshot.size(), 71u);
  EXPECT_EQ(snapshot[3], 0x2C);
  EXPECT_EQ(snapshot[4], 0x01);
  EXPECT_EQ(sim::ReadFloat(&snapshot[5 + 4 * 1]), device.Value(sim::Measured::Ia, 3000));
}

TEST_F(SimModbusSlave, IdentificationWordIsTypeThenVersion) {
  EXPECT_EQ(Ask(Read(1, 10, 1)), WithCrc({0x01, 0x04, 0x02, 'K', 0x01}));
}

TEST_F(SimModbusSlave, UserTextStandsAtOffsetsFiveToThirtySix) {
  Bytes text(32, ' ');
  text[0] = 0x80;
  EXPECT_EQ(Ask(ObjectWrite(1, 201, text)), ObjectWrite(1, 201, text));
  const Bytes reply = Ask(WithCrc({0x01, 0x14, 0, 0, 0, 0, 0, 0xC9, 0x00, 0x00}));
  ASSERT_EQ(reply.size(), 39u);
  EXPECT_EQ(Bytes(reply.begin() + 5, reply.begin() + 37), text);
  EXPECT_TRUE(modbus::ModbusCheckCrc(reply.data(), int(reply.size())));
}

TEST_F(SimModbusSlave, ExceptionRepliesForWhatItHasNot) {
  const struct {
    Bytes Request;
    uint8_t Code;
  } cases[] = {
      {Read(1, 0, 1), 0x02},
      {Read(1, 43, 2), 0x02},  // runs past the block
      {Read(1, 11, 0), 0x03},
      {FloatWrite(1, 101, 1.0f), 0x02},  // the middle of a float
      {FloatWrite(1, 12, 1.0f), 0x02},   // measured values are read only
      {ObjectWrite(1, 2, {3}), 0x03},    // no baud code 3
      {ObjectWrite(1, 3, {2}), 0x03},
      {ObjectWrite(1, 201, {1, 2}), 0x03},
      {ObjectWrite(1, 7, {1}), 0x02},
      {WithCrc({0x01, 0x14, 0, 0, 0, 0, 0, 0x01, 0x00, 0x00}), 0x02},
      {WithCrc({0x01, 0x03, 0x00, 0x0A, 0x00, 0x01}), 0x01},
  };
  for (const auto& c : cases) {
    const uint8_t function = c.Request[1];
    // An exception reply carries the function with its top bit set, so 0x10 becomes 0x90, followed
    // by the code.
    EXPECT_EQ(Ask(c.Request), WithCrc({0x01, uint8_t(function | 0x80), c.Code})) << int(function);
  }
  // The refused write of baud code 3 must leave the rate alone.
  EXPECT_EQ(device.Baud(), 19200);
}

TEST_F(SimModbusSlave, BadCrcOtherAddressesAndBroadcast) {
  Bytes bad = Read(1, 10, 1);
  bad.back() ^= 1;
  EXPECT_EQ(slave.Reaches(bad), sim::Reach::None);
  EXPECT_EQ(slave.Reaches(Read(2, 10, 1)), sim::Reach::None);
  EXPECT_EQ(slave.Reaches({0x01, 0x04, 0x01}), sim::Reach::None);
  EXPECT_EQ(slave.Reaches(Read(0, 10, 1)), sim::Reach::Broadcast);
  EXPECT_TRUE(slave.Handle(Read(0, 10, 1), 0).empty());
  // A broadcast write is carried out without an answer: register 102 sets Kn.
  EXPECT_TRUE(slave.Handle(FloatWrite(0, 102, 10.0f), 0).empty());
  EXPECT_EQ(device.Kn, 10.0f);
}

// The simulator's own CRC, on the bytes as they go over the line; the requests above are built
// with the program's, so each checks the other.
TEST(SimModbusCrc, AppendsLowOrderByteFirstAndHoldsForWholeFramesOnly) {
  struct Case {
    std::string Name;
    Bytes Body;
    Bytes Crc;
  };
  const Case cases[] = {{"Identification", {0x01, 0x04, 0x00, 0x0A, 0x00, 0x01}, {0x11, 0xC8}},
                        {"CheckValue", {'1', '2', '3', '4', '5', '6', '7', '8', '9'}, {0x37, 0x4B}},
                        {"AddressAndFunction", {0x01, 0x04}, {0x01, 0xE3}},
                        {"NoBytes", {}, {0xFF, 0xFF}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Bytes frame = c.Body;
    sim::AppendModbusCrc(frame);
    EXPECT_EQ(Bytes(frame.begin() + c.Body.size(), frame.end()), c.Crc);
    EXPECT_EQ(sim::ModbusCrcHolds(frame), frame.size() >= 4);
  }
  Bytes reply{0x01, 0x04, 0x02, 0x41, 0x02, 0x08, 0xA1};
  EXPECT_TRUE(sim::ModbusCrcHolds(reply));
  reply[3] ^= 1;
  EXPECT_FALSE(sim::ModbusCrcHolds(reply));
  EXPECT_FALSE(sim::ModbusCrcHolds({0x01, 0x04, 0x02, 0x41, 0x02, 0x08, 0xA1, 0x01}));
}

}  // namespace
