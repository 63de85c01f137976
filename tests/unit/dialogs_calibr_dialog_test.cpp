// The calibration dialog headless on virtual time against a simulated instrument at
// address 0 over FT1.2: the items per type, the object written, the confirmation, the
// conversion of the set value and what is sent when something is missing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/Quantities.h"
#include "dialogs/UnitCalibr.h"
#include "ft12/Ft12Messages.h"
#include "sim/Line.h"
#include "support/ProgramFixture.h"

namespace {

using dialogs::TFormCalibr;
using Bytes = std::vector<uint8_t>;

// Drives the calibration dialog from the choice of an item to the value stored in a simulated
// instrument. AddInstrument puts an instrument on COM2 and sets the device type the dialog goes
// by. RunDialog opens the dialog and runs a script in it, in which Calibrate enters a value,
// chooses an item and presses OK. The tests then look at the frames written, the values the
// instrument took and the sequence of message boxes. That sequence matters: the port is opened
// first, then the question is asked, and only then is the value converted and sent.
class CalibrDialog : public testing_support::ProgramFixture {
 protected:
  sim::Instrument& AddInstrument(char type) {
    sim::Instrument& in = line.Add({.Type = type, .Address = 0, .DriftFraction = 0});
    line.AttachTo(com2);
    // The type and version are set directly, so no identification exchange has to run before the
    // dialog opens.
    state.DeviceType = uint8_t(type);
    state.DeviceVersion = 1;
    return in;
  }
  void RunDialog(const std::function<void(TFormCalibr&)>& script) {
    // Registered ahead of ShowModal, which does not return until the dialog closes; the Close
    // after the script ends it.
    backend.When([this] { return dynamic_cast<TFormCalibr*>(app.ModalForm()) != nullptr; },
                 [this, script] {
                   auto& dialog = *dynamic_cast<TFormCalibr*>(app.ModalForm());
                   script(dialog);
                   dialog.Close();
                 });
    app.ShowModal(std::make_unique<TFormCalibr>(form));
  }
  void Press(ui::Button& button) {
    app.Dispatch([&] { button.Click(); });
  }
  // Types the value and chooses the item, then OK.
  void Calibrate(TFormCalibr& d, const std::u16string& value, int item) {
    // The box keeps its text between calibrations, so it is cleared first. The new value is typed
    // key by key to pass through the box's character filter.
    d.EditParam.SetText("");
    for (char16_t k : value) d.EditParam.TypeKey(k);
    d.ComboBoxParam.UserSelect(item);
    Press(d.ButtonOK);
  }
  // The object and the value of a calibration frame written by the program.
  static uint16_t ObjectOf(const Bytes& frame) { return uint16_t(frame[10] | frame[11] << 8); }
  // The four value bytes follow the two object bytes, so the value starts at byte 12 of the frame.
  static Bytes ValueOf(const Bytes& frame) { return Bytes(frame.begin() + 12, frame.begin() + 16); }

