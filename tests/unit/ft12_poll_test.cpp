#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"
#include "ft12/Ft12Poll.h"
#include "support/LinkFixture.h"

namespace {

using serial::Quantity;
using testing_support::Bytes;

constexpr uint8_t DeviceAddress = 7;
constexpr int64_t TurnaroundUs = 1000;

// The far end for the poll: it cuts the line into FT1.2 frames and answers each complete
// frame with what Respond returns (nothing: silence).
class FrameInstrument final : public sim::LinePeer {
 public:
  explicit FrameInstrument(platform::SimulatedLine& line) : line_(line) { line.Attach(this); }
  std::function<Bytes(const Bytes& frame)> Respond;
  std::vector<Bytes> Frames;
  // Runs when a frame has been heard, before it is answered.
  std::function<void(const Bytes& frame)> OnFrame;

  void ByteArrived(uint8_t byte, int64_t atUs, const platform::LineSettings&) override {
    heard_.push_back(byte);
    if (!Complete()) return;
    Bytes frame;
    // The swap empties heard_ before the reply goes out, so the next byte starts a new frame.
    frame.swap(heard_);
    Frames.push_back(frame);
    if (OnFrame) OnFrame(frame);
    const Bytes reply = Respond ? Respond(frame) : Bytes{};
    if (!reply.empty()) line_.Transmit(reply, atUs + TurnaroundUs);
  }
  void Advance(int64_t) override {}

