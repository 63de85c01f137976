// The simulated line end to end on virtual time: request bytes as the program writes
// them, reply bytes and the moment each one has arrived.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modbus/ModbusCrc.h"
#include "sim/Ft12Frames.h"
#include "sim/Line.h"
#include "sim/RawResponder.h"
#include "tests/doubles/SimulatedLine.h"
#include "tests/doubles/VirtualClock.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Even parity with one stop bit and no parity with two stop bits both make 11 bits per character,
// so one character time serves both protocols.
const platform::LineSettings Ft12At19200{19200, 8, platform::Parity::Even, 1};
const platform::LineSettings ModbusAt19200{19200, 8, platform::Parity::None, 2};
// 11 / 19200 s is 572.9 microseconds, rounded to 573.
constexpr int64_t CharUs19200 = 573;      // 11 bits at 19200 baud
constexpr int64_t SilenceUs19200 = 2005;  // 3.5 characters

struct Arrival {
  int64_t AtUs;
  uint8_t Byte;
};

Bytes WithCrc(Bytes frame) {
  // Room for the checksum is made first, because the length passed on includes those two bytes.
  frame.resize(frame.size() + 2);
  modbus::ModbusAppendCrc(frame.data(), int(frame.size()));
  return frame;
}

// Asks for object 0x7A, type and version. The checksum is the low byte of the sum from 0x43 to the
// last 0x00: 0x18B gives 8B.
const Bytes Identification = {0x68, 0x08, 0x08, 0x68, 0x43, 0x01, 0xA0, 0x01, 0x2B, 0x01, 0x7A, 0x00, 0x8B, 0x16};
// The same question in Modbus: function 4, one register from register 10. The CRC is written out
// and not computed, so it also checks the CRC code.
const Bytes ModbusIdentification = {0x01, 0x04, 0x00, 0x0A, 0x00, 0x01, 0x11, 0xC8};
// An MV94 of version 1 at address 1 answers the identification with these.
const Bytes Mv94Identified = {0x68, 0x0A, 0x0A, 0x68, 0x08, 0x01, 0xA0, 0x01,
                              0x2B, 0x01, 0x7A, 0x00, 0x01, 0x4B, 0x9C, 0x16};

// A program's port on a simulated line with instruments at its far end.
class SimLine : public ::testing::Test {
 protected:
  SimLine() {
    opener.Add("COM1", wire);
    port = opener.Open("COM1");
  }

  // Switches drift off so that values do not depend on the time. The returned reference must
  // survive later calls, as tests keep using the first instrument after adding a second.
  sim::Instrument& Add(sim::InstrumentConfig config) {
    config.DriftFraction = 0;
    sim::Instrument& added = line.Add(config);
    line.AttachTo(wire);
    return added;
  }

  // Returns at once, with the bytes still on their way; time moves on when the test advances the
  // clock.
  void Send(const Bytes& bytes, const platform::LineSettings& settings = Ft12At19200) {
    port->SetLine(settings);
    port->Write(bytes.data(), int(bytes.size()));
  }

  // Every byte that arrives within the next spanUs, stamped to the microsecond.
  std::vector<Arrival> Collect(int64_t spanUs = 200000) {
    std::vector<Arrival> arrivals;
    const int64_t endUs = clock.NowUs() + spanUs;
    // Steps one microsecond at a time, as a coarser step would stamp a byte with a later time than
    // its arrival. The default 200 ms leaves room for the longest reply here: 162 bytes take about
    // 93 ms.
    for (int64_t t = clock.NowUs(); t <= endUs; ++t) {
      clock.SleepUntilUs(t);
      uint8_t buffer[256];
      const int n = port->Read(buffer, int(sizeof buffer));
      for (int i = 0; i < n; ++i) arrivals.push_back({t, buffer[i]});
    }
    return arrivals;
  }

