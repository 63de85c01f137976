// The FT1.2 instrument's answers, byte by byte, straight from its station.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sim/Bytes.h"
#include "sim/Ft12Frames.h"
#include "sim/Ft12Station.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Four bytes from offset on must lie inside the frame; nothing here checks it, so callers assert
// the size first.
float SingleAt(const Bytes& frame, size_t offset) { return sim::ReadFloat(&frame[offset]); }

// The object number goes low byte first: 201 is sent as C9 00. The address appears twice, in the
// link header and in the data unit.
Bytes ParameterRead(uint8_t address, uint16_t object) {
  return sim::Ft12VariableFrame(0x43, address, {0xA0, 0x01, 0x2B, address, uint8_t(object), uint8_t(object >> 8)});
}

// Differs from the read in the type byte, 0x2A for 0x2B, and in the value after the object number.
Bytes ParameterWrite(uint8_t address, uint16_t object, const Bytes& value) {
  Bytes asdu{0xA0, 0x01, 0x2A, address, uint8_t(object), uint8_t(object >> 8)};
  asdu.insert(asdu.end(), value.begin(), value.end());
  return sim::Ft12VariableFrame(0x43, address, asdu);
}

Bytes Single(float value) {
  Bytes b;
  sim::AppendFloat(b, value);
  return b;
}

class SimFt12Station : public ::testing::Test {
 protected:
  // With no drift the measured values stay fixed, so replies can be compared with constants such
  // as 5.0 and 0.9.
  explicit SimFt12Station(char type = 'K', uint8_t version = 1)
      : device({.Type = type, .Version = version, .Address = 3, .DriftFraction = 0}), station(device) {
    // The clock reads 09:05:03.042 at time zero. Later expectations add the elapsed time to that.
    device.Clock.Set({2017, 7, 4, 9, 5, 3, 42}, 0);
  }

  Bytes Ask(const Bytes& frame, int64_t atUs = 0) {
    // Handle() runs even if this check fails, so a frame that does not reach the station shows up
    // twice: here and in the reply.
    EXPECT_NE(station.Reaches(frame), sim::Reach::None);
    return station.Handle(frame, atUs);
  }

  // The station is constructed from the device, so the device must be declared first.
  sim::Instrument device;
  sim::Ft12Station station;
};

TEST_F(SimFt12Station, ParameterReplyCarriesTheObjectInItsEncoding) {
  device.Status = 0x0A12;
  device.Setpoints[int(sim::Setpoint::Pmax)] = 2500.0f;
  device.Kn = 100.0f;
  const struct {
    // The expected reply repeats the request's data unit with the value added. Integers go low
    // byte first: status 0x0A12 becomes 12 0A. Object 122 carries the version and then the type
    // letter.
    uint16_t Object;
    Bytes Value;
  } cases[] = {
      {2, Single(5.0f)},    {16, Single(0.9f)},  {58, Single(2500.0f)},
      {72, Single(100.0f)}, {121, {0x12, 0x0A}}, {122, {0x01, 'K'}},
  };
  for (const auto& c : cases) {
    Bytes asdu{0xA0, 0x01, 0x2B, 0x03, uint8_t(c.Object), 0x00};
    asdu.insert(asdu.end(), c.Value.begin(), c.Value.end());
    EXPECT_EQ(Ask(ParameterRead(3, c.Object)), sim::Ft12VariableFrame(0x08, 3, asdu)) << c.Object;
  }
}

TEST_F(SimFt12Station, UserTextAndAdcSamples) {
  const Bytes text = Ask(ParameterRead(3, 201));
  // 12 bytes before the value, 32 of text, then checksum and end byte make 46.
  ASSERT_EQ(text.size(), 46u);
  EXPECT_EQ(0, std::memcmp(&text[12], device.UserText.data(), 32));

  // The same object is asked at 1 ms and at 4 ms, as a sample depends on the moment of the
  // request.
  const Bytes first = Ask(ParameterRead(3, 134), 1000);
  const Bytes later = Ask(ParameterRead(3, 134), 4000);
  ASSERT_EQ(first.size(), 16u);
  EXPECT_EQ(sim::ReadU16(&first[12]), device.AdcSample(3, 1000));
  EXPECT_NE(sim::ReadU16(&first[12]), sim::ReadU16(&later[12]));
}

TEST_F(SimFt12Station, SnapshotWriteThenRead) {
  // 2C 01 is 300, low byte first. The write takes the snapshot at 5000, so the values are compared
  // for that moment and not for that of the read.
  EXPECT_EQ(Ask(ParameterWrite(3, 202, {0x2C, 0x01}), 5000), Bytes{0xE5});
  const Bytes snapshot = Ask(ParameterRead(3, 202));
  // The frame's 14 bytes, two for the snapshot number and 15 singles of four bytes make 76.
  ASSERT_EQ(snapshot.size(), 14u + 2 + 4 * 15);
  EXPECT_EQ(sim::ReadU16(&snapshot[12]), 300);
  const auto list = device.MeasuredList();
  for (size_t k = 0; k < list.size(); ++k) EXPECT_EQ(SingleAt(snapshot, 14 + 4 * k), device.Value(list[k], 5000));
}