  sim::Line line{clock};
};

TEST_F(CalibrDialog, OpensWithItsDesignValues) {
  AddInstrument('K');
  RunDialog([&](TFormCalibr& d) {
    EXPECT_EQ(d.Caption(), "Калибровка прибора");
    EXPECT_EQ(d.Width(), 239);
    EXPECT_EQ(d.Height(), 192);
    EXPECT_EQ(d.Border, ui::BorderStyle::Dialog);
    EXPECT_FALSE(d.SystemMenu);
    EXPECT_EQ(d.Position, ui::FormPosition::MainFormCenter);
    EXPECT_EQ(d.Label1.Caption(), "Введите установленное значение");
    EXPECT_EQ(d.Label2.Caption(), "Параметр");
    EXPECT_EQ(d.EditParam.Hint(), "Установленное значение тока");
    EXPECT_TRUE(d.EditParam.ShowHint());
    EXPECT_EQ(d.EditParam.Text(), "");
    EXPECT_EQ(d.ComboBoxParam.Style, ui::ComboStyle::DropDown);
    EXPECT_EQ(d.ButtonOK.Caption(), "OK");
    EXPECT_TRUE(d.ButtonOK.Default);
    // With no modal result, pressing OK leaves the dialog open for the next calibration, while the
    // other button closes it.
    EXPECT_EQ(d.ButtonOK.ButtonModalResult, ui::ModalResult::None);
    EXPECT_EQ(d.ButtonCansel.Caption(), "Выход");
    EXPECT_EQ(d.ButtonCansel.ButtonModalResult, ui::ModalResult::Cancel);
    EXPECT_EQ(d.ButtonOK.TabOrder(), 0);
    EXPECT_EQ(d.ButtonCansel.TabOrder(), 1);
    EXPECT_EQ(d.EditParam.TabOrder(), 2);
    EXPECT_EQ(d.ComboBoxParam.TabOrder(), 3);
    Press(d.ButtonCansel);
  });
  // The button has already ended the dialog when RunDialog calls Close, and the form is still
  // destroyed just once.
  EXPECT_EQ(backend.DestroyedForms(), 1);
}

// FirstObject belongs to item 0 and the following items take the next numbers. For 'K' the fourth
// item, Ua, has index 3 and object 102 + 3 = 105, the same object as the single item of 'B'.
struct ItemsCase {
  uint8_t Type;
  std::vector<std::string> Items;
  uint16_t FirstObject;
};

TEST_F(CalibrDialog, EachTypeOffersItsItemsAndCalibratesConsecutiveObjects) {
  const std::vector<std::string> phases{"Ia", "Ib", "Ic", "Ua", "Ub", "Uc"};
  const ItemsCase cases[] = {
      {'A', {"I"}, 102},
      {'B', {"U"}, 105},
      {'C', {"F"}, 101},
      {'K', phases, 102},
      {'P', phases, 102},
      {'T', phases, 102},
      {'a', {"Ia", "Ib", "Ic"}, 102},
      {'b', {"Ua", "Ub", "Uc"}, 105},
      {0, {"F"}, 101},
      {'c', {"F"}, 101},
  };
  for (const ItemsCase& c : cases) {
    SCOPED_TRACE(c.Type);
    state.DeviceType = c.Type;
    RunDialog([&](TFormCalibr& d) {
      EXPECT_EQ(d.ComboBoxParam.Items(), c.Items);
      EXPECT_EQ(d.ComboBoxParam.ItemIndex(), 0);
      EXPECT_EQ(d.ComboBoxParam.Text(), c.Items[0]);
    });
    for (int i = 0; i < int(c.Items.size()); ++i) {
      const auto item = dialogs::CalibrationItem(c.Type, i);
      ASSERT_TRUE(item);
      EXPECT_EQ(catalog::Facts(*item).Ft12Calibration, c.FirstObject + i);
    }
    EXPECT_EQ(dialogs::CalibrationItem(c.Type, -1), std::nullopt);
    EXPECT_EQ(dialogs::CalibrationItem(c.Type, int(c.Items.size())), std::nullopt);
  }
}

// Input is the object minus 101 in these cases: 105 gives 4 and 107 gives 6. A type with fewer
// items starts further along, so item 1 of 'b' is object 106 and input 5.
struct WriteCase {
  char Type;
  int Item;
  uint16_t Object;
  int Input;  // of the simulated instrument: 0 F, 1 to 3 Ia to Ic, 4 to 6 Ua to Uc
};

TEST_F(CalibrDialog, ConfirmedCalibrationWritesTheSetValueToTheItemsObject) {
  const WriteCase cases[] = {{'B', 0, 105, 4}, {'b', 1, 106, 5}, {'P', 3, 105, 4}, {'A', 0, 102, 1}, {'K', 5, 107, 6}};
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.Type);
    // Each round attaches its own line and instrument to COM2, so a value stored in an earlier
    // round cannot satisfy a later check.
    sim::Line fresh{clock};
    sim::Instrument& in = fresh.Add({.Type = c.Type, .Address = 0, .DriftFraction = 0});
    fresh.AttachTo(com2);
    state.DeviceType = uint8_t(c.Type);
    com2.ClearWrites();
    RunDialog([&](TFormCalibr& d) {
      const int64_t before = clock.NowMs();
      // A decimal comma and an exponent together: -1,234567e2 is -123.4567.
      Calibrate(d, u"-1,234567e2", c.Item);
      // 18 bytes at 19200 baud take a 15 ms pause, then the 200 ms wait, then two ticks of 9 ms.
      EXPECT_EQ(clock.NowMs() - before, 15 + 200 + 18);
    });
    ASSERT_EQ(com2.Writes().size(), 1u);
    const Bytes& frame = com2.Writes()[0].Bytes;
    // Four header bytes, the 12 bytes announced by 0x0C, the checksum and the end byte make 18.
    ASSERT_EQ(frame.size(), 18u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 10),
              (Bytes{0x68, 0x0C, 0x0C, 0x68, 0x43, 0x00, 0xA0, 0x01, 0x2A, 0x00}));
    EXPECT_EQ(ObjectOf(frame), c.Object);
    const auto nearest = ft12::EncodeSingle(-123.4567f);
    EXPECT_EQ(ValueOf(frame), Bytes(nearest.begin(), nearest.end()));
    // The instrument decodes the frame by itself, which checks the object and the value from the
    // receiving side.
    EXPECT_EQ(in.Calibrations[c.Input], -123.4567f);
    // Boxes pile up over the rounds, so the last one is this round's.
    EXPECT_EQ(backend.MessageBoxes().back().Text, TFormCalibr::ConfirmText);
    EXPECT_EQ(backend.MessageBoxes().back().Buttons, ui::MessageButtons::YesNo);
    EXPECT_EQ(backend.MessageBoxes().back().Icon, ui::MessageIcon::Warning);
    EXPECT_FALSE(com2.Opened());
  }
}