  // The clock ends a whole collecting span later, so two exchanges in a row never run into each
  // other on the line.
  Bytes Exchange(const Bytes& request, const platform::LineSettings& settings = Ft12At19200) {
    Send(request, settings);
    Bytes reply;
    for (const Arrival& a : Collect()) reply.push_back(a.Byte);
    return reply;
  }

  // The wire and the line are built from the clock, so it stands first; the port stands after its
  // opener and is destroyed before it.
  platform::VirtualClock clock;
  platform::SimulatedLine wire{clock};
  platform::SimulatedPortOpener opener;
  std::unique_ptr<platform::SerialPort> port;
  sim::Line line{clock};
};

TEST_F(SimLine, Ft12IdentificationArrivesAfterTurnaroundAtElevenBitsPerByte) {
  Add({.Type = 'K', .Version = 1, .Address = 1});
  Send(Identification);
  const auto arrivals = Collect();

  const Bytes& expected = Mv94Identified;
  ASSERT_EQ(arrivals.size(), expected.size());
  // The 14 request bytes take 8022 microseconds, then the turnaround passes. A byte counts as
  // arrived when its last bit is in, hence k + 1 character times.
  const int64_t replyStartUs = 14 * CharUs19200 + sim::Line::DefaultTurnaroundUs;
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(arrivals[k].Byte, expected[k]) << k;
    EXPECT_EQ(arrivals[k].AtUs, replyStartUs + int64_t(k + 1) * CharUs19200) << k;
  }
}

TEST_F(SimLine, ModbusIdentificationArrivesAfterSilenceAndTurnaround) {
  Add({.Type = 'A', .Version = 2, .Address = 1, .LinkProtocol = sim::Protocol::Modbus});
  line.SetTurnaroundUs(1500);
  Send(ModbusIdentification, ModbusAt19200);
  const auto arrivals = Collect();

  // 41 02 is the type 'A' and version 2, the type first, where the FT1.2 reply puts the version
  // first.
  const Bytes expected = {0x01, 0x04, 0x02, 0x41, 0x02, 0x08, 0xA1};
  ASSERT_EQ(arrivals.size(), expected.size());
  // Modbus marks the end of a frame by silence, so that is added to the request: 4584 + 2005 +
  // 1500 = 8089 microseconds.
  const int64_t replyStartUs = 8 * CharUs19200 + SilenceUs19200 + 1500;
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(arrivals[k].Byte, expected[k]) << k;
    EXPECT_EQ(arrivals[k].AtUs, replyStartUs + int64_t(k + 1) * CharUs19200) << k;
  }
}

// An instrument is half-duplex: a request that comes while it answers is not heard, so no
// backlog of replies builds up behind the answer.
TEST_F(SimLine, RequestWhileTheInstrumentAnswersIsLostNotQueued) {
  const struct {
    sim::Protocol Protocol;
    Bytes Request;
    platform::LineSettings Settings;
    size_t ReplyLength;
  } cases[] = {
      {sim::Protocol::Ft12, Identification, Ft12At19200, Mv94Identified.size()},
      {sim::Protocol::Modbus, ModbusIdentification, ModbusAt19200, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Request.size());
    sim::Line own{clock};
    own.Add({.Type = 'K', .Version = 1, .Address = 1, .LinkProtocol = c.Protocol, .DriftFraction = 0});
    own.AttachTo(wire);
    int answered = 0;
    own.OnExchange = [&](const sim::Exchange&) { ++answered; };
    Send(c.Request, c.Settings);
    // The reply begins within 5 ms of the request's end and lasts 4 ms or more: a request
    // sent 2 ms into it reaches the instrument while it is still answering.
    clock.SleepUntilUs(clock.NowUs() + (int64_t(c.Request.size()) + 1) * CharUs19200 + SilenceUs19200 + 2000);
    Send(c.Request, c.Settings);
    EXPECT_EQ(Collect().size(), c.ReplyLength) << "one reply, none queued behind it";
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(Exchange(c.Request, c.Settings).size(), c.ReplyLength) << "heard again once it is silent";
    wire.Attach(nullptr);
  }
}