TEST_F(SimFt12Station, WritesStoreWhatTheyCarry) {
  EXPECT_EQ(Ask(ParameterWrite(3, 71, Single(150.0f))), Bytes{0xE5});
  EXPECT_EQ(Ask(ParameterWrite(3, 59, Single(-12.5f))), Bytes{0xE5});
  EXPECT_EQ(Ask(ParameterWrite(3, 106, Single(231.5f))), Bytes{0xE5});
  Bytes text(32, ' ');
  text[0] = 0x80;  // Cyrillic A in code page 866
  EXPECT_EQ(Ask(ParameterWrite(3, 201, text)), Bytes{0xE5});
  EXPECT_EQ(device.Kt, 150.0f);
  EXPECT_EQ(device.Setpoints[int(sim::Setpoint::Qmin)], -12.5f);
  EXPECT_EQ(device.Calibrations[5], 231.5f);
  // A calibration write also moves the reading: Ub now shows the value it was calibrated to.
  EXPECT_EQ(device.Value(sim::Measured::Ub, 0), 231.5f);
  EXPECT_EQ(device.UserText[0], 0x80);
}

TEST_F(SimFt12Station, RefusesWhatItCannotTake) {
  // Bit 0x40 marks the answer as negative and the low bits give the cause: 44 for an unknown type,
  // 46 for a wrong address in the data unit, 47 for an unknown object. A value that the object
  // cannot take gets 42.
  const struct {
    Bytes Frame;
    uint8_t Cause;
  } cases[] = {
      {ParameterRead(3, 99), 0x40 | 47},
      {ParameterWrite(3, 152, {3}), 0x40 | 42},    // no baud code 3
      {ParameterWrite(3, 153, {2}), 0x40 | 42},    // no protocol 2
      {ParameterWrite(3, 71, {1, 2}), 0x40 | 42},  // a single takes four bytes
      {ParameterWrite(3, 300, {1}), 0x40 | 47},
      {sim::Ft12VariableFrame(0x43, 3, {0x2D, 0x01, 0x06, 0x03, 0x01, 0x00}), 0x40 | 44},
      {sim::Ft12VariableFrame(0x43, 3, {0xA0, 0x01, 0x2B, 0x04, 0x7A, 0x00}), 0x40 | 46},
  };
  for (const auto& c : cases) {
    const Bytes reply = Ask(c.Frame);
    ASSERT_EQ(reply.size(), 14u);
    EXPECT_EQ(reply[8], c.Cause);
  }
  // The refused writes above must leave speed and protocol alone.
  EXPECT_EQ(device.Baud(), 19200);
  EXPECT_EQ(device.LinkProtocol(), sim::Protocol::Ft12);
}

TEST_F(SimFt12Station, ObjectReadAnswersWithAMeasuredValueOfType36) {
  const Bytes reply = Ask(sim::Ft12VariableFrame(0x43, 3, {0x66, 0x01, 0x05, 0x03, 0x10, 0x00}), 2000000);
  // 12 bytes up to the object number, a four-byte single, one quality byte, seven of time and two
  // at the end make 26.
  ASSERT_EQ(reply.size(), 26u);
  EXPECT_EQ(reply[6], 36);
  EXPECT_EQ(reply[8], 5);
  EXPECT_EQ(reply[9], 3);
  EXPECT_EQ(sim::ReadU16(&reply[10]), 16);
  EXPECT_EQ(SingleAt(reply, 12), 0.9f);
  EXPECT_EQ(reply[16], 0);                                                                        // quality
  // 0x13B2 is 5042 ms: the clock started at 3.042 s and the request comes two seconds later.
  EXPECT_EQ(Bytes(reply.begin() + 17, reply.begin() + 24), (Bytes{0xB2, 0x13, 5, 9, 4, 7, 17}));  // 09:05:05.042
}

TEST_F(SimFt12Station, ClockSyncThenClass1ReportsTheClockRunningOn) {
  const Bytes sync =
      sim::Ft12VariableFrame(0x53, 3, {0x67, 0x01, 0x06, 0x03, 0x00, 0x00, 0xE2, 0x0B, 0x05, 0x09, 0x04, 0x07, 0x11});
  EXPECT_EQ(Ask(sync, 1000000), sim::Ft12FixedFrame(0x20, 3));  // ACK, class 1 data waiting
  // 0x7A and the 0x5A below differ in the frame count bit, so the second is a new request and not
  // a repeat that would bring the clock again.
  const Bytes clock = Ask(sim::Ft12FixedFrame(0x7A, 3), 1250000);
  ASSERT_EQ(clock.size(), 21u);
  EXPECT_EQ(clock[6], 103);
  EXPECT_EQ(clock[8], 7);
  EXPECT_EQ(Bytes(clock.begin() + 12, clock.begin() + 19), (Bytes{0xDC, 0x0C, 5, 9, 4, 7, 17}));  // 3.292 s
  EXPECT_EQ(Ask(sim::Ft12FixedFrame(0x5A, 3)), Bytes{0xE5});  // nothing more in class 1
}

