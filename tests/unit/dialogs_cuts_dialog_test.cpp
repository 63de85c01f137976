// The snapshot dialog headless on virtual time, against simulated instruments over both
// protocols: the read and its display per type, the broadcast command, and what a read
// that brings nothing usable leaves.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "dialogs/UnitCuts.h"
#include "ft12/Ft12Messages.h"
#include "modbus/ModbusCrc.h"
#include "platform/DecimalSeparator.h"
#include "shell/MeasurementPanel.h"
#include "sim/Ft12Frames.h"
#include "sim/Line.h"
#include "sim/RawResponder.h"
#include "support/ProgramFixture.h"

namespace {

using dialogs::TFormCuts;
using serial::Quantity;
using Bytes = std::vector<uint8_t>;

// These values double as item indexes of ComboBoxProtocol, which is why the tests hand them
// straight to SetItemIndex. They must stay in step with the order of its entries.
constexpr int Ft12 = 0;
constexpr int Modbus = 1;

// Where the simulated instrument keeps each quantity of the dialog.
sim::Measured StoredAs(Quantity q) {
  static const std::map<Quantity, sim::Measured> map{
      {Quantity::I, sim::Measured::Ia},  {Quantity::U, sim::Measured::Ua},  {Quantity::F, sim::Measured::F},
      {Quantity::Ia, sim::Measured::Ia}, {Quantity::Ib, sim::Measured::Ib}, {Quantity::Ic, sim::Measured::Ic},
      {Quantity::Ua, sim::Measured::Ua}, {Quantity::Ub, sim::Measured::Ub}, {Quantity::Uc, sim::Measured::Uc},
      {Quantity::Pa, sim::Measured::Pa}, {Quantity::Pb, sim::Measured::Pb}, {Quantity::Pc, sim::Measured::Pc},
      {Quantity::P, sim::Measured::P},   {Quantity::Qa, sim::Measured::Qa}, {Quantity::Qb, sim::Measured::Qb},
      {Quantity::Qc, sim::Measured::Qc}, {Quantity::Q, sim::Measured::Q},   {Quantity::K, sim::Measured::K},
  };
  // A quantity missing from the table makes at() throw, so the test fails instead of comparing
  // with some default slot.
  return map.at(q);
}

// Joins the program under test with a simulated line on COM2. AddInstrument prepares the far end
// and the identified state, then RunDialog opens the dialog and hands it to the script, which
// clicks through Press.
class CutsDialog : public testing_support::ProgramFixture {
 protected:
  // An instrument of the type at address 1, holding the snapshot 4321 with a distinct
  // value in every position, so a value read from the wrong place shows.
  sim::Instrument& AddInstrument(char type, uint8_t version, int protocol) {
    // The returned reference points into the line, so a test can compare against the stored values
    // or change them between two reads.
    sim::Instrument& in = line.Add({.Type = type,
                                    .Version = version,
                                    .Address = 1,
                                    .LinkProtocol = protocol == Ft12 ? sim::Protocol::Ft12 : sim::Protocol::Modbus,
                                    .DriftFraction = 0});
    in.Stored.Number = 4321;
    // Slot 0 gets 10.125, slot 1 gets 20.125 and so on. The fraction .125 is exact in binary, so
    // no rounding creeps in before the value is formatted.
    for (int q = 0; q < sim::MeasuredCount; ++q) in.Stored.Values[q] = 10.0f * float(q + 1) + 0.125f;
    line.AttachTo(com2);
    form.SpinEditAdr.SetValue(1);
    form.ComboBoxProtocol.SetItemIndex(protocol);
    // The type and version are written directly, as if an identification had already taken place.
    // The dialog goes by these fields, not by what the simulated instrument is, and
    // UnknownTypeOnlySetsTheNumber relies on that.
    state.DeviceType = uint8_t(type);
    state.DeviceVersion = version;
    return in;
  }
  // Shows the dialog modally and runs the script in it once it is the modal form; the
  // dialog is closed after the script.
  void RunDialog(const std::function<void(TFormCuts&)>& script) {
    // This must be registered before ShowModal, which does not return until the dialog has closed.
    // Registered afterwards, the script would never get its turn.
    backend.When([this] { return dynamic_cast<TFormCuts*>(app.ModalForm()) != nullptr; },
                 [this, script] {
                   auto& dialog = *dynamic_cast<TFormCuts*>(app.ModalForm());
                   script(dialog);
                   // An ASSERT that fails in the script returns from the script only, so this line
                   // still runs and ShowModal can end.
                   dialog.Close();
                 });
    // Ownership of the form goes to the application here. References to the dialog are good only
    // inside the script.
    app.ShowModal(std::make_unique<TFormCuts>(form));
  }
  // A click as the user's input delivers it: an error leaving the handler goes to the error box.
  void Press(ui::Button& button) {
    app.Dispatch([&] { button.Click(); });
  }
  // The expected text comes from the same formatter the panel uses, with the separator of the
  // running system. The tests therefore check which value lands in which box, not how a number is
  // formatted.
  std::string Text(Quantity q, const sim::Instrument& in) const {
    return shell::QuantityText(q, in.Stored.Values[int(StoredAs(q))], platform::DecimalSeparator());
  }