TEST_F(SimLine, OnlyTheAddressedInstrumentAnswers) {
  Add({.Type = 'A', .Version = 3, .Address = 1});
  Add({.Type = 'b', .Version = 4, .Address = 7});
  const Bytes reply = Exchange({0x68, 0x08, 0x08, 0x68, 0x43, 0x07, 0xA0, 0x01, 0x2B, 0x07, 0x7A, 0x00, 0x97, 0x16});
  ASSERT_EQ(reply.size(), 16u);
  EXPECT_EQ(reply[12], 4);
  EXPECT_EQ(reply[13], 'b');
  // Nobody has address 9, so the line stays silent instead of sending an error.
  EXPECT_TRUE(Exchange(sim::Ft12VariableFrame(0x43, 9, {0xA0, 0x01, 0x2B, 0x09, 0x7A, 0x00})).empty());
}

TEST_F(SimLine, WrongLineSettingsGetNoAnswer) {
  Add({.Type = 'K', .Address = 1});
  Add({.Type = 'K', .Address = 2, .LinkProtocol = sim::Protocol::Modbus});
  const Bytes modbusTo2 = WithCrc({0x02, 0x04, 0x00, 0x0A, 0x00, 0x01});
  // The cases break the speed, the parity with the stop bits, and the parity alone, and then do
  // the same kind of thing for the Modbus instrument.
  const struct {
    Bytes Request;
    platform::LineSettings Settings;
  } cases[] = {
      {Identification, {9600, 8, platform::Parity::Even, 1}},  {Identification, ModbusAt19200},
      {Identification, {19200, 8, platform::Parity::None, 1}}, {modbusTo2, Ft12At19200},
      {modbusTo2, {38400, 8, platform::Parity::None, 2}},
  };
  for (const auto& c : cases) EXPECT_TRUE(Exchange(c.Request, c.Settings).empty());
  // The same requests with the right settings show that the silence came from the settings, and
  // that the garbled bytes did not leave a receiver stuck.
  EXPECT_FALSE(Exchange(Identification).empty());
  EXPECT_FALSE(Exchange(modbusTo2, ModbusAt19200).empty());
}

TEST_F(SimLine, RepeatedFcbGetsThePreviousAnswerAgain) {
  // Added to the line directly, because the fixture's Add() would switch the drift off and a fresh
  // answer could then not be told from a repeated one.
  sim::Instrument& mv94 = line.Add({.Type = 'K', .Version = 1, .Address = 1, .DriftFraction = 0.01});
  line.AttachTo(wire);
  // Bit 0x20 is the frame count bit: 0x5B has it clear, 0x7B has it set. An unchanged bit marks a
  // repeat of the last request.
  const Bytes class2Fcb0 = sim::Ft12FixedFrame(0x5B, 1);
  const Bytes class2Fcb1 = sim::Ft12FixedFrame(0x7B, 1);
  // After the reset the count starts afresh, so the next request goes out with the bit set.
  EXPECT_EQ(Exchange(sim::Ft12FixedFrame(0x40, 1)), Bytes{0xE5});

  const Bytes first = Exchange(class2Fcb1);
  ASSERT_EQ(first.size(), 162u);
  clock.AdvanceUs(3000000);  // the values have moved on meanwhile
  EXPECT_EQ(Exchange(class2Fcb1), first);
  const Bytes next = Exchange(class2Fcb0);
  EXPECT_NE(next, first);
  EXPECT_EQ(Exchange(class2Fcb0), next);

  // A repeated write is not carried out a second time.
  const Bytes statusFcb1 = sim::Ft12VariableFrame(0x73, 1, {0xA0, 0x01, 0x2B, 0x01, 0x79, 0x00});
  // The last request had the bit clear, so this one counts as new and fetches the status as it is
  // now.
  EXPECT_EQ(Exchange(statusFcb1).size(), 16u);
  mv94.Status = 0x1234;
  // The bit has not changed, so the stored reply with the old status comes back in spite of the
  // new value.
  EXPECT_EQ(Exchange(statusFcb1)[12], 0x00);

  // Reset of link starts the count afresh.
  Exchange(sim::Ft12FixedFrame(0x40, 1));
  const Bytes afterReset = Exchange(statusFcb1);
  // The request is the same as before, but after the reset it counts as new and shows 0x1234, low
  // byte first.
  EXPECT_EQ(afterReset[12], 0x34);
  EXPECT_EQ(afterReset[13], 0x12);
}

