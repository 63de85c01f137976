// The FT1.2 poll end to end: the whole program headless on the virtual clock against the
// simulated instruments, from Start through whole passes to Stop, and the faults of the
// line as the program meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "dialogs/UnitCuts.h"
#include "support/SimProgram.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool IsFixed(const Bytes& f) { return f[0] == 0x10; }
uint16_t ObjectOf(const Bytes& f) { return uint16_t(f[10] | f[11] << 8); }
bool IsParameterRead(const Bytes& f, uint16_t object) {
  return !IsFixed(f) && f.size() > 11 && f[6] == 160 && ObjectOf(f) == object;
}

// "7B C2": the control field in hex and what the frame asks; objects by number.
std::string Describe(const Bytes& f) {
  const uint8_t control = IsFixed(f) ? f[1] : f[4];
  std::string what;
  if (IsFixed(f)) {
    switch (control & 0x0F) {
      case 0:
        what = "Reset";
        break;
      case 9:
        what = "Status";
        break;
      case 10:
        what = "C1";
        break;
      case 11:
        what = "C2";
        break;
      default:
        what = "?";
    }
  } else {
    switch (f[6]) {
      case 100:
        what = "GI";
        break;
      case 102:
        what = "Read " + std::to_string(ObjectOf(f));
        break;
      case 103:
        what = "Sync";
        break;
      case 160:
        what = "Par " + std::to_string(ObjectOf(f));
        break;
      default:
        what = "?";
    }
  }
  char text[8];
  std::snprintf(text, sizeof text, "%02X ", control);
  return text + what;
}

struct Ft12Case {
  char Type;
  uint8_t Version;
  const char* Model;
  std::vector<uint16_t> Step3;  // objects read by ObjectRead, in order
  std::vector<uint16_t> Step4;  // objects read by ParameterRead, in order
};

void PrintTo(const Ft12Case& c, std::ostream* os) { *os << c.Type << " version " << int(c.Version); }

// The identification and one whole pass against an instrument that answers everything.
std::vector<std::string> OnePass(const Ft12Case& c) {
  // Step 0 without frame count, then FCB 1; step 1's two data frames and the repeated FCB;
  // the interrogation and three class 2 requests.
  std::vector<std::string> frames{"43 Par 122", "40 Reset", "49 Status", "7A C1", "5B C2", "7B C2",
                                  "7B C2",      "53 GI",    "7B C2",     "5B C2", "7B C2"};
  bool fcb = false;
  const auto counted = [&](uint8_t function, const std::string& what) {
    char control[4];
    std::snprintf(control, sizeof control, "%02X", 0x50 | (fcb ? 0x20 : 0) | function);
    frames.push_back(control + (" " + what));
    fcb = !fcb;
  };
  for (const uint16_t o : c.Step3) counted(3, "Read " + std::to_string(o));
  for (const uint16_t o : c.Step4) counted(3, "Par " + std::to_string(o));
  counted(3, "Sync");
  counted(10, "C1");
  return frames;
}

std::vector<std::string> Described(const platform::SimulatedLine& line) {
  std::vector<std::string> out;
  for (const auto& w : line.Writes()) out.push_back(Describe(w.Bytes));
  return out;
}

std::vector<uint16_t> Objects(uint16_t first, uint16_t last, std::vector<uint16_t> then = {}) {
  std::vector<uint16_t> all;
  for (uint16_t o = first; o <= last; ++o) all.push_back(o);
  all.insert(all.end(), then.begin(), then.end());
  return all;
}

const Ft12Case WattVarmeter{'K', 1, "Ватт-варметр MV94, версия 1", Objects(2, 16),
                            Objects(2, 16, {57, 58, 59, 60, 71, 72, 121, 201})};

class Ft12Scenario : public testing_support::SimProgram {};

class Ft12ScenarioPass : public Ft12Scenario, public testing::WithParamInterface<Ft12Case> {};

TEST_P(Ft12ScenarioPass, OnePassShowsTheInstrumentAndSendsItsFramesInOrder) {
  const Ft12Case& c = GetParam();
  sim::Instrument& in = AddInstrument(c.Type, c.Version, sim::Protocol::Ft12);
  in.Clock.Set({2020, 1, 2, 3, 4, 5, 6}, clock.NowUs());  // until the pass sets it from the PC
  RunPasses(1);

  EXPECT_EQ(form.Label1.Caption(), c.Model);
  ExpectPanel(in);
  EXPECT_TRUE(form.LabelTime.Visible());
  EXPECT_TRUE(form.EditDate.Visible());
  EXPECT_TRUE(form.EditTime.Visible());
  ASSERT_FALSE(exchanges.empty());
  const auto [date, time] = ClockTexts(in, exchanges.back().AtUs);
  EXPECT_EQ(form.EditDate.Text(), date);
  EXPECT_EQ(form.EditTime.Text(), time);
  EXPECT_EQ(date, "4.7.2017") << "the pass set the instrument's clock from the PC";

  EXPECT_EQ(Described(com2), OnePass(c));
  for (const Bytes& f : Frames(com2)) EXPECT_EQ(f[IsFixed(f) ? 2 : 5], Address) << Describe(f);
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(state.DeviceFound);
  EXPECT_TRUE(form.SpeedButtonStop.Down());
}