  sim::Line line{clock};
};

TEST_F(CutsDialog, OpensWithItsDesignValuesAndFreesItselfOnExit) {
  // Set beforehand so that the Exit button has something to clear; the check after the click would
  // otherwise prove nothing.
  state.DeviceFound = true;
  RunDialog([&](TFormCuts& d) {
    EXPECT_EQ(d.Caption(), "Срезы");
    EXPECT_EQ(d.Width(), 533);
    EXPECT_EQ(d.Height(), 283);
    EXPECT_EQ(d.Left(), 437);
    EXPECT_EQ(d.Top(), 362);
    EXPECT_EQ(d.Border, ui::BorderStyle::Sizeable);
    EXPECT_TRUE(d.SystemMenu);
    EXPECT_EQ(d.Position, ui::FormPosition::Designed);
    EXPECT_EQ(d.LabelNumCuts.Caption(), "Номер среза");
    EXPECT_EQ(d.SpinEditNumCuts.MinValue, 0);
    EXPECT_EQ(d.SpinEditNumCuts.MaxValue, 65535);
    EXPECT_EQ(d.SpinEditNumCuts.Value(), 0);
    EXPECT_EQ(d.GroupBoxCuts.Caption(), "Срезы");
    EXPECT_EQ(d.ButtonReadCuts.Caption(), "Прочитать");
    EXPECT_EQ(d.ButtonWriteCuts.Caption(), "Записать");
    EXPECT_EQ(d.ButtonExitCuts.Caption(), "Выход");
    EXPECT_EQ(d.ButtonExitCuts.ButtonModalResult, ui::ModalResult::Cancel);
    // Fifteen boxes are the fourteen of PhaseAndTotalBoxes plus EditK. The count is asserted
    // first, so that the loop below cannot pass on an empty or shortened list.
    ASSERT_EQ(d.ValueBoxes().size(), 15u);
    for (ui::Edit* box : d.ValueBoxes()) {
      EXPECT_TRUE(box->Visible()) << box->Name();
      EXPECT_TRUE(box->ReadOnly()) << box->Name();
      EXPECT_EQ(box->Text(), "") << box->Name();
      EXPECT_EQ(box->Parent(), &d.GroupBoxCuts) << box->Name();
      EXPECT_EQ(box->Width(), 105) << box->Name();
    }
    EXPECT_EQ(d.EditK.Left(), 73);
    EXPECT_EQ(d.EditK.Top(), 144);
    EXPECT_EQ(d.EditQc.Left(), 390);
    EXPECT_EQ(d.EditQc.Top(), 111);
    Press(d.ButtonExitCuts);
    EXPECT_FALSE(state.DeviceFound) << "Exit stops the exchange";
  });
  EXPECT_EQ(backend.DestroyedForms(), 1);
}

// One row of the display table: the identity of an instrument, and the group caption and boxes
// that a read must then produce.
struct DisplayCase {
  char Type;
  uint8_t Version;
  const char* Caption;
  // A box that is not listed here must be hidden and empty after the read.
  std::map<std::string, Quantity> Shown;  // box name -> quantity it shows
};

const std::map<std::string, Quantity> PhaseAndTotalBoxes{
    {"EditIa", Quantity::Ia}, {"EditIb", Quantity::Ib}, {"EditIc", Quantity::Ic}, {"EditUa", Quantity::Ua},
    {"EditUb", Quantity::Ub}, {"EditUc", Quantity::Uc}, {"EditPa", Quantity::Pa}, {"EditPb", Quantity::Pb},
    {"EditPc", Quantity::Pc}, {"EditP", Quantity::P},   {"EditQa", Quantity::Qa}, {"EditQb", Quantity::Qb},
    {"EditQc", Quantity::Qc}, {"EditQ", Quantity::Q}};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DisplayCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.Type << " version " << int(c.Version); }