 private:
  // A fixed frame ends at five bytes. A variable one needs its length byte first and then that
  // many bytes plus six for the head, checksum and end: a length of 8 makes 14. An unknown start
  // byte counts as a frame of its own, so it cannot hold up the frames behind it. It is called
  // just after a byte is added, so heard_ is not empty.
  bool Complete() const {
    if (heard_[0] == 0x10) return heard_.size() == 5;
    if (heard_[0] == 0x68) return heard_.size() >= 4 && heard_.size() == heard_[1] + 6u;
    return true;
  }
  platform::SimulatedLine& line_;
  Bytes heard_;
};

bool IsFixed(const Bytes& f) { return f[0] == 0x10; }
uint8_t Control(const Bytes& f) { return IsFixed(f) ? f[1] : f[4]; }
uint8_t Function(const Bytes& f) { return Control(f) & 0x0F; }
// The object number is sent low byte first. This is meant for variable frames, as a fixed one has
// no byte 10.
uint16_t Object(const Bytes& f) { return uint16_t(f[10] | f[11] << 8); }
bool IsParameterRead(const Bytes& f) { return !IsFixed(f) && f[6] == 160 && f[8] == 43; }

// "Reset", "C2 1" (class 2 request with FCB 1), "Read 2 0", "Par 53 1", "Sync 0" ...
std::string Describe(const Bytes& f) {
  std::string text;
  if (IsFixed(f)) {
    const char* names[16] = {"Reset", "", "", "", "", "", "", "", "", "Status", "C1", "C2"};
    text = names[Function(f)];
  } else if (f[6] == 100) {
    text = "GI";
  } else if (f[6] == 102) {
    text = "Read " + std::to_string(Object(f));
  } else if (f[6] == 103) {
    text = "Sync";
  } else {
    text = "Par " + std::to_string(Object(f));
  }
  // The count bit 0x20 has a meaning only while 0x10 is set, so 0x7B reads "C2 1", 0x5B reads "C2
  // 0" and 0x4B is plain "C2".
  if (Control(f) & 0x10) text += (Control(f) & 0x20) ? " 1" : " 0";
  return text;
}

// A variable-length reply of n bytes with the ASDU fields set, the rest zero; Sealed adds
// its checksum once its value is in.
Bytes Variable(int n, uint8_t type, uint8_t cause, uint16_t object) {
  // n is the length of the whole frame, so the length bytes get n - 6, for example 12 for an
  // 18-byte answer. n must leave room for the twelve header bytes and the two at the end.
  Bytes r(size_t(n), 0);
  r[0] = r[3] = 0x68;
  r[1] = r[2] = uint8_t(n - 6);
  r[4] = 0x08;
  r[5] = DeviceAddress;
  r[6] = type;
  r[7] = 1;
  r[8] = cause;
  r[9] = DeviceAddress;
  r[10] = uint8_t(object);
  r[11] = uint8_t(object >> 8);
  r[size_t(n - 1)] = 0x16;
  return r;
}

Bytes Sealed(Bytes r) {
  uint8_t sum = 0;
  // The sum runs from the control byte at offset 4 up to the byte before the checksum and wraps at
  // 256. Sealing has to come last, since a value stored afterwards would make the sum wrong.
  for (size_t i = 4; i + 2 < r.size(); ++i) sum = uint8_t(sum + r[i]);
  r[r.size() - 2] = sum;
  return r;
}

void PutSingle(Bytes& r, size_t offset, float value) {
  const auto b = ft12::EncodeSingle(value);
  std::copy(b.begin(), b.end(), r.begin() + long(offset));
}

// Each object's value: its number and a quarter; the k-th class 2 value: 100 + k.
float ObjectValue(uint16_t object) { return float(object) + 0.25f; }

// Measured values with a three-byte time, ten bytes an object; a length that leaves no
// room for all of them gives a frame that holds only the first ones.
Bytes Class2Data(int values, int length = 0) {
  Bytes r = Variable(length ? length : 14 + 10 * values, 14, 1, 2);
  // The object count is what the frame claims, even when it holds fewer.
  r[7] = uint8_t(values);
  // A value takes bytes 12 + 10k to 15 + 10k and is written if the last of them lies inside the
  // frame. With three values in 30 bytes, those ending at 15 and 25 fit and the one ending at 35
  // does not.
  for (int k = 0; k < values && 15 + 10 * k < int(r.size()); ++k) PutSingle(r, size_t(12 + 10 * k), 100.0f + k);
  return Sealed(r);
}

Bytes ParameterAnswer(uint16_t object) {
  if (object == ft12::ObjectStatus) {
    Bytes r = Variable(16, 160, 43, object);
    // 0xA5 is 165, the number the tests expect in "status=165"; the high byte stays zero.
    r[12] = 0xA5;
    return Sealed(r);
  }
  if (object == ft12::ObjectUserText) {
    Bytes r = Variable(46, 160, 43, object);
    std::fill(r.begin() + 12, r.begin() + 44, uint8_t('x'));
    return Sealed(r);
  }
  Bytes r = Variable(18, 160, 43, object);
  PutSingle(r, 12, ObjectValue(object));
  return Sealed(r);
}

const Bytes ClockReply = [] {
  Bytes r = Variable(21, 103, 7, 0);
  const Bytes time = {0xE2, 0x0B, 0x05, 0x09, 0x04, 0x07, 0x11};
  std::copy(time.begin(), time.end(), r.begin() + 12);
  return Sealed(r);
}();

// An instrument that answers every request of the poll as a good one does.
Bytes GoodAnswer(const Bytes& f, int class2Values) {
  if (IsFixed(f)) {
    if (Function(f) == 11) return Class2Data(class2Values);
    // A class 1 request is answered with the clock whatever came before it, so the poll gets this
    // frame at the start of the cycle as well as after its clock synchronisation.
    if (Function(f) == 10) return ClockReply;
    return {0xE5};
  }
  switch (f[6]) {
    // The reply names the object that was asked for, and its value is derived from the same
    // number, so object 2 gives 2.25 and a mix-up of objects shows in the text.
    case 102: {
      Bytes r = Variable(26, 36, 5, Object(f));
      PutSingle(r, 12, ObjectValue(Object(f)));
      return Sealed(r);
    }
    case 160:
      return ParameterAnswer(Object(f));
    default:
      return {0xE5};
  }
}

class RecordingPanel final : public serial::Panel {
 public:
  std::vector<std::string> Shown;
  void ShowQuantity(Quantity q, float value) override {
    // The enum value is the index here, so this list must keep the order of serial::Quantity.
    static const char* names[] = {"I",    "U",    "F",    "Ia",   "Ib",   "Ic",   "Ua",   "Ub",   "Uc",   "Pa",
                                  "Pb",   "Pc",   "P",    "Qa",   "Qb",   "Qc",   "Q",    "K",    "Fmin", "Fmax",
                                  "Imin", "Imax", "Umin", "Umax", "Pmin", "Pmax", "Qmin", "Qmax", "Kt",   "Kn"};
    std::string v = std::to_string(value);
    // std::to_string gives six decimals. Trimming turns 2.250000 into 2.25, and 100.000000 first
    // into "100." and then into "100".
    v.erase(v.find_last_not_of('0') + 1);
    if (v.back() == '.') v.pop_back();
    Shown.push_back(std::string(names[int(q)]) + "=" + v);
  }
  void ShowStatus(uint16_t value) override { Shown.push_back("status=" + std::to_string(value)); }
  void ShowUserText(const std::array<uint8_t, 32>& b) override {
    Shown.push_back("text=" + std::string(b.begin(), b.end()));
  }
  void ShowDeviceClock(const std::array<uint8_t, 7>& t) override {
    Shown.push_back("clock=" + std::to_string(t[3]) + ":" + std::to_string(t[2]));
  }
};

class Ft12Poll : public testing_support::LinkFixture {
 protected:
  Ft12Poll() {
    window.Adr = DeviceAddress;
    link.OpenPort();
    state.DeviceFound = true;
    Device('A', 1);
  }
  void Device(uint8_t type, uint8_t version, int class2Values = 1) {
    state.DeviceType = type;
    state.DeviceVersion = version;
    // This installs a fresh responder, so a test with its own replies has to set them after
    // calling Device.
    instrument.Respond = [class2Values](const Bytes& f) { return GoodAnswer(f, class2Values); };
  }
  // Calls a step until it moves PollStep on; the frames it sent.
  std::vector<std::string> RunStep(int32_t step, const std::function<void()>& call) {
    state.PollStep = step;
    state.PollIndex = 0;
    instrument.Frames.clear();
    // The limit of 40 calls ends a step that never moves on, so the test fails instead of hanging.
    // The longest list tested takes 23 calls.
    for (int calls = 0; state.PollStep == step && calls < 40; ++calls) call();
    return Described();
  }
  std::vector<std::string> Described() const {
    std::vector<std::string> out;
    for (const Bytes& f : instrument.Frames) out.push_back(Describe(f));
    return out;
  }
  // Runs the whole cycle until stopWhen holds for a frame heard; the flag clears during
  // the wait for that frame's reply, as a Stop click would.
  void RunCycleUntil(const std::function<bool(const Bytes&)>& stopWhen) {
    instrument.OnFrame = [this, stopWhen](const Bytes& f) {
      // The flag is cleared by a posted event and not here, since this code runs while the poll is
      // still sending. The cycle returns only after the flag falls, so stopWhen has to hold for
      // some frame.
      if (stopWhen(f)) backend.Post([this] { state.ExchangeRunning = false; });
    };
    state.ExchangeRunning = true;
    ft12::Ft12PollCycle(link, panel);
  }

