// The whole program headless with the real simulator on COM2, the port selected at start:
// instruments with fixed values, Start run for a number of poll passes, and what the
// main window must then show for a device type.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ProgramFixture.h"
#include "dialogs/ProgramDialogs.h"
#include "dialogs/UnitFindApparat.h"
#include "platform/DecimalSeparator.h"
#include "platform/NumberFormat.h"
#include "sim/Line.h"

namespace testing_support {

// Where a box's value lives in the instrument.
struct ValueSource {
  enum Kind { Measured, Setpoint, Kt, Kn } From;
  int Index = 0;
};
inline ValueSource FromMeasured(sim::Measured q) { return {ValueSource::Measured, int(q)}; }
inline ValueSource FromSetpoint(sim::Setpoint s) { return {ValueSource::Setpoint, int(s)}; }

inline float ValueOf(const sim::Instrument& in, ValueSource source) {
  switch (source.From) {
    case ValueSource::Measured:
      return in.Value(sim::Measured(source.Index), 0);
    case ValueSource::Setpoint:
      return in.Setpoints[size_t(source.Index)];
    case ValueSource::Kt:
      return in.Kt;
    case ValueSource::Kn:
      return in.Kn;
  }
  return 0;
}

// A value box the type shows: its box, label, decimals, unit and the instrument's value.
struct BoxSpec {
  ui::Edit shell::TFormMain::*Box;
  const char* Label;
  int Decimals;
  const char* Unit;
  ValueSource Source;
};

// The boxes each type shows, written out here rather than taken from the program's tables.
inline std::vector<BoxSpec> BoxesOf(char type, uint8_t version) {
  using M = sim::Measured;
  using S = sim::Setpoint;
  using F = shell::TFormMain;
  const BoxSpec kt{&F::EditKt, "Kt = ", 1, "", {ValueSource::Kt}};
  const BoxSpec kn{&F::EditKn, "Kn = ", 1, "", {ValueSource::Kn}};
  const std::vector<BoxSpec> currentSetpoints{{&F::EditMin1, "Imin = ", 3, "A", FromSetpoint(S::Imin)},
                                              {&F::EditMax1, "Imax = ", 3, "A", FromSetpoint(S::Imax)}};
  const std::vector<BoxSpec> voltageSetpoints{{&F::EditMin1, "Umin = ", 2, "B", FromSetpoint(S::Umin)},
                                              {&F::EditMax1, "Umax = ", 2, "B", FromSetpoint(S::Umax)}};
  const std::vector<BoxSpec> activeSetpoints{{&F::EditMin1, "Pmin = ", 1, "Вт", FromSetpoint(S::Pmin)},
                                             {&F::EditMax1, "Pmax = ", 1, "Вт", FromSetpoint(S::Pmax)}};
  const std::vector<BoxSpec> phaseCurrents{{&F::EditUa, "Ia = ", 3, "A", FromMeasured(M::Ia)},
                                           {&F::EditUb, "Ib = ", 3, "A", FromMeasured(M::Ib)},
                                           {&F::EditUc, "Ic = ", 3, "A", FromMeasured(M::Ic)}};
  const std::vector<BoxSpec> phaseVoltages{{&F::EditUa, "Ua = ", 2, "B", FromMeasured(M::Ua)},
                                           {&F::EditUb, "Ub = ", 2, "B", FromMeasured(M::Ub)},
                                           {&F::EditUc, "Uc = ", 2, "B", FromMeasured(M::Uc)}};
  const auto join = [](std::vector<std::vector<BoxSpec>> parts) {
    std::vector<BoxSpec> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  switch (type) {
    case 'A':
      return join({{{&F::EditUa, "I = ", 3, "A", FromMeasured(M::Ia)}, kt}, currentSetpoints});
    case 'B':
      return join({{{&F::EditUa, "U = ", 2, "B", FromMeasured(M::Ua)}, kn}, voltageSetpoints});
    case 'C':
      return {{&F::EditUa, "F = ", 4, "Hz", FromMeasured(M::F)},
              {&F::EditMin1, "Fmin = ", 4, "Hz", FromSetpoint(S::Fmin)},
              {&F::EditMax1, "Fmax = ", 4, "Hz", FromSetpoint(S::Fmax)}};
    case 'a':
      return join({phaseCurrents, {kt}, currentSetpoints});
    case 'b':
      return join({phaseVoltages, {kn}, voltageSetpoints});
    default:
      break;
  }
  std::vector<BoxSpec> all = join({phaseVoltages,
                                   {{&F::EditIa, "Ia = ", 3, "A", FromMeasured(M::Ia)},
                                    {&F::EditIb, "Ib = ", 3, "A", FromMeasured(M::Ib)},
                                    {&F::EditIc, "Ic = ", 3, "A", FromMeasured(M::Ic)},
                                    {&F::EditPa, "Pa = ", 2, "Вт", FromMeasured(M::Pa)},
                                    {&F::EditPb, "Pb = ", 2, "Вт", FromMeasured(M::Pb)},
                                    {&F::EditPc, "Pc = ", 2, "Вт", FromMeasured(M::Pc)},
                                    {&F::EditP, "P = ", 2, "Вт", FromMeasured(M::P)},
                                    {&F::EditQa, "Qa = ", 2, "вар", FromMeasured(M::Qa)},
                                    {&F::EditQb, "Qb = ", 2, "вар", FromMeasured(M::Qb)},
                                    {&F::EditQc, "Qc = ", 2, "вар", FromMeasured(M::Qc)},
                                    {&F::EditQ, "Q = ", 2, "вар", FromMeasured(M::Q)},
                                    kt,
                                    kn}});
  if (version != 0) all.push_back({&F::EditK, "K = ", 4, "", FromMeasured(M::K)});
  const std::vector<BoxSpec> reactiveSetpoints{{&F::EditMin1, "Qmin = ", 1, "вар", FromSetpoint(S::Qmin)},
                                               {&F::EditMax1, "Qmax = ", 1, "вар", FromSetpoint(S::Qmax)}};
  if (type == 'P') return join({all, activeSetpoints});
  if (type == 'T') return join({all, reactiveSetpoints});
  return join({all,
               activeSetpoints,
               {{&F::EditMin2, "Qmin = ", 1, "вар", FromSetpoint(S::Qmin)},
                {&F::EditMax2, "Qmax = ", 1, "вар", FromSetpoint(S::Qmax)}}});
}

// The user text the instruments hold: "Щит 3" in code page 866, padded with blanks.
inline std::array<uint8_t, sim::UserTextLength> PanelUserTextOem() {
  std::array<uint8_t, sim::UserTextLength> text;
  text.fill(' ');
  const uint8_t oem[] = {0x99, 0xA8, 0xE2, ' ', '3'};
  std::copy(std::begin(oem), std::end(oem), text.begin());
  return text;
}
inline const std::string PanelUserText = "Щит 3" + std::string(sim::UserTextLength - 5, ' ');

class SimProgram : public ProgramFixture {
 protected:
  static constexpr uint8_t Address = 1;
  static constexpr uint16_t Status = 0x1A2B;  // distinct bytes, so a swapped order shows

  SimProgram() {
    line.AttachTo(com2);
    form.SetDialogs(&dialogs);
    line.OnExchange = [this](const sim::Exchange& e) {
      exchanges.push_back(e);
      if (onExchange) onExchange(e);
    };
  }

  // An instrument at Address whose values stand still, with ratios, status and user text
  // of its own; the main window is set to reach it.
  sim::Instrument& AddInstrument(char type, uint8_t version, sim::Protocol protocol) {
    sim::Instrument& in =
        line.Add({.Type = type, .Version = version, .Address = Address, .LinkProtocol = protocol, .DriftFraction = 0});
    in.Kt = 150.0f;
    in.Kn = 60.0f;
    in.Status = Status;
    in.UserText = PanelUserTextOem();
    form.SpinEditAdr.SetValue(Address);
    form.ComboBoxProtocol.SetItemIndex(protocol == sim::Protocol::Ft12 ? 0 : 1);
    return in;
  }

  // Presses Start and runs the poll for this many passes; returns when the Start handler
  // has. A Stop seen at the top of a turn still lets that turn run, so Stop is clicked
  // while the last turn of the last pass runs: a Modbus pass is one turn, and the last
  // FT1.2 turn is the clock step, which starts with ClockSync.
  void RunPasses(uint32_t passes) {
    state.PollPasses = 0;
    backend.When([this, passes] { return state.ExchangeRunning && state.PollPasses + 1 >= passes && InLastTurn(); },
                 [this] { backend.Click(form.SpeedButtonStop); });
    PressStart();
  }

  // Start as the user clicks it; a poll still running after MaxRunUs is a failure, and is
  // stopped so that the test ends.
  void PressStart() {
    backend.PostAt(clock.NowUs() + MaxRunUs, [this] {
      if (!state.ExchangeRunning) return;
      ADD_FAILURE() << "the poll still runs after " << MaxRunUs / 1000000 << " s";
      state.ExchangeRunning = false;
    });
    ProgramFixture::PressStart();
  }

  bool InLastTurn() const {
    if (form.ComboBoxProtocol.ItemIndex() != 0) return true;
    const auto& writes = com2.Writes();
    return state.PollStep == LastFt12Step && !writes.empty() && writes.back().Bytes.size() > 6 &&
           writes.back().Bytes[6] == ClockSyncType;
  }

  // The boxes of the type hold the instrument's values and all other value boxes are hidden
  // and empty; the boxes in `empty` are shown but hold nothing.
  void ExpectPanel(const sim::Instrument& in, const std::set<ui::Edit*>& empty = {}) {
    const char separator = platform::DecimalSeparator();
    std::set<ui::Edit*> owned{&form.EditStatus, &form.EditUserText, &form.EditDate, &form.EditTime};
    for (const BoxSpec& spec : BoxesOf(in.Type(), in.Version())) {
      ui::Edit& box = form.*spec.Box;
      owned.insert(&box);
      EXPECT_TRUE(box.Visible()) << box.Name();
      const std::string number = platform::FormatFixed(ValueOf(in, spec.Source), spec.Decimals, 10, separator);
      EXPECT_EQ(box.Text(), empty.contains(&box) ? "" : spec.Label + number + spec.Unit) << box.Name();
    }
    for (ui::Edit* box : form.ValueBoxes()) {
      if (owned.contains(box)) continue;
      EXPECT_FALSE(box->Visible()) << box->Name();
      EXPECT_EQ(box->Text(), "") << box->Name();
    }
    char status[8];
    std::snprintf(status, sizeof status, "%04X", unsigned(in.Status));
    EXPECT_TRUE(form.EditStatus.Visible());
    EXPECT_EQ(form.EditStatus.Text(), empty.contains(&form.EditStatus) ? "" : status);
    EXPECT_TRUE(form.EditUserText.Visible());
    EXPECT_EQ(form.EditUserText.Text(), empty.contains(&form.EditUserText) ? "" : PanelUserText);
  }

  // Leaves the search dialog with its Stop button as soon as it is shown.
  void LeaveSearchWithStop() {
    backend.When([this] { return dynamic_cast<dialogs::TFormFindApparat*>(app.ModalForm()) != nullptr; },
                 [this] {
                   ++searchesLeft;
                   boxesBeforeSearchLeft = backend.MessageBoxes().size();
                   backend.Click(dynamic_cast<dialogs::TFormFindApparat*>(app.ModalForm())->ButtonNo);
                 });
  }

  // After the search was left: the not-found message, then Idle with the port closed.
  void ExpectNotFound() {
    EXPECT_EQ(searchesLeft, 1);
    ASSERT_EQ(backend.MessageBoxes().size(), boxesBeforeSearchLeft + 1) << "one message box, after the search";
    const ui::MessageBoxSpec& box = backend.MessageBoxes().back();
    EXPECT_EQ(box.Caption, "                   Ошибка!");
    EXPECT_EQ(box.Text,
              "            Прибор не найден.\r\n"
              "            Возможные причины:\r\n"
              "- не включен прибор;\r\n"
              "- неправильно или не подключен кабель;\r\n"
              "- неправильно установлен \u0421\u041E\u041C-порт;\r\n"
              "- неправильно установлена скорость обмена.");
    EXPECT_EQ(box.Buttons, ui::MessageButtons::Ok);
    EXPECT_EQ(box.Icon, ui::MessageIcon::None);
    EXPECT_EQ(form.Label1.Caption(), "Прибор не найден");
    EXPECT_TRUE(form.SpeedButtonStop.Down());
    EXPECT_FALSE(form.SpeedButtonStart.Down());
    EXPECT_FALSE(state.PortOpen);
    EXPECT_FALSE(state.DeviceFound);
  }

  // The date and time the instrument's clock showed at a moment, as the clock boxes write them.
  static std::pair<std::string, std::string> ClockTexts(const sim::Instrument& in, int64_t atUs) {
    const platform::LocalTime t = in.Clock.At(atUs);
    using std::to_string;
    return {to_string(t.Day) + "." + to_string(t.Month) + "." + to_string(t.Year),
            to_string(t.Hour) + ":" + to_string(t.Minute) + ":" + to_string(t.Second) + "." + to_string(t.Millisecond)};
  }

  static constexpr int64_t MaxRunUs = 120'000'000;
  static constexpr int32_t LastFt12Step = 5;
  static constexpr uint8_t ClockSyncType = 103;

  sim::Line line{clock};
  dialogs::ProgramDialogs dialogs{form};
  std::vector<sim::Exchange> exchanges;                  // every frame an instrument took in, with its reply
  std::function<void(const sim::Exchange&)> onExchange;  // told of each one as it happens
  int searchesLeft = 0;
  size_t boxesBeforeSearchLeft = 0;
};

}  // namespace testing_support