// The map is taken by value, so adding EditK leaves the shared PhaseAndTotalBoxes unchanged for
// the rows without K.
std::map<std::string, Quantity> WithK(std::map<std::string, Quantity> boxes) {
  boxes["EditK"] = Quantity::K;
  return boxes;
}

// The version decides whether K is shown: 'K' at version 1 has the box and at version 0 does not,
// and 'T' has it at 2 but not at 0. Types with one or three values use the voltage boxes even for
// current, so 'a' shows Ia in EditUa. The table copies PhaseAndTotalBoxes during initialisation
// and must stay below it.
const DisplayCase DisplayCases[] = {
    {'A', 1, "Амперметр MV91, срезы", {{"EditUa", Quantity::I}}},
    {'B', 1, "Вольтметр MV92, срезы", {{"EditUa", Quantity::U}}},
    {'C', 1, "Частотомер MV93, срезы", {{"EditUa", Quantity::F}}},
    {'K', 1, "MV94, MV95, MV96, срезы", WithK(PhaseAndTotalBoxes)},
    {'K', 0, "MV94, MV95, MV96, срезы", PhaseAndTotalBoxes},
    {'P', 0, "MV94, MV95, MV96, срезы", PhaseAndTotalBoxes},
    {'T', 0, "MV94, MV95, MV96, срезы", PhaseAndTotalBoxes},
    {'T', 2, "MV94, MV95, MV96, срезы", WithK(PhaseAndTotalBoxes)},
    {'a', 1, "Амперметр MV91-3, срезы", {{"EditUa", Quantity::Ia}, {"EditUb", Quantity::Ib}, {"EditUc", Quantity::Ic}}},
    {'b', 1, "Вольтметр MV92-3, срезы", {{"EditUa", Quantity::Ua}, {"EditUb", Quantity::Ub}, {"EditUc", Quantity::Uc}}},
};

class CutsDisplay : public CutsDialog, public ::testing::WithParamInterface<std::tuple<DisplayCase, int>> {};

TEST_P(CutsDisplay, ReadShowsTheStoredSnapshotInTheBoxesOfTheType) {
  const auto& c = std::get<0>(GetParam());
  const sim::Instrument& in = AddInstrument(c.Type, c.Version, std::get<1>(GetParam()));
  RunDialog([&](TFormCuts& d) {
    d.SpinEditNumCuts.SetValue(17);
    Press(d.ButtonReadCuts);
    EXPECT_EQ(d.SpinEditNumCuts.Value(), 4321) << "the read replaces the number typed";
    EXPECT_EQ(d.GroupBoxCuts.Caption(), c.Caption);
    // The numbers behind the texts, for mv90ctl's JSON: each box with its quantity and value.
    std::map<std::string, std::pair<Quantity, float>> numbers;
    for (const TFormCuts::ShownValue& v : d.ShownValues()) numbers[v.Box->Name()] = {v.Quantity, v.Value};
    EXPECT_EQ(numbers.size(), c.Shown.size());
    for (ui::Edit* box : d.ValueBoxes()) {
      const auto shown = c.Shown.find(box->Name());
      EXPECT_EQ(box->Visible(), shown != c.Shown.end()) << box->Name();
      EXPECT_EQ(box->Text(), shown == c.Shown.end() ? "" : Text(shown->second, in)) << box->Name();
      if (shown == c.Shown.end()) continue;
      const std::pair<Quantity, float> number{shown->second, in.Stored.Values[int(StoredAs(shown->second))]};
      EXPECT_EQ(numbers[box->Name()], number) << box->Name();
    }
  });
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(com2.Opened());
}

// Ten display cases times two protocols give twenty runs, so each type is read over both FT1.2 and
// Modbus.
INSTANTIATE_TEST_SUITE_P(TypesAndProtocols, CutsDisplay,
                         ::testing::Combine(::testing::ValuesIn(DisplayCases), ::testing::Values(Ft12, Modbus)));

