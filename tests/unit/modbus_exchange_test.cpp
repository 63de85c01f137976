// Modbus requests over the simulated line on the virtual clock: the CRC steps of the
// exchange, the identification and the poll cycle, against a small scripted instrument.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "link/Exchange.h"
#include "link/MainState.h"
#include "link/Panel.h"
#include "link/TraceFile.h"
#include "modbus/ModbusCrc.h"
#include "modbus/ModbusIdentify.h"
#include "modbus/ModbusLink.h"
#include "modbus/ModbusMessages.h"
#include "modbus/ModbusPoll.h"
#include "platform/Clock.h"
#include "support/LinkFixture.h"
#include "tests/doubles/SimulatedLine.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Timer.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

using Bytes = std::vector<uint8_t>;
using serial::Quantity;

// Room is added first because ModbusAppendCrc counts the two CRC bytes in its length: a body of 4
// bytes grows to 6, and the CRC of the first 4 fills the end.
Bytes WithCrc(Bytes body) {
  body.resize(body.size() + 2);
  modbus::ModbusAppendCrc(body.data(), int(body.size()));
  return body;
}

// Function 04 with its top bit set, then code 02. Its CRC is good, so the exchange keeps the frame
// and the step that asked has to refuse it.
const Bytes ExceptionReply{0x01, 0x84, 0x02, 0xC2, 0xC1};

// The far end: takes each request whole, records it and answers it by its start register
// (the object number for 0x14) with a canned frame, with silence, or from its register
// image: register r's two bytes at 2r and 2r + 1.
class ScriptedInstrument final : public sim::LinePeer {
 public:
  struct Request {
    uint8_t Address;
    uint8_t Function;
    uint16_t Start;  // or object
    uint16_t Count;  // 0 for an object read
    bool operator==(const Request&) const = default;
  };

  explicit ScriptedInstrument(platform::SimulatedLine& line) : line_(line) { line.Attach(this); }

  // Registers 0 to 129, just enough for the block of 20 from register 110. Answer copies without
  // checking the range, so a test must not ask beyond 129.
  std::array<uint8_t, 2 * 130> Image{};
  std::array<uint8_t, 32> UserText{};
  // Keyed like Start of a request. A canned frame goes out as it stands, so it has to carry its
  // own CRC, good or bad. Where Silent holds the same key, silence wins.
  std::map<uint16_t, Bytes> Canned;
  std::set<uint16_t> Silent;
  std::vector<Request> Requests;
  static constexpr int64_t TurnaroundUs = 2000;

  void ByteArrived(uint8_t byte, int64_t atUs, const platform::LineSettings&) override {
    frame_.push_back(byte);
    // The length is worked out again for each byte, as it depends on bytes that may not have come
    // yet.
    if (frame_.size() < RequestLength()) return;
    Answer(atUs + TurnaroundUs);
    frame_.clear();
  }
  void Advance(int64_t) override {}

 private:
  size_t RequestLength() const {
    // Byte 6 is the furthest one read below, so a shorter frame gets 7, a length it has not
    // reached. A float write has 4 in byte 6 and is 9 + 4 = 13 bytes long.
    if (frame_.size() < 7) return 7;
    switch (frame_[1]) {
      case 0x04:
        return 8;
      case 0x14:
        return 12;
      case 0x10:
        return 9 + frame_[6];
      default:
        return 12 + frame_[2];
    }
  }

  void Answer(int64_t atUs) {
    const uint8_t address = frame_[0], function = frame_[1];
    const bool objectRead = function == 0x14;
    // An object number has its low-order byte first, in bytes 7 and 8; a register number has its
    // high-order byte first, in bytes 2 and 3, so 00 64 is register 100.
    const auto key = uint16_t(objectRead ? frame_[7] | frame_[8] << 8 : frame_[2] << 8 | frame_[3]);
    const auto count = uint16_t(objectRead ? 0 : frame_[4] << 8 | frame_[5]);
    // Recorded before the choice to answer, so requests met with silence count too, and so do
    // writes, which get no reply here.
    Requests.push_back({address, function, key, count});
    if (Silent.contains(key) || (function != 0x04 && !objectRead)) return;
    if (Canned.contains(key)) {
      line_.Transmit(Canned[key], atUs);
      return;
    }
    Bytes reply{address, function};
    if (objectRead) {
      // 0x22 is 34: the bytes 21 and 06 and the 32 of the text. With the CRC the reply has 39
      // bytes.
      reply.insert(reply.end(), {0x22, 0x21, 0x06});
      reply.insert(reply.end(), UserText.begin(), UserText.end());
    } else {
      reply.push_back(uint8_t(2 * count));
      // Start 11 with count 33 takes 66 bytes, from byte 22 to byte 87 of the image.
      reply.insert(reply.end(), Image.begin() + 2 * key, Image.begin() + 2 * (key + count));
    }
    line_.Transmit(WithCrc(reply), atUs);
  }