// A reply that comes while the port is closed is gone when it opens again, as a real port's
// open empties its input queue; the bytes still on their way when it opens are read.
TEST_F(SimLine, OpeningThePortEmptiesWhatHasArrivedButNotWhatIsOnItsWay) {
  Add({.Type = 'K', .Version = 1, .Address = 1});
  Send(Identification);
  const int64_t replyStartUs = 14 * CharUs19200 + sim::Line::DefaultTurnaroundUs;
  // At exactly this moment three bytes of the reply have arrived and the remaining 13 are still
  // travelling.
  const int64_t thirdByteUs = replyStartUs + 3 * CharUs19200;
  port.reset();
  clock.SleepUntilUs(thirdByteUs);
  port = opener.Open("COM1");
  // A newly opened port has to be given its line settings again before it reads.
  port->SetLine(Ft12At19200);
  const auto arrivals = Collect();
  ASSERT_EQ(arrivals.size(), Mv94Identified.size() - 3);
  EXPECT_EQ(arrivals.front().Byte, Mv94Identified[3]);
}

TEST_F(SimLine, Ft12LinkSettingsTakeEffectAfterTheReplyToTheirWrite) {
  sim::Instrument& mv91 = Add({.Type = 'A', .Address = 1});
  // Objects 151, 152 and 153 hold address, speed and protocol. Each change must wait for its own
  // acknowledgement, or the master would listen with the old settings to a reply sent with the new
  // ones.
  const auto write = [](uint8_t address, uint16_t object, uint8_t value) {
    return sim::Ft12VariableFrame(0x43, address, {0xA0, 0x01, 0x2A, address, uint8_t(object), 0x00, value});
  };
  const auto identify = [](uint8_t address) {
    return sim::Ft12VariableFrame(0x43, address, {0xA0, 0x01, 0x2B, address, 0x7A, 0x00});
  };

  EXPECT_EQ(Exchange(write(1, 151, 5)), Bytes{0xE5});  // answered at the old address
  EXPECT_TRUE(Exchange(identify(1)).empty());
  EXPECT_EQ(Exchange(identify(5)).size(), 16u);

  // Speed is written as a code: 7 stands for 9600.
  EXPECT_EQ(Exchange(write(5, 152, 7)), Bytes{0xE5});  // answered at 19200
  EXPECT_TRUE(Exchange(identify(5)).empty());
  const platform::LineSettings ft12At9600{9600, 8, platform::Parity::Even, 1};
  EXPECT_EQ(Exchange(identify(5), ft12At9600).size(), 16u);

  EXPECT_EQ(Exchange(write(5, 153, 1), ft12At9600), Bytes{0xE5});
  EXPECT_TRUE(Exchange(identify(5), ft12At9600).empty());
  // The address and speed from the earlier steps persist; the switch to Modbus changes just the
  // framing, parity and stop bits.
  const Bytes reply = Exchange(WithCrc({0x05, 0x04, 0x00, 0x0A, 0x00, 0x01}), {9600, 8, platform::Parity::None, 2});
  EXPECT_EQ(reply, WithCrc({0x05, 0x04, 0x02, 'A', 0x01}));
  EXPECT_EQ(mv91.Address(), 5);
  EXPECT_EQ(mv91.Baud(), 9600);
  EXPECT_EQ(mv91.LinkProtocol(), sim::Protocol::Modbus);
}