TEST_F(CutsDialog, SingleAmmeterValueComesFromTheIaPositionOverModbusAndFirstOverFt12) {
  // The reply bytes themselves: I at frame bytes 9 to 12 over Modbus, 14 to 17 over FT1.2.
  for (const int protocol : {Ft12, Modbus}) {
    // Each protocol gets a line of its own, so only one instrument answers at address 1.
    sim::Line single{clock};
    sim::Instrument& in = single.Add({.Type = 'A',
                                      .Address = 1,
                                      .LinkProtocol = protocol == Ft12 ? sim::Protocol::Ft12 : sim::Protocol::Modbus,
                                      .DriftFraction = 0});
    // With all other slots at zero, a value taken from the wrong position cannot pass for 1.5.
    in.Stored.Values = {};
    in.Stored.Values[int(sim::Measured::Ia)] = 1.5f;  // 00 00 C0 3F
    single.AttachTo(com2);
    form.SpinEditAdr.SetValue(1);
    form.ComboBoxProtocol.SetItemIndex(protocol);
    state.DeviceType = 'A';
    RunDialog([&](TFormCuts& d) {
      Press(d.ButtonReadCuts);
      // In FT1.2 the four header bytes, control, address, six identifying bytes and the two-byte
      // snapshot number take up offsets 0 to 13, so the first value starts at 14. The receive
      // buffer still holds the reply after the click has returned.
      const int at = protocol == Ft12 ? 14 : 9;
      EXPECT_EQ(Bytes(state.RxBuffer.begin() + at, state.RxBuffer.begin() + at + 4), (Bytes{0x00, 0x00, 0xC0, 0x3F}));
      EXPECT_EQ(d.EditUa.Text(), shell::QuantityText(Quantity::I, 1.5f, platform::DecimalSeparator()));
    });
  }
}

TEST_F(CutsDialog, UnknownTypeOnlySetsTheNumber) {
  AddInstrument('K', 1, Ft12);
  // This has to follow AddInstrument, which sets the type to 'K'. The instrument still sends a
  // good reply, but the dialog has no layout for 'c', so it takes the number and leaves caption
  // and boxes as they were.
  state.DeviceType = 'c';
  RunDialog([&](TFormCuts& d) {
    Press(d.ButtonReadCuts);
    EXPECT_EQ(d.SpinEditNumCuts.Value(), 4321);
    EXPECT_EQ(d.GroupBoxCuts.Caption(), "Срезы");
    for (ui::Edit* box : d.ValueBoxes()) {
      EXPECT_TRUE(box->Visible()) << box->Name();
      EXPECT_EQ(box->Text(), "") << box->Name();
    }
  });
}

// The instrument keeps another snapshot after a first good read, then answers badly.
struct BadReplyCase {
  const char* Name;
  int Protocol;
  // Applied to the instrument between the two reads, so the first read succeeds and leaves
  // something that the second could spoil.
  std::function<void(sim::Instrument&)> Fault;
};

TEST_F(CutsDialog, ReadWithNoUsableReplyLeavesNumberAndBoxes) {
  const BadReplyCase cases[] = {
      {"no reply, FT1.2", Ft12, [](sim::Instrument& in) { in.Faults.NoAnswer = true; }},
      {"no reply, Modbus", Modbus, [](sim::Instrument& in) { in.Faults.NoAnswer = true; }},
      {"bad CRC", Modbus, [](sim::Instrument& in) { in.Faults.BadChecksum = true; }},
      {"exception reply", Modbus, [](sim::Instrument& in) { in.Faults.ExceptionCode = 0x02; }},
      {"reply cut before the number", Ft12,
       [](sim::Instrument& in) {
         // The snapshot number occupies offsets 12 and 13, low byte first. Thirteen bytes end
         // after its low byte, so the number is incomplete.
         in.Faults.CutAfterBytes = 13;
         in.Faults.CutPauseUs = 100000;
       }},
      {"reply cut after the number and a value", Ft12,
       [](sim::Instrument& in) {
         // Eighteen bytes hold the whole number and the first value, at offsets 14 to 17. Even so,
         // nothing of the cut frame may be taken over.
         in.Faults.CutAfterBytes = 18;
         in.Faults.CutPauseUs = 100000;
       }},
      {"wrong checksum", Ft12, [](sim::Instrument& in) { in.Faults.BadChecksum = true; }},
  };
  for (const BadReplyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The rest of a cut reply of the case before is read away.
    clock.AdvanceUs(1000000);
    // The one-second advance outlasts the 100 ms pause of a cut reply, so its tail has arrived by
    // now. It is read into this scratch buffer and dropped; left waiting, it could be taken for
    // the start of the next case's reply.
    std::array<uint8_t, 256> rest;
    opener.Open("COM2")->Read(rest.data(), int(rest.size()));
    // A new line and instrument for each case keep the fault of one case from reaching the next.
    sim::Line fresh{clock};
    sim::Instrument& in = fresh.Add({.Type = 'b',
                                     .Address = 1,
                                     .LinkProtocol = c.Protocol == Ft12 ? sim::Protocol::Ft12 : sim::Protocol::Modbus,
                                     .DriftFraction = 0});
    in.Stored.Number = 99;
    in.Stored.Values[int(sim::Measured::Ua)] = 230.0f;
    fresh.AttachTo(com2);
    form.SpinEditAdr.SetValue(1);
    form.ComboBoxProtocol.SetItemIndex(c.Protocol);
    state.DeviceType = 'b';
    RunDialog([&](TFormCuts& d) {
      Press(d.ButtonReadCuts);
      const std::string first = d.EditUa.Text();
      ASSERT_EQ(first, shell::QuantityText(Quantity::Ua, 230.0f, platform::DecimalSeparator()));
      // Both the number and the value change before the bad reply, so a dialog that accepted any
      // part of it would show 100 or the text for 1.0.
      in.Stored.Number = 100;
      in.Stored.Values[int(sim::Measured::Ua)] = 1.0f;
      c.Fault(in);
      // Typing 7 separates the outcomes: 99 would mean the earlier number came back, 100 that the
      // bad reply was used.
      d.SpinEditNumCuts.SetValue(7);
      Press(d.ButtonReadCuts);
      EXPECT_EQ(d.SpinEditNumCuts.Value(), 7);
      EXPECT_EQ(d.EditUa.Text(), first);
      EXPECT_TRUE(backend.MessageBoxes().empty());
    });
  }
}