  platform::SimulatedLine& line_;
  Bytes frame_;
};

// Indexed by the value of Quantity, so the names have to stand in the order of that enumeration.
const char* const QuantityNames[] = {"I",    "U",    "F",    "Ia",   "Ib",   "Ic",   "Ua",   "Ub",   "Uc",   "Pa",
                                     "Pb",   "Pc",   "P",    "Qa",   "Qb",   "Qc",   "Q",    "K",    "Fmin", "Fmax",
                                     "Imin", "Imax", "Umin", "Umax", "Pmin", "Pmax", "Qmin", "Qmax", "Kt",   "Kn"};

// Records every show call as a line of text, in order.
class RecordingPanel final : public serial::Panel {
 public:
  explicit RecordingPanel(platform::Clock& clock) : clock_(clock) {}
  std::vector<std::string> Calls;
  int64_t UserTextAtUs = -1;

  void ShowQuantity(Quantity quantity, float value) override {
    char text[64];
    // The values in the image end in .5, which a float holds exactly, so %g prints 14.5 without
    // rounding noise.
    std::snprintf(text, sizeof text, "%s=%g", QuantityNames[int(quantity)], value);
    Calls.push_back(text);
  }
  void ShowStatus(uint16_t value) override {
    char text[16];
    std::snprintf(text, sizeof text, "Status %04X", value);
    Calls.push_back(text);
  }
  void ShowUserText(const std::array<uint8_t, 32>& oemBytes) override {
    Calls.push_back("Text " + std::string(oemBytes.begin(), oemBytes.end()));
    UserTextAtUs = clock_.NowUs();
  }
  void ShowDeviceClock(const std::array<uint8_t, 7>&) override { Calls.push_back("Clock"); }

 private:
  platform::Clock& clock_;
};

// The exchange world with the scripted instrument on its line, at address 1 over Modbus.
class ModbusOverLine : public testing_support::LinkFixture {
 protected:
  ScriptedInstrument instrument{line};
  RecordingPanel panel{clock};

  void SetUp() override {
    // The protocol has to be set before the port opens, because OpenPort takes the line settings
    // from the window at that moment.
    window.Ft12 = false;
    window.Adr = 1;
    FillImage();
    link.OpenPort();
  }

  // Status 12 34; every float register r holds r + 0.5; the user text "MV90 ..." padded.
  void FillImage() {
    instrument.Image[22] = 0x12;
    instrument.Image[23] = 0x34;
    // EncodeFloat is given a byte offset, hence 2 * r: register 14 fills bytes 28 to 31 with 14.5.
    // With a different value in each register, a read from the wrong place shows.
    auto put = [this](int r) { modbus::EncodeFloat(instrument.Image.data(), 2 * r, float(r) + 0.5f); };
    for (int r = 12; r <= 42; r += 2) put(r);
    for (int r = 100; r <= 102; r += 2) put(r);
    for (int r = 110; r <= 128; r += 2) put(r);
    const std::string text = "MV90 test line";
    instrument.UserText.fill(' ');
    std::copy(text.begin(), text.end(), instrument.UserText.begin());
  }

  std::string UserTextCall() const {
    return "Text " + std::string(instrument.UserText.begin(), instrument.UserText.end());
  }

  // The cycle, stopped as soon as the instrument has its first request: exactly one pass.
  void RunOnePass() {
    state.ExchangeRunning = true;
    state.DeviceFound = true;
    // Set up before the cycle starts, since the call below returns only when the cycle is over.
    // The count covers the instrument's whole life, so no request may have been made before.
    backend.When([this] { return instrument.Requests.size() == 1; }, [this] { state.ExchangeRunning = false; });
    modbus::ModbusPollCycle(link, panel);
  }
};

// --- The CRC steps of the exchange -------------------------------------------------------