  FrameInstrument instrument{line};
  RecordingPanel panel;
};

std::vector<std::string> Reads(const char* prefix, std::initializer_list<int> objects, int firstFcb) {
  std::vector<std::string> out;
  int fcb = firstFcb;
  for (int o : objects) {
    out.push_back(std::string(prefix) + " " + std::to_string(o) + " " + std::to_string(fcb));
    // The bit alternates from one request to the next, so objects 2, 3, 4 starting at 1 expect "2
    // 1", "3 0", "4 1".
    fcb ^= 1;
  }
  return out;
}

TEST_F(Ft12Poll, OnePassOfTheAmmeterFramesAndFrameCountBits) {
  bool clockSent = false;
  RunCycleUntil([&](const Bytes& f) {
    // Class 1 is also requested near the start, so the pass counts as finished at the first fixed
    // frame after the clock synchronisation.
    clockSent = clockSent || (!IsFixed(f) && f[6] == 103);
    return clockSent && IsFixed(f);
  });
  // The count bit alternates with one exception: the class 2 step ends with a request that repeats
  // the 1 of the request before it. Replies to that request and to those after "GI" are not
  // displayed, so I=100 appears only twice below.
  const std::vector<std::string> expected = {
      "Reset",    "Status",  "C1 1",     "C2 0",     "C2 1",     "C2 1",      "GI 0",      "C2 1",   "C2 0", "C2 1",
      "Read 2 0", "Par 2 1", "Par 53 0", "Par 54 1", "Par 71 0", "Par 121 1", "Par 201 0", "Sync 1", "C1 0"};
  EXPECT_EQ(Described(), expected);
  for (const Bytes& f : instrument.Frames) EXPECT_EQ(f[IsFixed(f) ? 2 : 5], DeviceAddress);
  const std::vector<std::string> shown = {"I=100",    "I=100",      "I=2.25",
                                          "I=2.25",   "Imin=53.25", "Imax=54.25",
                                          "Kt=71.25", "status=165", "text=" + std::string(32, 'x'),
                                          "clock=9:5"};
  EXPECT_EQ(panel.Shown, shown);
  EXPECT_EQ(state.PollStep, 0);
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(state.DeviceFound);
}

TEST_F(Ft12Poll, MeasuredValueObjectsPerTypeAndVersion) {
  struct Case {
    uint8_t Type;
    uint8_t Version;
    std::vector<std::string> Frames;
  };
  const Case cases[] = {
      {'A', 1, Reads("Read", {2}, 1)},
      {'B', 0, Reads("Read", {5}, 1)},
      {'C', 1, Reads("Read", {1}, 1)},
      {'K', 1, Reads("Read", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 1)},
      {'K', 0, Reads("Read", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 1)},
      {'P', 0, Reads("Read", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 1)},
      {'T', 2, Reads("Read", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 1)},
      {'a', 0, Reads("Read", {2, 3, 4, 4}, 1)},
      {'b', 1, Reads("Read", {5, 6, 7, 7}, 1)},
  };
  for (const Case& c : cases) {
    Device(c.Type, c.Version);
    // Starting from 0x10, the first request flips the bit to 1, which is the starting bit given to
    // Reads.
    state.FcbState = 0x10;
    EXPECT_EQ(RunStep(3, [&] { ft12::PollMeasuredValue(link, panel); }), c.Frames) << c.Type << int(c.Version);
    EXPECT_EQ(state.PollStep, 4);
    EXPECT_EQ(state.PollIndex, 0);
  }
}

TEST_F(Ft12Poll, ThreePhaseAmmeterShowsItsPhasesAndTheRepeatedLastOne) {
  Device('a', 0);
  RunStep(3, [&] { ft12::PollMeasuredValue(link, panel); });
  EXPECT_EQ(panel.Shown, (std::vector<std::string>{"Ia=2.25", "Ib=3.25", "Ic=4.25", "Ic=4.25"}));
}

TEST_F(Ft12Poll, ParameterObjectsPerTypeAndVersion) {
  struct Case {
    uint8_t Type;
    uint8_t Version;
    std::vector<std::string> Frames;
  };
  // Each list starts with the measured objects of the type, goes on with its limit and ratio
  // objects and ends with 121 and 201. Unlike in the step before, 'a' and 'b' read their last
  // phase once. Object 16 is left out for version 0 of 'K', 'P' and 'T'.
  const Case cases[] = {
      {'A', 0, Reads("Par", {2, 53, 54, 71, 121, 201}, 1)},
      {'B', 1, Reads("Par", {5, 55, 56, 72, 121, 201}, 1)},
      {'C', 1, Reads("Par", {1, 51, 52, 121, 201}, 1)},
      {'K', 1, Reads("Par", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 57, 58, 59, 60, 71, 72, 121, 201}, 1)},
      {'K', 0, Reads("Par", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 57, 58, 59, 60, 71, 72, 121, 201}, 1)},
      {'P', 1, Reads("Par", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 57, 58, 71, 72, 121, 201}, 1)},
      {'P', 0, Reads("Par", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 57, 58, 71, 72, 121, 201}, 1)},
      {'T', 1, Reads("Par", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 59, 60, 71, 72, 121, 201}, 1)},
      {'T', 0, Reads("Par", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 59, 60, 71, 72, 121, 201}, 1)},
      {'a', 0, Reads("Par", {2, 3, 4, 53, 54, 71, 121, 201}, 1)},
      {'b', 0, Reads("Par", {5, 6, 7, 55, 56, 72, 121, 201}, 1)},
  };
  for (const Case& c : cases) {
    Device(c.Type, c.Version);
    state.FcbState = 0x10;
    EXPECT_EQ(RunStep(4, [&] { ft12::PollParameter(link, panel); }), c.Frames) << c.Type << int(c.Version);
    EXPECT_EQ(state.PollStep, 5);
    EXPECT_EQ(state.PollIndex, 0);
  }
}

