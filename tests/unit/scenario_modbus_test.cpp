// The Modbus poll end to end: the whole program headless on the virtual clock against the
// simulated instruments, from Start through a pass to Stop, and the faults of the line as
// the program meets them.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "modbus/ModbusCrc.h"
#include "support/SimProgram.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Main = shell::TFormMain;

bool IsRead(const Bytes& f, uint16_t start) { return f.size() == 8 && f[1] == 0x04 && (f[2] << 8 | f[3]) == start; }

// "04 11 33": function, start register and count of a register read; "14 201": the object
// an object read asks for.
std::string Describe(const Bytes& f) {
  if (f.size() == 8 && f[1] == 0x04)
    return "04 " + std::to_string(f[2] << 8 | f[3]) + " " + std::to_string(f[4] << 8 | f[5]);
  if (f.size() == 12 && f[1] == 0x14) return "14 " + std::to_string(f[7] | f[8] << 8);
  return "?";
}

std::vector<std::string> Described(const platform::SimulatedLine& line) {
  std::vector<std::string> out;
  for (const auto& w : line.Writes()) out.push_back(Describe(w.Bytes));
  return out;
}

struct ModbusCase {
  char Type;
  uint8_t Version;
  const char* Model;
  std::vector<uint16_t> Repeats;  // start registers of the main quantities read once more
  size_t PassRequests;
};

void PrintTo(const ModbusCase& c, std::ostream* os) { *os << c.Type << " version " << int(c.Version); }

// The identification and one pass: measurements with status, ratios, setpoints, the
// status alone, the repeated reads, the user text.
std::vector<std::string> OnePass(const ModbusCase& c) {
  std::vector<std::string> requests{"04 10 1", "04 11 33", "04 100 4", "04 110 20", "04 11 1"};
  for (const uint16_t start : c.Repeats) requests.push_back("04 " + std::to_string(start) + " 2");
  requests.push_back("14 201");
  return requests;
}

class ModbusScenario : public testing_support::SimProgram {};

class ModbusScenarioPass : public ModbusScenario, public testing::WithParamInterface<ModbusCase> {};

TEST_P(ModbusScenarioPass, OnePassShowsTheInstrumentAndSendsItsRequestsInOrder) {
  const ModbusCase& c = GetParam();
  sim::Instrument& in = AddInstrument(c.Type, c.Version, sim::Protocol::Modbus);
  RunPasses(1);

  EXPECT_EQ(form.Label1.Caption(), c.Model);
  ExpectPanel(in);
  for (ui::Control* clock : std::initializer_list<ui::Control*>{&form.LabelTime, &form.EditDate, &form.EditTime})
    EXPECT_FALSE(clock->Visible()) << clock->Name();
  EXPECT_EQ(form.EditDate.Text(), "");

  EXPECT_EQ(Described(com2), OnePass(c));
  EXPECT_EQ(com2.Writes().size(), 1 + c.PassRequests);
  for (const Bytes& f : Frames(com2)) {
    EXPECT_EQ(f[0], Address) << Describe(f);
    EXPECT_TRUE(modbus::ModbusCheckCrc(f.data(), int(f.size()))) << Describe(f);
  }
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(state.DeviceFound);
  EXPECT_TRUE(form.SpeedButtonStop.Down());
}

INSTANTIATE_TEST_SUITE_P(Types, ModbusScenarioPass,
                         testing::Values(ModbusCase{'A', 3, "Амперметр MV91, версия 3", {14}, 6},
                                         ModbusCase{'B', 1, "Вольтметр MV92, версия 1", {20}, 6},
                                         ModbusCase{'C', 2, "Частотомер MV93, версия 2", {12}, 6},
                                         ModbusCase{'K', 1, "Ватт-варметр MV94, версия 1", {32, 40}, 7},
                                         ModbusCase{'P', 1, "Ваттметр MV95, версия 1", {32}, 6},
                                         ModbusCase{'T', 4, "Варметр MV96, версия 4", {40}, 6},
                                         ModbusCase{'a', 1, "Амперметр MV91-3, версия 1", {14, 16, 18}, 8},
                                         ModbusCase{'b', 2, "Вольтметр MV92-3, версия 2", {20, 22, 24}, 8}),
                         [](const auto& info) {
                           return std::string(1, info.param.Type) + (std::islower(info.param.Type) ? "3" : "");
                         });