TEST_F(ModbusOverLine, SendAppendsTheCrcToTheFrameOnTheLine) {
  // 100.0 is 42 C8 00 00 as a float and goes out lowest byte first; 0x64 is register 100. The CRC
  // 23 85 covers the 11 bytes before it.
  state.TxLength = modbus::FloatWrite(state.TxBuffer, 1, modbus::RegisterKt, 100.0f);
  modbus::ModbusSend(link);
  ASSERT_EQ(line.Writes().size(), 1u);
  EXPECT_EQ(line.Writes()[0].Bytes,
            (Bytes{0x01, 0x10, 0x00, 0x64, 0x00, 0x02, 0x04, 0x00, 0x00, 0xC8, 0x42, 0x23, 0x85}));
}

TEST_F(ModbusOverLine, ReceiveKeepsTheFrameLengthOnlyWhenItsCrcIsGood) {
  const Bytes good{0x01, 0x04, 0x02, 0x41, 0x02, 0x08, 0xA1};
  const struct {
    const char* Name;
    Bytes Reply;
    uint16_t RxCount;
  } cases[] = {
      {"good", good, 7},
      {"exception", ExceptionReply, 5},
      {"trailing byte", {0x01, 0x04, 0x02, 0x41, 0x02, 0x08, 0xA1, 0x01}, 0},
      {"last byte changed", {0x01, 0x04, 0x02, 0x41, 0x02, 0x08, 0xA0}, 0},
      {"three bytes", {0x04, 0x01, 0xE3}, 0},
  };
  for (const auto& c : cases) {
    instrument.Canned[10] = c.Reply;
    state.TxLength = modbus::ReadInputRegisters(state.TxBuffer, {1, 10, 1});
    // The counter runs on through the cases, so only its growth is compared: 1 for a refused
    // frame, 0 for a kept one, the exception included.
    const uint32_t unsoundBefore = state.UnsoundReplies;
    modbus::ModbusRoundTrip(link);
    EXPECT_EQ(state.RxCount, c.RxCount) << c.Name;
    EXPECT_EQ(state.UnsoundReplies - unsoundBefore, c.RxCount == 0 ? 1u : 0u) << c.Name;
    // A refused frame stays in RxBuffer.
    EXPECT_EQ(Bytes(state.RxBuffer.begin(), state.RxBuffer.begin() + c.Reply.size()), c.Reply) << c.Name;
  }
}

// --- Identification ----------------------------------------------------------------------

TEST_F(ModbusOverLine, IdentifySendsRegisterTenCountOneToTheAddress) {
  instrument.Canned[10] = {0x01, 0x04, 0x02, 0x62, 0x03, 0xD0, 0x51};
  EXPECT_TRUE(modbus::ModbusIdentifyRequest(link, 1));
  EXPECT_EQ(line.Writes().at(0).Bytes, (Bytes{0x01, 0x04, 0x00, 0x0A, 0x00, 0x01, 0x11, 0xC8}));
  EXPECT_EQ(state.DeviceType, 'b');
  EXPECT_EQ(state.DeviceVersion, 3);

  // Only the address byte sent is of interest here; the canned reply still carries address 1.
  modbus::ModbusIdentifyRequest(link, 0xF0);
  EXPECT_EQ(line.Writes().at(1).Bytes.at(0), 0xF0);
}

TEST_F(ModbusOverLine, IdentifyTakesTypeAndVersionOnlyFromAWholeGoodReply) {
  const Bytes goodB{0x01, 0x04, 0x02, 0x62, 0x03, 0xD0, 0x51};
  // In the word cut by the CRC the byte count promises 2 but one data byte comes, so the first CRC
  // byte stands where the version belongs. That CRC is good, so the length has to give the frame
  // away.
  const struct {
    const char* Name;
    std::optional<Bytes> Reply;  // none: silence
    bool Accepted;
    uint8_t Type, Version;
  } cases[] = {
      {"good", goodB, true, 'b', 3},
      {"bad CRC", Bytes{0x01, 0x04, 0x02, 0x62, 0x03, 0xD0, 0x52}, false, 'A', 2},
      {"exception", ExceptionReply, false, 'A', 2},
      {"word cut by the CRC", WithCrc({0x01, 0x04, 0x02, 0x62}), false, 'A', 2},
      {"no reply after a good one", std::nullopt, false, 'A', 2},
      {"unknown type", WithCrc({0x01, 0x04, 0x02, 'c', 0x01}), false, 'c', 1},
  };
  for (const auto& c : cases) {
    state.DeviceType = 'A';
    state.DeviceVersion = 2;
    // A step that read the buffer without looking at the count would take 'b' and 3 from these
    // bytes.
    std::copy(goodB.begin(), goodB.end(), state.RxBuffer.begin());  // an earlier identification
    instrument.Silent.clear();
    if (c.Reply)
      instrument.Canned[10] = *c.Reply;
    else
      instrument.Silent.insert(10);
    EXPECT_EQ(modbus::ModbusIdentifyRequest(link, 1), c.Accepted) << c.Name;
    // An unknown type is refused but still stored; after the other refusals the 'A' and 2 set
    // above stay.
    EXPECT_EQ(state.DeviceType, c.Type) << c.Name;
    EXPECT_EQ(state.DeviceVersion, c.Version) << c.Name;
  }
}