TEST_F(Ft12Poll, WattVarmeterOfVersionZeroNeverShowsThePowerFactor) {
  for (uint8_t version : {0, 1}) {
    // The instrument sends 15 class 2 values for both versions, so for version 0 the program
    // itself must drop the fifteenth.
    Device('K', version, 15);
    panel.Shown.clear();
    // The class 2 step gives up early when this flag is down.
    state.ExchangeRunning = true;
    RunStep(1, [&] { ft12::PollClass2Data(link, panel); });
    RunStep(3, [&] { ft12::PollMeasuredValue(link, panel); });
    RunStep(4, [&] { ft12::PollParameter(link, panel); });
    const auto k =
        std::count_if(panel.Shown.begin(), panel.Shown.end(), [](const std::string& s) { return s.starts_with("K="); });
    EXPECT_EQ(k, version == 0 ? 0 : 4) << "two class 2 frames, step 3 and step 4";
    // Version 0 shows 28 + 14 + 22 = 64 values and version 1 shows 30 + 15 + 23 = 68. The
    // difference is the four power factors, so no other value was lost.
    EXPECT_EQ(panel.Shown.size(), version == 0 ? 2 * 14 + 14 + 22u : 2 * 15 + 15 + 23u);
  }
}

// Every reply that begins as a data frame counts, as before, so the class 2 requests sent
// stay the same; its values are shown only when it is sound class 2 data.
TEST_F(Ft12Poll, Class2StepCountsEveryDataFrameAndShowsOnlySoundOnes) {
  Bytes badChecksum = Class2Data(3);
  badChecksum[badChecksum.size() - 2] ^= 0x01;
  struct Case {
    const char* Name;
    std::vector<Bytes> Answers;
    std::vector<std::string> Frames;
    std::vector<std::string> Shown;
  };
  // The step asks until two data frames have come and then sends one more request with the bit at
  // 1. In the first case the acknowledgement and the silence do not count, while the clock reply
  // does, although it shows nothing. That makes five requests.
  const Case cases[] = {
      // Silence leaves the data frame in RxBuffer; the clock's confirmation comes late.
      {"acknowledgement, data, silence, the late clock",
       {{0xE5}, Class2Data(3), {}, ClockReply, {0xE5}},
       {"C2 0", "C2 1", "C2 0", "C2 1", "C2 1"},
       {"Ia=100", "Ib=101", "Ic=102"}},
      {"a wrong checksum, then a frame that holds two of its three values",
       {badChecksum, Class2Data(3, 30), {0xE5}},
       {"C2 0", "C2 1", "C2 1"},
       {"Ia=100", "Ib=101"}},
  };
  for (const Case& c : cases) {
    Device('a', 0);
    size_t next = 0;
    // Once the answers are used up the instrument stays silent, so surplus requests would appear
    // in the frame list and fail the comparison.
    instrument.Respond = [&](const Bytes&) { return next < c.Answers.size() ? c.Answers[next++] : Bytes{}; };
    panel.Shown.clear();
    state.FcbState = 0x30;
    state.ExchangeRunning = true;
    EXPECT_EQ(RunStep(1, [&] { ft12::PollClass2Data(link, panel); }), c.Frames) << c.Name;
    EXPECT_EQ(panel.Shown, c.Shown) << c.Name;
    EXPECT_EQ(state.PollStep, 2);
  }
}