TEST_F(CalibrDialog, SeveralCalibrationsInOneOpening) {
  sim::Instrument& in = AddInstrument('a');
  RunDialog([&](TFormCalibr& d) {
    Calibrate(d, u"5", 0);
    // Item 2 of 'a' is object 102 + 2 = 104, which the instrument keeps as input 3.
    Calibrate(d, u"+4,5", 2);
    EXPECT_TRUE(d.Modal()) << "the dialog stays open";
  });
  ASSERT_EQ(com2.Writes().size(), 2u);
  EXPECT_EQ(ObjectOf(com2.Writes()[0].Bytes), 102);
  EXPECT_EQ(ObjectOf(com2.Writes()[1].Bytes), 104);
  EXPECT_EQ(in.Calibrations[1], 5.0f);
  EXPECT_EQ(in.Calibrations[3], 4.5f);
}

TEST_F(CalibrDialog, AnswerNoOpensAndClosesThePortAndSendsNothing) {
  AddInstrument('B');
  bool openWhenAsked = false;
  // The state is sampled at the moment the question appears, since the port is closed again by the
  // time RunDialog returns.
  backend.OnMessageBox = [&](const ui::MessageBoxSpec&) { openWhenAsked = state.PortOpen && com2.Opened(); };
  // An unanswered confirmation counts as Yes here, as the tests that calibrate without queuing an
  // answer rely on, so No has to be given explicitly.
  backend.AnswerMessageBox(ui::ModalResult::No);
  form.SpeedButtonStart.SetDown(true);
  RunDialog([&](TFormCalibr& d) { Calibrate(d, u"220", 0); });
  EXPECT_TRUE(openWhenAsked);
  EXPECT_FALSE(com2.Opened());
  EXPECT_TRUE(form.SpeedButtonStop.Down()) << "ClosePort presses Stop";
  EXPECT_TRUE(com2.Writes().empty());
}