TEST_F(ModbusOverLine, IdentifyAcceptsExactlyTheEightTypeCodes) {
  for (int code = 0; code < 256; ++code) {
    instrument.Canned[10] = WithCrc({0x01, 0x04, 0x02, uint8_t(code), 0x07});
    // The view holds the 8 letters without a closing zero, so code 0 is unknown too.
    const bool known = std::string_view("ABCKPTab").find(char(code)) != std::string_view::npos;
    EXPECT_EQ(modbus::ModbusIdentifyRequest(link, 1), known) << code;
    EXPECT_EQ(state.DeviceType, code);
  }
}

// --- The poll cycle ----------------------------------------------------------------------

using Request = ScriptedInstrument::Request;

// Each type starts with the same four reads and ends with object 201. Its repeats of 2 registers
// come between, so 'K' with two of them makes 4 + 2 + 1 = 7 requests.
std::vector<Request> PassRequests(std::vector<uint16_t> repeats) {
  std::vector<Request> r{{1, 0x04, 11, 33}, {1, 0x04, 100, 4}, {1, 0x04, 110, 20}, {1, 0x04, 11, 1}};
  for (uint16_t start : repeats) r.push_back({1, 0x04, start, 2});
  r.push_back({1, 0x14, 201, 0});
  return r;
}

// What a phase-and-total instrument takes from the block 11 to 43.
const std::vector<std::string> PhaseAndTotal{"Ia=14.5", "Ib=16.5", "Ic=18.5", "Ua=20.5", "Ub=22.5",
                                             "Uc=24.5", "Pa=26.5", "Pb=28.5", "Pc=30.5", "P=32.5",
                                             "Qa=34.5", "Qb=36.5", "Qc=38.5", "Q=40.5",  "K=42.5"};

std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct PassCase {
  char Type;
  std::vector<uint16_t> Repeats;
  std::vector<std::string> Shown;  // between the status and the user text
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << "type " << c.Type; }

class ModbusPollPass : public ModbusOverLine, public testing::WithParamInterface<PassCase> {};

TEST_P(ModbusPollPass, SendsTheTypesRequestsAndShowsItsValues) {
  const PassCase& c = GetParam();
  state.DeviceType = uint8_t(c.Type);
  RunOnePass();
  EXPECT_EQ(instrument.Requests, PassRequests(c.Repeats));
  EXPECT_EQ(panel.Calls, Concat({{"Status 1234"}, c.Shown, {UserTextCall()}}));
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(state.DeviceFound);
}

// Each number is its register plus 0.5, so Imin=114.5 comes from register 114. Lower-case types
// get a 3 in the test name, a3 beside A, so the names differ in more than case.
INSTANTIATE_TEST_SUITE_P(
    Types, ModbusPollPass,
    testing::Values(
        PassCase{'A', {14}, {"I=14.5", "Kt=100.5", "Imin=114.5", "Imax=116.5"}},
        PassCase{'B', {20}, {"U=20.5", "Kn=102.5", "Umin=118.5", "Umax=120.5"}},
        PassCase{'C', {12}, {"F=12.5", "Fmin=110.5", "Fmax=112.5"}},
        PassCase{
            'K',
            {32, 40},
            Concat({PhaseAndTotal, {"Kt=100.5", "Kn=102.5", "Pmin=122.5", "Pmax=124.5", "Qmin=126.5", "Qmax=128.5"}})},
        PassCase{'P', {32}, Concat({PhaseAndTotal, {"Kt=100.5", "Kn=102.5", "Pmin=122.5", "Pmax=124.5"}})},
        PassCase{'T', {40}, Concat({PhaseAndTotal, {"Kt=100.5", "Kn=102.5", "Qmin=126.5", "Qmax=128.5"}})},
        PassCase{'a', {14, 16, 18}, {"Ia=14.5", "Ib=16.5", "Ic=18.5", "Kt=100.5", "Imin=114.5", "Imax=116.5"}},
        PassCase{'b', {20, 22, 24}, {"Ua=20.5", "Ub=22.5", "Uc=24.5", "Kn=102.5", "Umin=118.5", "Umax=120.5"}}),
    [](const auto& info) { return std::string(1, info.param.Type) + (std::islower(info.param.Type) ? "3" : ""); });