INSTANTIATE_TEST_SUITE_P(
    Types, Ft12ScenarioPass,
    testing::Values(
        Ft12Case{'A', 3, "Амперметр MV91, версия 3", {2}, {2, 53, 54, 71, 121, 201}},
        Ft12Case{'B', 1, "Вольтметр MV92, версия 1", {5}, {5, 55, 56, 72, 121, 201}},
        Ft12Case{'C', 2, "Частотомер MV93, версия 2", {1}, {1, 51, 52, 121, 201}},
        Ft12Case{'K', 0, "Ватт-варметр MV94, версия 0", Objects(2, 15),
                 Objects(2, 15, {57, 58, 59, 60, 71, 72, 121, 201})},
        WattVarmeter,
        Ft12Case{'P', 1, "Ваттметр MV95, версия 1", Objects(2, 16), Objects(2, 16, {57, 58, 71, 72, 121, 201})},
        Ft12Case{'T', 0, "Варметр MV96, версия 0", Objects(2, 15), Objects(2, 15, {59, 60, 71, 72, 121, 201})},
        Ft12Case{'a', 1, "Амперметр MV91-3, версия 1", {2, 3, 4, 4}, {2, 3, 4, 53, 54, 71, 121, 201}},
        Ft12Case{'b', 2, "Вольтметр MV92-3, версия 2", {5, 6, 7, 7}, {5, 6, 7, 55, 56, 72, 121, 201}}),
    [](const auto& info) {
      return std::string(1, info.param.Type) + (std::islower(info.param.Type) ? "3" : "") + "v" +
             std::to_string(info.param.Version);
    });

TEST_F(Ft12Scenario, StopDuringTheParameterStepEndsAfterTheCallAndTheNextStartResetsTheLink) {
  sim::Instrument& in = AddInstrument('K', 1, sim::Protocol::Ft12);
  onExchange = [this](const sim::Exchange& e) {
    if (IsParameterRead(e.Request, 57)) backend.Click(form.SpeedButtonStop);
  };
  RunPasses(1);
  std::vector<std::string> upToStop = OnePass(WattVarmeter);
  const auto stopped =
      std::find_if(upToStop.begin(), upToStop.end(), [](const std::string& f) { return f.ends_with(" Par 57"); });
  upToStop.erase(stopped + 1, upToStop.end());
  EXPECT_EQ(Described(com2), upToStop) << "nothing goes out after the call Stop came in";
  EXPECT_TRUE(form.EditMin1.Text().starts_with("Pmin = ")) << "the stopped call still shows its reply";
  EXPECT_EQ(form.EditMax1.Text(), "");
  EXPECT_EQ(form.EditDate.Text(), "");
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(state.DeviceFound);
  EXPECT_TRUE(form.SpeedButtonStop.Down());

  onExchange = nullptr;
  com2.ClearWrites();
  RunPasses(1);
  EXPECT_EQ(Described(com2), OnePass(WattVarmeter));
  ExpectPanel(in);
}

TEST_F(Ft12Scenario, InstrumentWhoseRepliesHaveAWrongChecksumIsNotFound) {
  AddInstrument('K', 1, sim::Protocol::Ft12).Faults.BadChecksum = true;
  LeaveSearchWithStop();
  PressStart();
  ExpectNotFound();
}

TEST_F(Ft12Scenario, RepliesWithAWrongChecksumAfterTheIdentificationAreShownNowhere) {
  sim::Instrument& in = AddInstrument('K', 1, sim::Protocol::Ft12);
  // Told after each reply has gone: every reply after the identification's is spoilt.
  onExchange = [&in](const sim::Exchange&) { in.Faults.BadChecksum = true; };
  RunPasses(1);
  EXPECT_EQ(form.Label1.Caption(), "Ватт-варметр MV94, версия 1");
  std::set<ui::Edit*> all{&form.EditStatus, &form.EditUserText};
  for (const testing_support::BoxSpec& spec : testing_support::BoxesOf('K', 1)) all.insert(&(form.*spec.Box));
  ExpectPanel(in, all);
  EXPECT_EQ(form.EditDate.Text(), "");
  EXPECT_EQ(form.EditTime.Text(), "");
  EXPECT_EQ(Described(com2), OnePass(WattVarmeter)) << "the frames sent are those of a good pass";
}