TEST_F(CalibrDialog, ValueThatDoesNotConvertSendsNothingAndClosesThePort) {
  AddInstrument('B');
  RunDialog([&](TFormCalibr& d) {
    Calibrate(d, u"1,2,3", 0);
    Calibrate(d, u"", 0);
  });
  EXPECT_TRUE(com2.Writes().empty());
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(com2.Opened());
  // Two boxes per attempt: the confirmation comes first and the conversion error after it, so the
  // errors are at 1 and 3.
  ASSERT_EQ(backend.MessageBoxes().size(), 4u);
  EXPECT_EQ(backend.MessageBoxes()[1].Text, "'1,2,3' is not a valid floating point value.");
  EXPECT_EQ(backend.MessageBoxes()[1].Icon, ui::MessageIcon::Error);
  EXPECT_EQ(backend.MessageBoxes()[3].Text, "'' is not a valid floating point value.");
}

TEST_F(CalibrDialog, TextTypedIntoTheListThatNamesNoItemSendsNothing) {
  AddInstrument('K');
  RunDialog([&](TFormCalibr& d) {
    // Typed once only: the value stays in the box for the second press.
    for (char16_t k : std::u16string(u"100")) d.EditParam.TypeKey(k);
    d.ComboBoxParam.UserType("Ux");
    Press(d.ButtonOK);
    // The typed name is matched to the item: Ub has index 4, and 102 + 4 = 106.
    d.ComboBoxParam.UserType("Ub");
    Press(d.ButtonOK);
  });
  // The unknown name gets only its own message, with no confirmation before or after it.
  ASSERT_EQ(backend.MessageBoxes().size(), 2u);
  EXPECT_EQ(backend.MessageBoxes()[0].Text, TFormCalibr::NoItemText);
  EXPECT_EQ(backend.MessageBoxes()[0].Buttons, ui::MessageButtons::Ok);
  EXPECT_EQ(backend.MessageBoxes()[1].Text, TFormCalibr::ConfirmText);
  ASSERT_EQ(com2.Writes().size(), 1u) << "only the typed name of an item calibrates";
  EXPECT_EQ(ObjectOf(com2.Writes()[0].Bytes), 106);
}

TEST_F(CalibrDialog, SetValueBoxAdmitsOnlyTheCharactersOfANumber) {
  AddInstrument('B');
  RunDialog([&](TFormCalibr& d) {
    for (char16_t k : std::u16string(u"1.5x")) d.EditParam.TypeKey(k);
    // The point and the x are refused and the other keys stay, so "1.5x" leaves "15"; the two
    // refused keys account for the two boxes below.
    EXPECT_EQ(d.EditParam.Text(), "15");
  });
  ASSERT_EQ(backend.MessageBoxes().size(), 2u);
  EXPECT_EQ(backend.MessageBoxes()[0].Caption, "Неизвестный символ!");
}

TEST_F(CalibrDialog, OkDuringARunningCalibrationDoesNotStartAnother) {
  AddInstrument('B');
  RunDialog([&](TFormCalibr& d) {
    // The second click comes once the frame is out, while the first calibration is still waiting
    // for its reply.
    backend.When([&] { return com2.Writes().size() == 1; }, [&] { d.ButtonOK.Click(); });
    Calibrate(d, u"220", 0);
  });
  EXPECT_EQ(com2.Writes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes().size(), 1u) << "one confirmation";
}

TEST_F(CalibrDialog, PortThatCannotBeOpenedAsksNothingAndSendsNothing) {
  AddInstrument('B');
  com2.FailOpen = true;
  RunDialog([&](TFormCalibr& d) { Calibrate(d, u"220", 0); });
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes()[0].Text.rfind("Ошибка подключения к СОМ-порту.\r\n", 0), 0u);
  EXPECT_TRUE(com2.Writes().empty());
}

}  // namespace