// A sound reply whose instrument stores fewer values than its type has: the boxes it did
// not bring are emptied, so no value of an earlier snapshot stands beside this number.
TEST_F(CutsDialog, ReplyThatBringsPartOfTheValuesEmptiesTheBoxesItDidNotBring) {
  sim::RawResponder far;
  const auto ia = ft12::EncodeSingle(2.0f);
  far.Answer(sim::Ft12VariableFrame(0x43, 1, {0xA0, 0x01, 0x2B, 0x01, 0xCA, 0x00}),
             sim::Ft12VariableFrame(0x08, 1, {0xA0, 0x01, 0x2B, 0x01, 0xCA, 0x00, 5, 0, ia[0], ia[1], ia[2], ia[3]}));
  far.AttachTo(com2);
  form.SpinEditAdr.SetValue(1);
  state.DeviceType = 'a';
  state.DeviceVersion = 1;
  RunDialog([&](TFormCuts& d) {
    d.EditUb.SetText("Ib = of the snapshot before");
    Press(d.ButtonReadCuts);
    EXPECT_EQ(d.SpinEditNumCuts.Value(), 5);
    EXPECT_EQ(d.EditUa.Text(), shell::QuantityText(Quantity::Ia, 2.0f, platform::DecimalSeparator()));
    EXPECT_EQ(d.EditUb.Text(), "") << "Ib did not come with this reply";
    EXPECT_EQ(d.EditUc.Text(), "");
    ASSERT_EQ(d.ShownValues().size(), 1u) << "a number only for what the reply brought";
    EXPECT_EQ(d.ShownValues()[0].Box, &d.EditUa);
    EXPECT_EQ(d.ShownValues()[0].Value, 2.0f);
  });
}

// One broadcast to check: the number typed, the frame it must produce and the time the sending may
// take.
struct WriteCase {
  int Protocol;
  int Number;
  Bytes Frame;  // without the FT1.2 checksum and end byte or the Modbus CRC
  int PauseMs;  // the transmit pause of the frame at 19200 baud
};

