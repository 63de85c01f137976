// The sweep of mv90ctl discover over a simulated line on the virtual clock: the program's own
// identification frames and timing at each setting, the port opened once for each, and every
// instrument found at its own setting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ctl/discover/DiscoverSweep.h"
#include "shell/FormMain.h"
#include "sim/Line.h"
#include "support/ProgramFixture.h"
#include "tests/doubles/SimulatedLine.h"
#include "tests/doubles/VirtualClock.h"
#include "ui/Application.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

using app::FoundInstrument;
using app::LineSetting;
using Bytes = std::vector<uint8_t>;

// The sweep is driven through the real main form, whose port opener leads to a simulated wire with
// simulated instruments attached. Form, wire and instruments share one virtual clock, so elapsed
// times can be compared exactly. Run collects the reported instruments and the time taken, while
// the wire keeps each write with its line settings for checking afterwards. One test mixes good
// and faulty instruments over six settings; the other leaves the line empty and follows the
// progress reports.
constexpr app::Protocol Ft12 = app::Protocol::Ft12;
constexpr app::Protocol Modbus = app::Protocol::Modbus;

// COM2 of the port list, counting how often it is opened.
class CountingOpener final : public platform::PortOpener {
 public:
  explicit CountingOpener(platform::SimulatedLine& line) { lines_.Add("COM2", line); }
  std::unique_ptr<platform::SerialPort> Open(const std::string& name) override {
    // Counted before the attempt, so an open that fails counts too.
    ++Opens;
    return lines_.Open(name);
  }
  // The error must come from the same opener that made the attempt, or the form would see an
  // unrelated one.
  platform::OpenError LastError() const override { return lines_.LastError(); }
  int Opens = 0;

 private:
  platform::SimulatedPortOpener lines_;
};

class DiscoverSweep : public ::testing::Test {
 protected:
  DiscoverSweep() {
    app.SetMainForm(form);
    // Instruments added to the line later in a test are heard on the wire through this one
    // attachment.
    line.AttachTo(wire);
  }

  std::vector<FoundInstrument> Run(const std::vector<uint8_t>& addresses, const std::vector<LineSetting>& settings) {
    std::vector<FoundInstrument> found;
    const int64_t startUs = clock.NowUs();
    // The first callback, for progress, is left empty; the sweep must accept that. The second
    // fills the local list, which is complete once Sweep returns.
    app::Sweep(form, addresses, settings, {{}, [&found](const FoundInstrument& f) { found.push_back(f); }});
    elapsedUs = clock.NowUs() - startUs;
    return found;
  }
  // The line settings of the writes, a run of equal ones taken once.
  std::vector<platform::LineSettings> SettingsInTurn() const {
    // Only neighbouring equal settings are merged. A sweep that came back to an earlier setting
    // would show it twice, so the result also proves that settings are not interleaved.
    std::vector<platform::LineSettings> turns;
    for (const auto& w : wire.Writes())
      if (turns.empty() || !(turns.back() == w.Settings)) turns.push_back(w.Settings);
    return turns;
  }

  testing_support::ScratchDirectory scratch;
  // Members are built in this order and destroyed in reverse: the clock must precede the backend,
  // wire and line that take it, and the state and opener must precede the form.
  platform::VirtualClock clock{{2017, 7, 4, 9, 5, 3, 42}};
  ui::HeadlessBackend backend{clock};
  ui::Application app{clock, backend};
  platform::SimulatedLine wire{clock};
  CountingOpener opener{wire};
  serial::MainState state;
  shell::TFormMain form{app, {state, opener, [] { return platform::ChooseSpoolerPorts({"COM1:", "COM2:"}); }}};
  sim::Line line{clock};
  int64_t elapsedUs = 0;
};