TEST_F(Ft12Poll, Class2StepReturnsAtOnceWhenTheExchangeStops) {
  instrument.Respond = [](const Bytes&) { return Bytes{0xE5}; };
  // With nothing but acknowledgements the step would go on asking, so this event is what ends it.
  // PollStep must stay at 1, because the step was broken off and not completed.
  backend.PostAt(100000, [&] { state.ExchangeRunning = false; });
  state.ExchangeRunning = true;
  state.PollStep = 1;
  ft12::PollClass2Data(link, panel);
  EXPECT_EQ(state.PollStep, 1);
  EXPECT_GT(instrument.Frames.size(), 3u) << "an acknowledgement is asked again without limit";
}

TEST_F(Ft12Poll, ParameterValuesOnlyFromBytesTheReplyBrought) {
  Device('A', 1);
  struct Case {
    const char* Name;
    uint16_t Object;
    Bytes Reply;
    std::vector<std::string> Shown;
  };
  const auto cut = [](Bytes b, size_t n) {
    b.resize(n);
    return b;
  };
  const auto changed = [](Bytes b, size_t at, uint8_t value) {
    b[at] = value;
    return b;
  };
  const Case cases[] = {
      {"single", 53, ParameterAnswer(53), {"Imin=53.25"}},
      {"cut after the first value byte", 53, cut(ParameterAnswer(53), 13), {}},
      {"cut before its checksum", 53, cut(ParameterAnswer(53), 16), {}},
      {"wrong checksum", 53, changed(ParameterAnswer(53), 16, 0x00), {}},
      {"wrong end byte", 53, changed(ParameterAnswer(53), 17, 0x00), {}},
      {"a sound frame too short for a single", 53, Sealed(Variable(15, 160, 43, 53)), {}},
      {"late answer to another object", 53, ParameterAnswer(54), {}},
      {"status", 121, ParameterAnswer(121), {"status=165"}},
      {"status cut short", 121, cut(ParameterAnswer(121), 15), {}},
      {"user text cut short", 201, cut(ParameterAnswer(201), 44), {}},
      {"user text", 201, ParameterAnswer(201), {"text=" + std::string(32, 'x')}},
  };
  for (const Case& c : cases) {
    // Fill RxBuffer with a whole good reply first, so that a short reply finds old bytes.
    state.RxBuffer.fill(0);
    const Bytes old = ParameterAnswer(c.Object);
    std::copy(old.begin(), old.end(), state.RxBuffer.begin());
    panel.Shown.clear();
    instrument.Respond = [&](const Bytes&) { return c.Reply; };
    // This repeats the parameter list of type 'A' to turn an object into its PollIndex, 53 into 1
    // for example. It must match the order the step uses, or another object would be requested.
    const uint16_t list[] = {2, 53, 54, 71, 121, 201};
    state.PollStep = 4;
    state.PollIndex = int32_t(std::find(std::begin(list), std::end(list), c.Object) - std::begin(list));
    ft12::PollParameter(link, panel);
    EXPECT_EQ(panel.Shown, c.Shown) << c.Name;
  }
}