TEST_F(CutsDialog, WriteBroadcastsOneFrameAndReadsNothing) {
  // The snapshot number travels low byte first in both protocols: 258 is 0x0102 and goes out as 02
  // 01, although the other Modbus fields are high byte first. 65535 is the upper limit of the
  // number box. The broadcast address is FF in FT1.2 and 00 in Modbus.
  const WriteCase cases[] = {
      {Ft12, 258, {0x68, 0x0A, 0x0A, 0x68, 0x43, 0xFF, 0xA0, 0x01, 0x2A, 0xFF, 0xCA, 0x00, 0x02, 0x01}, 13},
      {Ft12, 65535, {0x68, 0x0A, 0x0A, 0x68, 0x43, 0xFF, 0xA0, 0x01, 0x2A, 0xFF, 0xCA, 0x00, 0xFF, 0xFF}, 13},
      {Modbus, 258, {0x00, 0x10, 0x00, 0x3D, 0x00, 0x01, 0x02, 0x02, 0x01}, 9},
      {Modbus, 65535, {0x00, 0x10, 0x00, 0x3D, 0x00, 0x01, 0x02, 0xFF, 0xFF}, 9},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.Number);
    sim::Line fresh{clock};
    sim::Instrument& in = fresh.Add(
        {.Type = 'K', .Address = 1, .LinkProtocol = c.Protocol == Ft12 ? sim::Protocol::Ft12 : sim::Protocol::Modbus});
    fresh.AttachTo(com2);
    form.ComboBoxProtocol.SetItemIndex(c.Protocol);
    // The address box holds 1, yet the expected frames carry the broadcast address, so the command
    // must not take its address from the box.
    form.SpinEditAdr.SetValue(1);
    com2.ClearWrites();
    // The trace grows across the cases, so its length is noted here and only the part added by
    // this write is searched below.
    const std::string traceBefore = TraceText();
    RunDialog([&](TFormCuts& d) {
      d.SpinEditNumCuts.SetValue(c.Number);
      // Virtual time moves only as the program waits, so the difference equals the transmit pause
      // exactly. Waiting for a reply would lengthen it.
      const int64_t before = clock.NowMs();
      Press(d.ButtonWriteCuts);
      EXPECT_EQ(clock.NowMs() - before, c.PauseMs) << "no wait for a reply";
      EXPECT_TRUE(d.Modal()) << "the dialog stays open";
    });
    ASSERT_EQ(com2.Writes().size(), 1u);
    const Bytes& sent = com2.Writes()[0].Bytes;
    // The two extra bytes are the checksum and end byte in FT1.2 and the CRC in Modbus.
    ASSERT_EQ(sent.size(), c.Frame.size() + 2);
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + c.Frame.size()), c.Frame);
    if (c.Protocol == Modbus) {
      EXPECT_TRUE(modbus::ModbusCheckCrc(sent.data(), int(sent.size())));
    }
    const std::string trace = TraceText().substr(traceBefore.size());
    EXPECT_NE(trace.find("--> "), std::string::npos);
    EXPECT_EQ(trace.find("<-- "), std::string::npos) << "nothing is received";
    // The far end hears the bytes still on the wire once the line moves on.
    clock.SleepMs(20);
    // The returned count is not needed. Asking the port is what makes the line deliver the bytes,
    // and it must come after the sleep and before the instrument is inspected.
    com2.ProgramBytesWaiting();
    EXPECT_EQ(in.Stored.Number, c.Number) << "the instrument took the snapshot";
    EXPECT_FALSE(com2.Opened());
  }
}

TEST_F(CutsDialog, ReadClickedDuringARunningReadDoesNotStartASecondOne) {
  AddInstrument('K', 1, Ft12);
  RunDialog([&](TFormCuts& d) {
    // The condition comes true as soon as the first request is written, while Press below is still
    // inside its read. The nested click therefore meets the running sequence, and it has to be
    // registered before that Press.
    backend.When([&] { return com2.Writes().size() == 1; }, [&] { d.ButtonReadCuts.Click(); });
    Press(d.ButtonReadCuts);
    EXPECT_EQ(com2.Writes().size(), 1u);
    // A guard that stayed set would swallow this click and leave the count at 1.
    Press(d.ButtonReadCuts);
    EXPECT_EQ(com2.Writes().size(), 2u) << "the guard is released after the sequence";
  });
}

TEST_F(CutsDialog, PortThatCannotBeOpenedSendsAndShowsNothing) {
  AddInstrument('K', 1, Ft12);
  com2.FailOpen = true;
  RunDialog([&](TFormCuts& d) {
    Press(d.ButtonReadCuts);
    Press(d.ButtonWriteCuts);
    EXPECT_EQ(d.SpinEditNumCuts.Value(), 0);
    EXPECT_EQ(d.EditIa.Text(), "");
  });
  EXPECT_TRUE(com2.Writes().empty());
  ASSERT_EQ(backend.MessageBoxes().size(), 2u);
  EXPECT_EQ(backend.MessageBoxes()[0].Text.rfind("Ошибка подключения к СОМ-порту.\r\n", 0), 0u);
}

}  // namespace