TEST_F(SimLine, ModbusLinkSettingsTakeEffectAfterTheEchoOfTheirWrite) {
  Add({.Type = 'C', .Address = 1, .LinkProtocol = sim::Protocol::Modbus});
  // Here the objects are numbered 1 for address, 2 for speed and 3 for protocol. The reply is the
  // request itself, so the expected echo is built by the same call.
  const auto write = [](uint8_t address, uint8_t object, uint8_t value) {
    return WithCrc({address, 0x15, 0x01, 0x00, 0x00, 0x00, 0x00, object, 0x00, 0x01, value});
  };
  const auto identify = [](uint8_t address) { return WithCrc({address, 0x04, 0x00, 0x0A, 0x00, 0x01}); };

  EXPECT_EQ(Exchange(write(1, 1, 9), ModbusAt19200), write(1, 1, 9));
  EXPECT_TRUE(Exchange(identify(1), ModbusAt19200).empty());
  // Code 11 stands for 115200.
  EXPECT_EQ(Exchange(write(9, 2, 11), ModbusAt19200), write(9, 2, 11));
  const platform::LineSettings modbusAt115200{115200, 8, platform::Parity::None, 2};
  EXPECT_TRUE(Exchange(identify(9), ModbusAt19200).empty());
  EXPECT_EQ(Exchange(identify(9), modbusAt115200), WithCrc({0x09, 0x04, 0x02, 'C', 0x01}));
  EXPECT_EQ(Exchange(write(9, 3, 0), modbusAt115200), write(9, 3, 0));
  // Back in FT1.2 the instrument keeps address 9 and 115200, now with even parity and one stop
  // bit.
  EXPECT_EQ(Exchange(sim::Ft12VariableFrame(0x43, 9, {0xA0, 0x01, 0x2B, 9, 0x7A, 0x00}),
                     {115200, 8, platform::Parity::Even, 1})
                .size(),
            16u);
}

TEST_F(SimLine, BytesKeepTheSettingsTheyWereSentWith) {
  // The settings dialog switches its port to the new baud rate without awaiting the reply.
  sim::Instrument& mv92 = Add({.Type = 'B', .Address = 1});
  Send(sim::Ft12VariableFrame(0x43, 1, {0xA0, 0x01, 0x2A, 0x01, 152, 0x00, 0x07}));
  // No time passes between the write and this change, so the whole request is still on the wire
  // and must be received at 19200.
  port->SetLine({9600, 8, platform::Parity::Even, 1});
  Collect();
  EXPECT_EQ(mv92.Baud(), 9600);
}

TEST_F(SimLine, BroadcastSnapshotIsTakenByAllAndAnsweredByNone) {
  sim::Instrument& ft12 = Add({.Type = 'a', .Address = 1});
  sim::Instrument& other = Add({.Type = 'K', .Address = 2});
  // The number goes low byte first: 02 01 is 258.
  EXPECT_TRUE(Exchange(sim::Ft12VariableFrame(0x43, 255, {0xA0, 0x01, 0x2A, 0xFF, 0xCA, 0x00, 0x02, 0x01})).empty());
  EXPECT_EQ(ft12.Stored.Number, 258);
  EXPECT_EQ(other.Stored.Number, 258);
  EXPECT_EQ(ft12.Stored.Values[int(sim::Measured::Ib)], ft12.Value(sim::Measured::Ib, 0));

  sim::Instrument& modbus = Add({.Type = 'b', .Address = 3, .LinkProtocol = sim::Protocol::Modbus});
  // Address 0 is the Modbus broadcast. The snapshot number goes low byte first here too: 2C 01 is
  // 300.
  EXPECT_TRUE(Exchange(WithCrc({0x00, 0x10, 0x00, 0x3D, 0x00, 0x01, 0x02, 0x2C, 0x01}), ModbusAt19200).empty());
  EXPECT_EQ(modbus.Stored.Number, 300);
  // The FT1.2 instruments keep their earlier snapshot, as the Modbus broadcast does not concern
  // them.
  EXPECT_EQ(ft12.Stored.Number, 258);
}