// A poll pass counts as answered only when every reply of it was one sound frame, so a reply
// that brought bytes but is cut or spoilt counts against it, as no reply does.
TEST_F(Ft12Poll, RepliesThatAreNotOneSoundFrameCountAsUnsound) {
  const Bytes sound = ParameterAnswer(53);
  Bytes spoilt = sound;
  spoilt[16] ^= 0x01;
  const struct {
    const char* Name;
    Bytes Reply;
    uint32_t Unsound;
  } cases[] = {
      {"sound variable frame", sound, 0},
      {"E5", {0xE5}, 0},
      {"nothing", {}, 1},
      {"wrong checksum", spoilt, 1},
      {"cut", Bytes(sound.begin(), sound.end() - 3), 1},
  };
  for (const auto& c : cases) {
    instrument.Respond = [&](const Bytes&) { return c.Reply; };
    // The counter keeps growing over the cases, so the difference is what is tested.
    const uint32_t before = state.UnsoundReplies;
    // The frame is built anew for each round trip. A parameter answer to this class 2 request
    // still counts as sound, because the counter judges the form of a reply and not whether it
    // fits the request.
    state.TxLength = ft12::FixedFrame(state.TxBuffer, ft12::Class2Request, DeviceAddress);
    ft12::Ft12RoundTrip(link);
    EXPECT_EQ(state.UnsoundReplies - before, c.Unsound) << c.Name;
  }
}