TEST_F(ModbusScenario, UserTextIsAwaitedTwoHundredMillisecondsAfterItsRequest) {
  AddInstrument('b', 1, sim::Protocol::Modbus);
  RunPasses(2);
  const auto& writes = com2.Writes();
  ASSERT_EQ(writes.size(), 1 + 2 * 8u);
  ASSERT_EQ(Describe(writes[8].Bytes), "14 201");
  // 12 bytes at 19200 baud pause 10 ms; then 200 ms; then the reply, long complete, is
  // seen at the first 9 ms tick and confirmed at the second; the next pass follows at once.
  EXPECT_EQ(writes[9].AtUs - writes[8].AtUs, (10 + 200 + 9 + 9) * 1000);
}

TEST_F(ModbusScenario, StopWhileStepOneIsAwaitedStillSendsTheRestOfThePass) {
  sim::Instrument& in = AddInstrument('K', 1, sim::Protocol::Modbus);
  std::string statusAtStop = "unset";
  backend.When([this] { return com2.Writes().size() == 2; },
               [this, &statusAtStop] {
                 statusAtStop = form.EditStatus.Text();
                 backend.Click(form.SpeedButtonStop);
               });
  PressStart();
  EXPECT_EQ(statusAtStop, "") << "Stop came before the reply to step 1";
  EXPECT_EQ(Described(com2), OnePass({'K', 1, "", {32, 40}, 7}));
  ExpectPanel(in);
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(state.DeviceFound);
  EXPECT_TRUE(form.SpeedButtonStop.Down());
}

// Passes the instruments' replies on to the line, the register read whose byte count is
// ByteCount with one register less or one more: its byte count says so, its CRC is good.
class OneRegisterOff final : public sim::Transmitter {
 public:
  OneRegisterOff(platform::SimulatedLine& wire, uint8_t byteCount, int registers)
      : wire_(wire), byteCount_(byteCount), registers_(registers) {}
  int64_t Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) override {
    Bytes reply = bytes;
    if (reply.size() == byteCount_ + 5u && reply[1] == 0x04 && reply[2] == byteCount_) {
      reply.resize(reply.size() - 2);  // the CRC
      reply.resize(size_t(int(reply.size()) + 2 * registers_), 0x42);
      reply[2] = uint8_t(byteCount_ + 2 * registers_);
      reply.resize(reply.size() + 2);
      modbus::ModbusAppendCrc(reply.data(), int(reply.size()));
    }
    return wire_.Transmit(reply, startUs);
  }

 private:
  platform::SimulatedLine& wire_;
  uint8_t byteCount_;
  int registers_;
};

// A reply to steps 1 to 3 that fails its test changes none of that step's boxes.
struct RefusedCase {
  const char* Name;
  std::optional<uint8_t> ExceptionCode;  // every request after the identification refused
  uint8_t ByteCount;                     // else: the read of this byte count comes one register off
  int Registers;                         // -1 or +1
  std::vector<ui::Edit Main::*> Unchanged;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.Name; }

class ModbusScenarioRefused : public ModbusScenario, public testing::WithParamInterface<RefusedCase> {};

TEST_P(ModbusScenarioRefused, ChangesNoneOfTheStepsBoxes) {
  const RefusedCase& c = GetParam();
  sim::Instrument& in = AddInstrument('K', 1, sim::Protocol::Modbus);
  OneRegisterOff transmitter(com2, c.ByteCount, c.Registers);
  if (c.ByteCount != 0) line.SetTransmitter(&transmitter);
  onExchange = [&in, code = c.ExceptionCode](const sim::Exchange&) { in.Faults.ExceptionCode = code; };
  RunPasses(1);
  std::set<ui::Edit*> unchanged;
  for (auto box : c.Unchanged) unchanged.insert(&(form.*box));
  ExpectPanel(in, unchanged);
}