TEST_F(SimLine, ModbusFrameWithAPauseLongerThanTheSilenceIsNotOne) {
  Add({.Type = 'K', .Address = 1, .LinkProtocol = sim::Protocol::Modbus});
  port->SetLine(ModbusAt19200);
  port->Write(ModbusIdentification.data(), 4);
  // Four characters take 2292 microseconds, and the pause that follows is 100 longer than the
  // silence. The first half thus ends as a frame of its own, and neither half makes a request.
  clock.AdvanceUs(4 * CharUs19200 + SilenceUs19200 + 100);
  port->Write(ModbusIdentification.data() + 4, 4);
  EXPECT_TRUE(Collect().empty());
}

TEST_F(SimLine, Ft12ReceiverFindsTheFrameAfterStrayBytes) {
  Add({.Type = 'K', .Address = 1});
  // The stray 0x68 looks like a start byte, but 01 and 55 are no matching pair of lengths, so the
  // receiver must go on searching without losing the real start.
  Bytes noisy = {0x00, 0xFF, 0x68, 0x01, 0x55};
  noisy.insert(noisy.end(), Identification.begin(), Identification.end());
  EXPECT_EQ(Exchange(noisy).size(), 16u);
}

// Each fault switch, on the instrument or on the whole line, over both protocols.
struct FaultCase {
  const char* Name;
  sim::Protocol Protocol;
  bool OnLine;
  sim::FaultSwitches Faults;
};

// The test framework finds this by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.Name; }

// SimLine already derives from the framework's Test class, so just the parameter interface is
// added; a second Test base would make the class ambiguous.
class SimLineFaults : public SimLine, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SimLineFaults, ShapesTheReply) {
  const FaultCase& c = GetParam();
  const bool ft12 = c.Protocol == sim::Protocol::Ft12;
  sim::Instrument& mv94 = Add({.Type = 'K', .Version = 1, .Address = 1, .LinkProtocol = c.Protocol});
  (c.OnLine ? line.Faults : mv94.Faults) = c.Faults;
  const Bytes request = ft12 ? Identification : ModbusIdentification;
  const Bytes good = ft12 ? Mv94Identified : WithCrc({0x01, 0x04, 0x02, 0x4B, 0x01});
  Send(request, ft12 ? Ft12At19200 : ModbusAt19200);
  const auto arrivals = Collect();
  Bytes reply;
  for (const Arrival& a : arrivals) reply.push_back(a.Byte);
  // The moment a reply would start without any fault; the Modbus silence counts only for Modbus.
  const int64_t normalStartUs =
      int64_t(request.size()) * CharUs19200 + (ft12 ? 0 : SilenceUs19200) + sim::Line::DefaultTurnaroundUs;
  const sim::FaultSwitches& f = c.Faults;

  // Stray bytes can come without a reply. With none set, the expected reply is empty.
  if (f.NoAnswer) {
    EXPECT_EQ(reply, f.StrayBytes);
    return;
  }
  Bytes expected = good;
  // Replaces the expected reply before the remaining checks, so those apply to the exception
  // frame. 0x84 is function 4 with bit 7 set.
  if (f.ExceptionCode) expected = WithCrc({0x01, 0x84, *f.ExceptionCode});
  if (f.BadChecksum) {
    EXPECT_NE(reply, expected);
    EXPECT_EQ(reply.size(), expected.size());
    // The fault inverts the checksum, so inverting it again must give the right one. In FT1.2 it
    // is the last byte but one, before the end byte; in Modbus the last byte belongs to the CRC.
    EXPECT_EQ(ft12 ? reply[reply.size() - 2] ^ 0xFF : reply.back() ^ 0xFF,
              ft12 ? expected[expected.size() - 2] : expected.back());
    return;
  }
  expected.insert(expected.end(), f.StrayBytes.begin(), f.StrayBytes.end());
  EXPECT_EQ(reply, expected);
  ASSERT_FALSE(arrivals.empty());
  // A delay moves the start of the whole reply; the first byte is complete one character later.
  EXPECT_EQ(arrivals[0].AtUs, normalStartUs + f.LateUs.value_or(0) + CharUs19200);
  if (f.CutPauseUs) {
    // Without a given place the cut falls in the middle: a 16-byte reply pauses between its 8th
    // and 9th byte, 20573 microseconds apart for a pause of 20000.
    const size_t cut = size_t(f.CutAfterBytes.value_or(int(expected.size()) / 2));
    EXPECT_EQ(arrivals[cut].AtUs - arrivals[cut - 1].AtUs, *f.CutPauseUs + CharUs19200);
  } else {
    EXPECT_EQ(arrivals.back().AtUs - arrivals[0].AtUs, int64_t(arrivals.size() - 1) * CharUs19200);
  }
}