TEST_F(Ft12Poll, ClockStepSendsTheProgramsTimeAndShowsOnlyAFreshClock) {
  struct Case {
    const char* Name;
    Bytes Reply;
    bool Shown;
  };
  const Case cases[] = {
      {"clock reply", ClockReply, true},
      {"acknowledgement", {0xE5}, false},
      {"no reply", {}, false},
      {"cut before the year", Bytes(ClockReply.begin(), ClockReply.begin() + 18), false},
      {"class 2 data in its place", Class2Data(1), false},
  };
  for (const Case& c : cases) {
    // A complete clock reply already lies in the buffer, so a step that read it without a fresh
    // answer would show "clock=9:5" and fail the cases that expect nothing.
    std::copy(ClockReply.begin(), ClockReply.end(), state.RxBuffer.begin());
    panel.Shown.clear();
    instrument.Respond = [&](const Bytes& f) { return IsFixed(f) ? c.Reply : Bytes{0xE5}; };
    // The time is read before the step runs, so the frame is compared with the time at which the
    // step began.
    const auto sent = ft12::EncodeTime(clock.Local());
    // The count state is not set in this test, which is why the two frames are described without a
    // 0 or 1.
    EXPECT_EQ(RunStep(5, [&] { ft12::PollClock(link, panel); }), (std::vector<std::string>{"Sync", "C1"})) << c.Name;
    EXPECT_EQ(Bytes(instrument.Frames[0].begin() + 12, instrument.Frames[0].begin() + 19),
              Bytes(sent.begin(), sent.end()));
    EXPECT_EQ(panel.Shown, c.Shown ? std::vector<std::string>{"clock=9:5"} : std::vector<std::string>{}) << c.Name;
    EXPECT_EQ(state.PollStep, 0);
  }
}

TEST_F(Ft12Poll, ClockStepThatMaySetNothingOnlyReadsTheClock) {
  state.PollSetsDeviceClock = false;
  instrument.Respond = [&](const Bytes& f) { return IsFixed(f) ? ClockReply : Bytes{0xE5}; };
  EXPECT_EQ(RunStep(5, [&] { ft12::PollClock(link, panel); }), (std::vector<std::string>{"C1"}));
  EXPECT_EQ(panel.Shown, std::vector<std::string>{"clock=9:5"});
  EXPECT_EQ(state.PollStep, 0);
}

TEST_F(Ft12Poll, StopDuringParameterStepEndsAfterTheCurrentCall) {
  Device('K', 1, 15);
  RunCycleUntil([](const Bytes& f) { return IsParameterRead(f) && Object(f) == 57; });
  const std::vector<std::string> frames = Described();
  EXPECT_EQ(frames.back(), "Par 57 0") << "nothing is sent after the stopped call";
  EXPECT_EQ(panel.Shown.back(), "Pmin=57.25") << "the stopped call still shows its reply";
  EXPECT_EQ(state.PollStep, 4);
  // Objects 2 to 16 take the indexes 0 to 14 and 57 has 15. The stopped call still advances to 16,
  // leaving the position at the next object.
  EXPECT_EQ(state.PollIndex, 16);
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(state.DeviceFound);
  EXPECT_EQ(window.PortsClosed, 1);
}

TEST_F(Ft12Poll, UnknownStepStartsTheRingAgain) {
  // No step has the number 9. The cycle must fall back to the beginning, where the link reset is
  // the first frame.
  state.PollStep = 9;
  state.PollIndex = 3;
  RunCycleUntil([](const Bytes&) { return true; });
  EXPECT_EQ(Described().front(), "Reset");
}

}  // namespace