TEST_F(ModbusOverLine, StopWhileStepOneIsAwaitedStillSendsTheRestOfThePass) {
  state.DeviceType = 'K';
  state.ExchangeRunning = true;
  bool stoppedBeforeFirstReply = false;
  backend.When([this] { return instrument.Requests.size() == 1; },
               [&] {
                 // An empty panel proves that the stop came before the first reply was shown. The
                 // running flag ends the cycle between passes, not between requests, so all seven
                 // still go out.
                 stoppedBeforeFirstReply = panel.Calls.empty();
                 state.ExchangeRunning = false;
               });
  modbus::ModbusPollCycle(link, panel);
  EXPECT_TRUE(stoppedBeforeFirstReply);
  EXPECT_EQ(instrument.Requests, PassRequests({32, 40}));
  EXPECT_EQ(line.Writes().size(), 7u);
  EXPECT_FALSE(state.PortOpen);
}

TEST_F(ModbusOverLine, EveryRequestReadsTheAddressBoxAnew) {
  state.DeviceType = 'A';
  // The second request is already whole when the box changes and keeps address 1; the third is the
  // first with 7. Type A has one repeat, hence six requests in all.
  backend.When([this] { return instrument.Requests.size() == 2; }, [this] { window.Adr = 7; });
  RunOnePass();
  std::vector<uint8_t> addresses;
  for (const Request& r : instrument.Requests) addresses.push_back(r.Address);
  EXPECT_EQ(addresses, (std::vector<uint8_t>{1, 1, 7, 7, 7, 7}));
}

TEST_F(ModbusOverLine, UserTextIsAwaitedTwoHundredMillisecondsAfterItsSend) {
  state.DeviceType = 'A';
  // At about 573 us a byte the 39 bytes of the reply take some 22 ms after the 2 ms turnaround,
  // well within the 200 ms.
  modbus::ModbusPollUserText(link, panel);
  ASSERT_EQ(line.Writes().size(), 1u);
  // Sending 12 bytes at 19200 baud pauses 10 ms; then 200 ms; then the reply, long since
  // complete, is seen at the first 9 ms tick and confirmed at the second.
  EXPECT_EQ(panel.UserTextAtUs - line.Writes()[0].AtUs, (10 + 200 + 9 + 9) * 1000);
  EXPECT_EQ(panel.Calls, std::vector<std::string>{UserTextCall()});
}

TEST_F(ModbusOverLine, UserTextIsShownOnlyFromAWholeGoodReply) {
  const Bytes header{0x01, 0x14, 0x22, 0x21, 0x06};
  Bytes whole = header;
  whole.insert(whole.end(), 32, 'x');
  Bytes shortText = header;
  // One byte of text less under a good CRC makes 38 bytes instead of 39, so the length has to
  // refuse it.
  shortText.insert(shortText.end(), 31, 'x');
  const struct {
    const char* Name;
    std::optional<Bytes> Reply;
    bool Shown;
  } cases[] = {
      {"whole", WithCrc(whole), true},
      {"exception", ExceptionReply, false},
      {"bad CRC",
       [&] {
         Bytes b = WithCrc(whole);
         b.back() ^= 1;
         return b;
       }(),
       false},
      {"one byte short", WithCrc(shortText), false},
      {"no reply", std::nullopt, false},
  };
  for (const auto& c : cases) {
    modbus::ModbusPollUserText(link, panel);  // a good text first, so RxBuffer holds one
    panel.Calls.clear();
    instrument.Silent.clear();
    if (c.Reply)
      instrument.Canned[201] = *c.Reply;
    else
      instrument.Silent.insert(201);
    modbus::ModbusPollUserText(link, panel);
    const std::vector<std::string> expected{"Text " + std::string(32, 'x')};
    EXPECT_EQ(panel.Calls, c.Shown ? expected : std::vector<std::string>{}) << c.Name;
    // Otherwise the poll that opens the next case would get this case's frame instead of the good
    // text.
    instrument.Canned.erase(201);
    instrument.Silent.clear();
  }
}