sim::FaultSwitches NoAnswer() { return {.NoAnswer = true}; }
sim::FaultSwitches BadChecksum() { return {.BadChecksum = true}; }
// Leaving out the second argument asks for the default cut in the middle.
sim::FaultSwitches Cut(int64_t pauseUs, std::optional<int> after = std::nullopt) {
  return {.CutPauseUs = pauseUs, .CutAfterBytes = after};
}
sim::FaultSwitches Late(int64_t us) { return {.LateUs = us}; }
sim::FaultSwitches Stray(Bytes bytes) { return {.StrayBytes = std::move(bytes)}; }
sim::FaultSwitches StrayOnly(Bytes bytes) { return {.NoAnswer = true, .StrayBytes = std::move(bytes)}; }
sim::FaultSwitches Exception(uint8_t code) { return {.ExceptionCode = code}; }

// Both protocols and both places for the switches are covered. The names become part of the test
// names, so they must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Switches, SimLineFaults,
    ::testing::Values(FaultCase{"Ft12NoAnswer", sim::Protocol::Ft12, false, NoAnswer()},
                      FaultCase{"ModbusNoAnswerOnLine", sim::Protocol::Modbus, true, NoAnswer()},
                      FaultCase{"Ft12BadChecksum", sim::Protocol::Ft12, false, BadChecksum()},
                      FaultCase{"ModbusBadCrcOnLine", sim::Protocol::Modbus, true, BadChecksum()},
                      FaultCase{"Ft12CutInHalf", sim::Protocol::Ft12, false, Cut(20000)},
                      FaultCase{"ModbusCutAfterOne", sim::Protocol::Modbus, true, Cut(15000, 1)},
                      FaultCase{"Ft12Late", sim::Protocol::Ft12, true, Late(25000)},
                      FaultCase{"ModbusLate", sim::Protocol::Modbus, false, Late(12000)},
                      FaultCase{"Ft12StrayAfterReply", sim::Protocol::Ft12, false, Stray({0x00, 0x55})},
                      FaultCase{"Ft12StrayInsteadOfReply", sim::Protocol::Ft12, false, StrayOnly({0x00})},
                      FaultCase{"ModbusException", sim::Protocol::Modbus, false, Exception(0x02)},
                      FaultCase{"ModbusExceptionOnLine", sim::Protocol::Modbus, true, Exception(0x04)}),
    [](const auto& info) { return info.param.Name; });

TEST_F(SimLine, ExceptionReplyIsTheOneTheProgramKnows) {
  sim::Instrument& mv91 = Add({.Type = 'A', .Address = 1, .LinkProtocol = sim::Protocol::Modbus});
  mv91.Faults.ExceptionCode = 0x02;
  // The CRC is spelled out, so an error in the shared CRC routine cannot hide in the expected
  // value.
  EXPECT_EQ(Exchange(ModbusIdentification, ModbusAt19200), (Bytes{0x01, 0x84, 0x02, 0xC2, 0xC1}));
}