const std::vector<ui::Edit Main::*> Measurements{&Main::EditUa, &Main::EditUb, &Main::EditUc, &Main::EditIa,
                                                 &Main::EditIb, &Main::EditIc, &Main::EditPa, &Main::EditPb,
                                                 &Main::EditPc, &Main::EditP,  &Main::EditQa, &Main::EditQb,
                                                 &Main::EditQc, &Main::EditQ,  &Main::EditK,  &Main::EditStatus};
const std::vector<ui::Edit Main::*> Ratios{&Main::EditKt, &Main::EditKn};
const std::vector<ui::Edit Main::*> Setpoints{&Main::EditMin1, &Main::EditMax1, &Main::EditMin2, &Main::EditMax2};

std::vector<ui::Edit Main::*> EveryBox() {
  std::vector<ui::Edit Main::*> all = Measurements;
  all.insert(all.end(), Ratios.begin(), Ratios.end());
  all.insert(all.end(), Setpoints.begin(), Setpoints.end());
  all.push_back(&Main::EditUserText);
  return all;
}

INSTANTIATE_TEST_SUITE_P(Faults, ModbusScenarioRefused,
                         testing::Values(RefusedCase{"ExceptionReplies", 0x02, 0, 0, EveryBox()},
                                         RefusedCase{"MeasurementsByteCount64", std::nullopt, 66, -1, Measurements},
                                         RefusedCase{"MeasurementsByteCount68", std::nullopt, 66, +1, Measurements},
                                         RefusedCase{"RatiosByteCount10", std::nullopt, 8, +1, Ratios},
                                         RefusedCase{"SetpointsByteCount38", std::nullopt, 40, -1, Setpoints}),
                         [](const auto& info) { return std::string(info.param.Name); });

// What the identification gets must not be taken for an instrument.
struct StartFault {
  const char* Name;
  sim::FaultSwitches Faults;
};

void PrintTo(const StartFault& c, std::ostream* os) { *os << c.Name; }

class ModbusScenarioNotFound : public ModbusScenario, public testing::WithParamInterface<StartFault> {};

TEST_P(ModbusScenarioNotFound, EndsInTheNotFoundMessageAfterTheSearch) {
  AddInstrument('P', 1, sim::Protocol::Modbus).Faults = GetParam().Faults;
  LeaveSearchWithStop();
  PressStart();
  ExpectNotFound();
  EXPECT_EQ(Described(com2), std::vector<std::string>{"04 10 1"});
}

INSTANTIATE_TEST_SUITE_P(Faults, ModbusScenarioNotFound,
                         testing::Values(StartFault{"NoAnswer", {.NoAnswer = true}},
                                         StartFault{"StrayByteAfterAGoodReply", {.StrayBytes = {0x55}}},
                                         StartFault{"ExceptionReply", {.ExceptionCode = 0x02}},
                                         StartFault{"ReplyCutByAPause", {.CutPauseUs = 30000}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The setpoints reply cut in two: joined when the pause is shorter than the 9 ms reply
// timer at 19200 baud, lost when it is longer.
struct CutCase {
  int64_t PauseUs;
  bool Shown;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.PauseUs << " us"; }

class ModbusScenarioCut : public ModbusScenario, public testing::WithParamInterface<CutCase> {};

TEST_P(ModbusScenarioCut, ReplyCutByAPauseLongerThanATimerPeriodIsNotShown) {
  sim::Instrument& in = AddInstrument('A', 1, sim::Protocol::Modbus);
  onExchange = [&in, pauseUs = GetParam().PauseUs](const sim::Exchange& e) {
    if (IsRead(e.Request, 100)) in.Faults.CutPauseUs = pauseUs;
    if (IsRead(e.Request, 110)) in.Faults.CutPauseUs.reset();
  };
  RunPasses(1);
  if (GetParam().Shown)
    ExpectPanel(in);
  else
    ExpectPanel(in, {&form.EditMin1, &form.EditMax1});
}

INSTANTIATE_TEST_SUITE_P(Pauses, ModbusScenarioCut, testing::Values(CutCase{5000, true}, CutCase{30000, false}),
                         [](const auto& info) { return std::to_string(info.param.PauseUs) + "us"; });

}  // namespace