// A fault in the reply of one of the first three steps changes none of that step's boxes;
// the other steps show as usual.
struct FaultCase {
  const char* Name;
  uint16_t Start;
  uint16_t Count;
  // The show calls that must be missing when the reply for this start register is at fault.
  std::vector<std::string> Hidden;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.Name; }

class ModbusPollFault : public ModbusOverLine, public testing::WithParamInterface<FaultCase> {
 protected:
  // Builds the same bytes the instrument would answer from its image, so a fault made from them
  // differs from a good reply in one point.
  Bytes GoodReply(uint16_t start, uint16_t count) const {
    Bytes r{0x01, 0x04, uint8_t(2 * count)};
    r.insert(r.end(), instrument.Image.begin() + 2 * start, instrument.Image.begin() + 2 * (start + count));
    return WithCrc(r);
  }
  // Header of a good reply, with only half the data.
  Bytes Truncated(uint16_t start, uint16_t count) const {
    Bytes r{0x01, 0x04, uint8_t(2 * count)};
    // For start 100 and count 4 the header promises 8 bytes and 4 follow. The CRC is computed over
    // the short frame, so it passes.
    r.insert(r.end(), instrument.Image.begin() + 2 * start, instrument.Image.begin() + 2 * start + count);
    return WithCrc(r);
  }
  Bytes WrongByteCount(uint16_t start, uint16_t count) const {
    // This frame agrees with itself but is one register short: for count 33 it states 64 bytes and
    // carries 64. Only comparing it with the count asked for shows the fault.
    Bytes r{0x01, 0x04, uint8_t(2 * count - 2)};
    r.insert(r.end(), instrument.Image.begin() + 2 * start, instrument.Image.begin() + 2 * (start + count - 1));
    return WithCrc(r);
  }
};

TEST_P(ModbusPollFault, ChangesNoneOfTheStepsBoxes) {
  const FaultCase& c = GetParam();
  state.DeviceType = 'K';
  // A run without faults gives the reference, from which the hidden calls are taken out in order.
  modbus::ModbusPollMeasurements(link, panel);
  const std::vector<std::string> good = panel.Calls;
  std::vector<std::string> expected;
  for (const std::string& call : good)
    if (std::find(c.Hidden.begin(), c.Hidden.end(), call) == c.Hidden.end()) expected.push_back(call);
  // Fails early if Hidden names no call of the good run, for instance after a change to the image
  // values.
  ASSERT_LT(expected.size(), good.size());

  Bytes badCrc = GoodReply(c.Start, c.Count);
  // One flipped bit is enough. The data stays right, so a step that ignored the CRC would show its
  // values and fail the comparison.
  badCrc.back() ^= 0x01;
  const struct {
    const char* Kind;
    std::optional<Bytes> Reply;
  } faults[] = {
      {"exception", ExceptionReply}, {"wrong byte count", WrongByteCount(c.Start, c.Count)},
      {"bad CRC", badCrc},           {"truncated", Truncated(c.Start, c.Count)},
      {"no reply", std::nullopt},
  };
  for (const auto& f : faults) {
    panel.Calls.clear();
    instrument.Canned.clear();
    // A key left in Silent would win over the next canned frame and turn every later fault into no
    // reply.
    instrument.Silent.clear();
    if (f.Reply)
      instrument.Canned[c.Start] = *f.Reply;
    else
      instrument.Silent.insert(c.Start);
    modbus::ModbusPollMeasurements(link, panel);
    EXPECT_EQ(panel.Calls, expected) << f.Kind;
  }
}

// The status word is register 11, the start of the first block, so it disappears together with the
// measurements.
INSTANTIATE_TEST_SUITE_P(
    Steps, ModbusPollFault,
    testing::Values(FaultCase{"Measurements", 11, 33, Concat({{"Status 1234"}, PhaseAndTotal})},
                    FaultCase{"Ratios", 100, 4, {"Kt=100.5", "Kn=102.5"}},
                    FaultCase{"Setpoints", 110, 20, {"Pmin=122.5", "Pmax=124.5", "Qmin=126.5", "Qmax=128.5"}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