// A refusing instrument in both protocols (the switch of one instrument, then of the whole
// line): the write of a ratio and of the address is acknowledged as a sound instrument
// does, and neither is kept.
TEST_F(SimLine, ReadOnlyInstrumentAcknowledgesWritesAndKeepsNothing) {
  const Bytes kt100 = {0x00, 0x00, 0xC8, 0x42};  // 100.0f, least significant byte first
  sim::Instrument& ft12 = Add({.Type = 'A', .Address = 1});
  sim::Instrument& modbus = Add({.Type = 'A', .Address = 2, .LinkProtocol = sim::Protocol::Modbus});
  ft12.Faults.ReadOnly = true;
  const auto ft12Write = [](uint16_t object, Bytes value) {
    Bytes asdu{0xA0, 0x01, 0x2A, 0x01, uint8_t(object), 0x00};
    asdu.insert(asdu.end(), value.begin(), value.end());
    return sim::Ft12VariableFrame(0x43, 1, asdu);
  };
  EXPECT_EQ(Exchange(ft12Write(71, kt100)), Bytes{0xE5});
  EXPECT_EQ(Exchange(ft12Write(151, {0x05})), Bytes{0xE5});
  // 1.0 is the ratio before the write, so the acknowledged 100 was dropped.
  EXPECT_EQ(ft12.Kt, 1.0f);
  EXPECT_EQ(Exchange(sim::Ft12VariableFrame(0x43, 1, {0xA0, 0x01, 0x2B, 0x01, 0x7A, 0x00})).size(), 16u)
      << "still at its old address";

  line.Faults.ReadOnly = true;
  Bytes floatWrite{0x02, 0x10, 0x00, 100, 0x00, 0x02, 0x04};
  floatWrite.insert(floatWrite.end(), kt100.begin(), kt100.end());
  // A register write is answered with its first six bytes and a new CRC, unlike the address write
  // below, which is echoed whole.
  EXPECT_EQ(Exchange(WithCrc(floatWrite), ModbusAt19200), WithCrc({0x02, 0x10, 0x00, 100, 0x00, 0x02}));
  const Bytes addressWrite = WithCrc({0x02, 0x15, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x09});
  EXPECT_EQ(Exchange(addressWrite, ModbusAt19200), addressWrite);
  EXPECT_EQ(modbus.Kt, 1.0f);
  EXPECT_EQ(modbus.Address(), 2);
}

TEST_F(SimLine, InstrumentFaultWinsOverTheLineFault) {
  sim::Instrument& mv94 = Add({.Type = 'K', .Address = 1});
  line.Faults.LateUs = 50000;
  // Zero is a set value and not an absent one: it overrides the line's 50 ms, so the reply comes
  // on time.
  mv94.Faults.LateUs = 0;
  Send(Identification);
  const auto arrivals = Collect();
  ASSERT_FALSE(arrivals.empty());
  EXPECT_EQ(arrivals[0].AtUs, 14 * CharUs19200 + sim::Line::DefaultTurnaroundUs + CharUs19200);
}

TEST_F(SimLine, RawResponderAnswersItsFrameWherever) {
  sim::RawResponder far;
  // The answer is tied to these exact bytes and this delay, with no instrument model behind it.
  far.Answer({0x10, 0x49, 0x01, 0x4A, 0x16}, {0x10, 0x0B, 0x01, 0x0C, 0x16}, 2000);
  far.AttachTo(wire);
  // The frame is found behind a stray byte and under Modbus settings, so neither position nor
  // parity matters to this responder.
  Send({0x33, 0x10, 0x49, 0x01, 0x4A, 0x16}, ModbusAt19200);
  const auto arrivals = Collect();
  ASSERT_EQ(arrivals.size(), 5u);
  EXPECT_EQ(arrivals[0].Byte, 0x10);
  // Six characters take 3438 microseconds; with the delay of 2000 and one character for the first
  // byte that makes 6011.
  EXPECT_EQ(arrivals[0].AtUs, 6 * CharUs19200 + 2000 + CharUs19200);
  EXPECT_EQ(far.Received().size(), 6u);
  // Address 2 differs from the registered frame, so nothing comes back.
  EXPECT_TRUE(Exchange({0x10, 0x49, 0x02, 0x4B, 0x16}).empty());
}

}  // namespace