TEST_F(DiscoverSweep, EveryInstrumentIsFoundAtItsOwnSettingAndFaultyRepliesAreNot) {
  line.Add({.Type = 'K', .Version = 1, .Address = 1, .LinkProtocol = sim::Protocol::Ft12, .Baud = 19200});
  line.Add({.Type = 'b', .Version = 3, .Address = 2, .LinkProtocol = sim::Protocol::Modbus, .Baud = 9600});
  line.Add({.Type = 'C', .Version = 0, .Address = 3, .LinkProtocol = sim::Protocol::Ft12, .Baud = 1200});
  line.Add({.Type = 'A', .Version = 2, .Address = 7, .LinkProtocol = sim::Protocol::Ft12, .Baud = 9600});
  // Addresses 4 and 5 do answer at a setting that is swept, one over each protocol, but with a bad
  // checksum, so they must be missing from the result.
  line.Add({.Type = 'P', .Version = 1, .Address = 4, .LinkProtocol = sim::Protocol::Modbus, .Baud = 19200})
      .Faults.BadChecksum = true;
  line.Add({.Type = 'T', .Version = 1, .Address = 5, .LinkProtocol = sim::Protocol::Ft12, .Baud = 9600})
      .Faults.BadChecksum = true;
  const std::vector<LineSetting> settings{{Ft12, 19200},  {Modbus, 19200}, {Ft12, 9600},
                                          {Modbus, 9600}, {Ft12, 1200},    {Modbus, 1200}};
  const auto found = Run({1, 2, 3, 4, 5, 7}, settings);

  // An assertion, because the loop below indexes the four expected entries by the size of the
  // found list.
  ASSERT_EQ(found.size(), 4u);
  const struct {
    uint8_t Address;
    LineSetting Setting;
    char Type;
    uint8_t Version;
  } expected[] = {
      {1, {Ft12, 19200}, 'K', 1}, {7, {Ft12, 9600}, 'A', 2}, {2, {Modbus, 9600}, 'b', 3}, {3, {Ft12, 1200}, 'C', 0}};
  // Instruments are reported as the sweep meets them, by setting first and not by address: 7 at
  // the third setting comes before 2 at the fourth.
  for (size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(found[i].Address, expected[i].Address);
    EXPECT_EQ(found[i].Setting, expected[i].Setting);
    EXPECT_EQ(found[i].Type, expected[i].Type);
    EXPECT_EQ(found[i].Version, expected[i].Version);
  }
  // Each setting opened once, in the order given, all its addresses probed there.
  EXPECT_EQ(opener.Opens, 6);
  EXPECT_EQ(SettingsInTurn(), (std::vector<platform::LineSettings>{{19200, 8, platform::Parity::Even, 1},
                                                                   {19200, 8, platform::Parity::None, 2},
                                                                   {9600, 8, platform::Parity::Even, 1},
                                                                   {9600, 8, platform::Parity::None, 2},
                                                                   {1200, 8, platform::Parity::Even, 1},
                                                                   {1200, 8, platform::Parity::None, 2}}));
  // 6 addresses × 6 settings. An address already found is still asked at the later settings, and a
  // bad reply is not asked for again.
  ASSERT_EQ(wire.Writes().size(), 36u);
  EXPECT_EQ(wire.Writes()[0].Bytes,
            (Bytes{0x68, 0x08, 0x08, 0x68, 0x43, 0x01, 0xA0, 0x01, 0x2B, 0x01, 0x7A, 0x00, 0x8B, 0x16}));
  // Six addresses were asked over FT1.2 first, so write 6 is the first one over Modbus, again to
  // address 1.
  EXPECT_EQ(wire.Writes()[6].Bytes, (Bytes{0x01, 0x04, 0x00, 0x0A, 0x00, 0x01, 0x11, 0xC8}));
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(state.DeviceFound) << "a sweep accepts no device for the window";
  // The sweep with no answer (6 addresses × (21 + 16 + 36 + 26 + 255 + 175) ms), and one
  // reply-timer period more for each reply that came whole within the first period (9 ms at
  // 19200, 13 ms at 9600: K, P, A, b and T), two for the 16-byte reply at 1200 (2 × 68 ms: C).
  EXPECT_EQ(elapsedUs, (6 * (21 + 16 + 36 + 26 + 255 + 175) + 9 + 9 + 13 + 13 + 13 + 2 * 68) * 1000);
}

TEST_F(DiscoverSweep, ASweepWithNoAnswerLastsExactlyItsBound) {
  // No instrument is added in this test, so each request runs to its timeout: 13 + 13 ms for
  // Modbus at 9600 and 2 + 6 ms for FT1.2 at 115200.
  const std::vector<LineSetting> settings{{Modbus, 9600}, {Ft12, 115200}};
  std::vector<app::SweepPosition> seen;
  const int64_t startUs = clock.NowUs();
  app::Sweep(form, {0, 1, 255}, settings,
             {[&seen](const app::SweepPosition& at) { seen.push_back(at); }, [](const FoundInstrument&) {}});
  EXPECT_EQ(clock.NowUs() - startUs, 3 * (26 + 8) * 1000);
  // The estimate shown to the user and the time really spent must agree to the millisecond: 3 × 34
  // = 102.
  EXPECT_EQ(app::SilentSweepMs(settings, 3), 3 * (26 + 8));
  ASSERT_EQ(seen.size(), 6u);
  // Progress is reported before each request, so the first report still has the whole 102 ms
  // ahead; after three Modbus requests 102 - 78 = 24 remain.
  EXPECT_EQ(seen[0].LeftMs, 102);
  EXPECT_EQ(seen[3].LeftMs, 24) << "the three FT1.2 requests at 115200 are left";
  EXPECT_EQ(seen[3].Setting, (LineSetting{Ft12, 115200}));
  EXPECT_EQ(seen[5].Address, 255);
  // Sent counts the requests already finished, so it stands at 5 while the sixth is about to go
  // out.
  EXPECT_EQ(seen[5].Sent, 5u);
  EXPECT_EQ(seen[5].Total, 6u);
  EXPECT_EQ(opener.Opens, 2);
  EXPECT_EQ(wire.Writes()[0].Bytes, (Bytes{0x00, 0x04, 0x00, 0x0A, 0x00, 0x01, 0x10, 0x19}));
}

}  // namespace