TEST_F(SimFt12Station, LinkFunctions) {
  EXPECT_EQ(Ask(sim::Ft12FixedFrame(0x40, 3)), Bytes{0xE5});
  EXPECT_EQ(Ask(sim::Ft12FixedFrame(0x49, 3)), sim::Ft12FixedFrame(0x0B, 3));
  // With no class 1 data waiting, the single character stands for an empty answer.
  EXPECT_EQ(Ask(sim::Ft12FixedFrame(0x4A, 3)), Bytes{0xE5});
  // Function 14 is not offered, and the station says so with 0x0F instead of staying silent.
  EXPECT_EQ(Ask(sim::Ft12FixedFrame(0x4E, 3)), sim::Ft12FixedFrame(0x0F, 3));
  EXPECT_EQ(Ask(sim::Ft12VariableFrame(0x43, 3, {0x64, 0x01, 0x06, 0x03, 0x00, 0x00, 0x14})), Bytes{0xE5});
}

TEST_F(SimFt12Station, IgnoresUnsoundFramesAndOtherAddresses) {
  Bytes badSum = ParameterRead(3, 122);
  // In this 14-byte frame byte 12 is the checksum, so the data stays intact and only the sum is
  // wrong.
  badSum[12] ^= 1;
  Bytes badEnd = ParameterRead(3, 122);
  badEnd.back() = 0x17;
  // Control byte 0x0B lacks bit 0x40, which marks a frame from the master, so the station must
  // take it for another station's reply.
  const Bytes fromSecondary = sim::Ft12FixedFrame(0x0B, 3);
  for (const Bytes& frame : {badSum, badEnd, fromSecondary, ParameterRead(4, 122)})
    EXPECT_EQ(station.Reaches(frame), sim::Reach::None);
  EXPECT_EQ(station.Reaches(ParameterWrite(255, 202, {1, 0})), sim::Reach::Broadcast);
  // A broadcast is never answered, not even a read, as several stations would talk at once.
  EXPECT_TRUE(station.Handle(ParameterRead(255, 122), 0).empty());
}

// Class 2 data: the k-th single at bytes 12 + 10k, in the order of each type.
struct Class2Case {
  char Type;
  uint8_t Version;
  std::vector<sim::Measured> Order;
};

class SimFt12Class2 : public ::testing::TestWithParam<Class2Case> {};

TEST_P(SimFt12Class2, CarriesTheTypesValuesAtStrideTen) {
  const Class2Case& c = GetParam();
  // Drift is on here, so the reply must use the very time passed to Handle() to match the values
  // computed below.
  sim::Instrument device({.Type = c.Type, .Version = c.Version, .Address = 1, .DriftFraction = 0.005});
  sim::Ft12Station station(device);
  const Bytes reply = station.Handle(sim::Ft12FixedFrame(0x5B, 1), 7654321);
  // An item takes ten bytes, with its object number at 10 + 10k and its single at 12 + 10k.
  // Fifteen items make 162 bytes, one item 22.
  ASSERT_EQ(reply.size(), 12 + 10 * c.Order.size());
  EXPECT_EQ(reply[0], 0x68);
  EXPECT_EQ(reply[7], c.Order.size());
  for (size_t k = 0; k < c.Order.size(); ++k) {
    EXPECT_EQ(SingleAt(reply, 12 + 10 * k), device.Value(c.Order[k], 7654321)) << k;
    EXPECT_EQ(sim::ReadU16(&reply[10 + 10 * k]), int(c.Order[k]) + 1) << k;
  }
}

using enum sim::Measured;
// Currents come before voltages here, unlike in the window's grid.
const std::vector<sim::Measured> PowerOrder = {Ia, Ib, Ic, Ua, Ub, Uc, Pa, Pb, Pc, P, Qa, Qb, Qc, Q};

std::vector<sim::Measured> WithK(std::vector<sim::Measured> order) {
  order.push_back(K);
  return order;
}

// Version 0 sends no K while versions 1 and 2 do. Letter and version form the test name, such as
// K0 and K1, so two cases of one type need different versions.
INSTANTIATE_TEST_SUITE_P(Types, SimFt12Class2,
                         ::testing::Values(Class2Case{'A', 1, {Ia}}, Class2Case{'B', 1, {Ua}}, Class2Case{'C', 1, {F}},
                                           Class2Case{'K', 1, WithK(PowerOrder)}, Class2Case{'K', 0, PowerOrder},
                                           Class2Case{'P', 2, WithK(PowerOrder)}, Class2Case{'T', 0, PowerOrder},
                                           Class2Case{'a', 1, {Ia, Ib, Ic}}, Class2Case{'b', 1, {Ua, Ub, Uc}}),
                         [](const auto& info) { return info.param.Type + std::to_string(info.param.Version); });

}  // namespace