// A poll stopped after its user text read leaves the instrument's frame count bit where
// the snapshot command (a broadcast, which it does not count) and the read after it bring
// it back: the instrument repeats its user text reply to the read. That reply is no
// snapshot; the next read brings the snapshot.
TEST_F(Ft12Scenario, SnapshotReadAnsweredWithARepeatedReplyOfAnotherObjectShowsNothing) {
  sim::Instrument& in = AddInstrument('K', 1, sim::Protocol::Ft12);
  in.Stored.Number = 4321;
  onExchange = [this](const sim::Exchange& e) {
    if (IsParameterRead(e.Request, 201)) backend.Click(form.SpeedButtonStop);
  };
  RunPasses(1);
  onExchange = nullptr;
  backend.When([this] { return dynamic_cast<dialogs::TFormCuts*>(app.ModalForm()) != nullptr; },
               [this] {
                 auto& d = *dynamic_cast<dialogs::TFormCuts*>(app.ModalForm());
                 d.SpinEditNumCuts.SetValue(7);
                 app.Dispatch([&] { d.ButtonWriteCuts.Click(); });
                 app.Dispatch([&] { d.ButtonReadCuts.Click(); });
                 ASSERT_FALSE(exchanges.empty());
                 const Bytes& repeated = exchanges.back().Reply;
                 ASSERT_GT(repeated.size(), 11u);
                 EXPECT_EQ(ObjectOf(repeated), 201) << "the instrument repeated its user text reply";
                 EXPECT_EQ(d.SpinEditNumCuts.Value(), 7);
                 for (ui::Edit* box : d.ValueBoxes()) EXPECT_EQ(box->Text(), "") << box->Name();
                 app.Dispatch([&] { d.ButtonReadCuts.Click(); });
                 EXPECT_EQ(d.SpinEditNumCuts.Value(), 7) << "the snapshot the command took";
                 EXPECT_NE(d.EditIa.Text(), "");
                 d.Close();
               });
  backend.Click(form.ButtonCuts);
  app.ProcessMessages();
}

TEST_F(Ft12Scenario, InstrumentThatDoesNotAnswerEndsInTheNotFoundMessage) {
  AddInstrument('A', 1, sim::Protocol::Ft12).Faults.NoAnswer = true;
  LeaveSearchWithStop();
  PressStart();
  ExpectNotFound();
  EXPECT_EQ(Described(com2), std::vector<std::string>{"43 Par 122"});
}

// A Start stopped in step 0 leaves the identification reply at offsets 12 and 13 of
// RxBuffer: the later replies of that step are shorter. What the next identification gets
// must not be taken for that instrument again.
struct LeftoverCase {
  const char* Name;
  sim::FaultSwitches Faults;
  uint16_t RxCount;  // what the identification reply brought
};

void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.Name; }

class Ft12ScenarioLeftover : public Ft12Scenario, public testing::WithParamInterface<LeftoverCase> {};

TEST_P(Ft12ScenarioLeftover, BytesOfAnEarlierReplyAreNoInstrument) {
  sim::Instrument& in = AddInstrument('K', 1, sim::Protocol::Ft12);
  backend.When([this] { return com2.Writes().size() == 2; }, [this] { backend.Click(form.SpeedButtonStop); });
  PressStart();
  ASSERT_EQ(form.Label1.Caption(), "Ватт-варметр MV94, версия 1");
  ASSERT_EQ(state.RxBuffer[13], 'K');

  in.Faults = GetParam().Faults;
  LeaveSearchWithStop();
  PressStart();
  ExpectNotFound();
  EXPECT_EQ(state.RxCount, GetParam().RxCount);
}

INSTANTIATE_TEST_SUITE_P(Faults, Ft12ScenarioLeftover,
                         testing::Values(LeftoverCase{"StrayByteAlone", {.NoAnswer = true, .StrayBytes = {0xE5}}, 1},
                                         LeftoverCase{"ReplyCutBeforeTheTypeCode", {.CutPauseUs = 30000}, 8}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The reply with Imin cut in two: joined when the pause is shorter than the 9 ms reply
// timer at 19200 baud, lost when it is longer. The rest of it then comes in ahead of the
// reply with Imax, which no longer stands where a reply does and is not shown either.
struct CutCase {
  int64_t PauseUs;
  bool Shown;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.PauseUs << " us"; }

class Ft12ScenarioCut : public Ft12Scenario, public testing::WithParamInterface<CutCase> {};

TEST_P(Ft12ScenarioCut, ReplyCutByAPauseLongerThanATimerPeriodIsNotShown) {
  sim::Instrument& in = AddInstrument('A', 1, sim::Protocol::Ft12);
  onExchange = [&in, pauseUs = GetParam().PauseUs](const sim::Exchange& e) {
    if (IsParameterRead(e.Request, 2)) in.Faults.CutPauseUs = pauseUs;
    if (IsParameterRead(e.Request, 53)) in.Faults.CutPauseUs.reset();
  };
  RunPasses(1);
  // The instrument, half-duplex, does not hear the requests sent while the rest of its cut
  // reply goes out, so the boxes after the cut one stay empty too.
  if (GetParam().Shown)
    ExpectPanel(in);
  else
    ExpectPanel(in, {&form.EditMin1, &form.EditMax1, &form.EditKt});
}

INSTANTIATE_TEST_SUITE_P(Pauses, Ft12ScenarioCut, testing::Values(CutCase{5000, true}, CutCase{30000, false}),
                         [](const auto& info) { return std::to_string(info.param.PauseUs) + "us"; });

}  // namespace
