/*
 * Checks the settings dialog without running it modally: each dialog test builds TFormSettings on
 * the fixture's main window and reads or drives its controls directly. The dialog takes its
 * protocol, address and baud rate from the main window, and its rows from the device type, while
 * it is being constructed, so a test sets both up first. Later input sets bits in ChangedFields,
 * and typed keys pass a filter that zeroes a refused key and shows a message box.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/NumberKeyFilter.h"
#include "dialogs/UnitSettings.h"
#include "support/ProgramFixture.h"

namespace {

using dialogs::TFormSettings;

// Compared as a whole with the text of the box, so the CR LF pairs and the five blanks before each
// sample count too.
constexpr const char* FormatsText = "Допустимые форматы ввода:\r\n     +123,4567\r\n     -1,234567e2";

using SettingsForm = testing_support::ProgramFixture;

// The captions expected here are the ones RowsFollowTheDeviceType lists for type 0, so this test
// depends on the device type the fixture starts with.
TEST_F(SettingsForm, IsDesignedAsGiven) {
  TFormSettings d(form);
  EXPECT_EQ(d.Caption(), "Изменение установок прибора");
  EXPECT_EQ(d.Width(), 424);
  EXPECT_EQ(d.Height(), 310);
  EXPECT_EQ(d.Border, ui::BorderStyle::Dialog);
  EXPECT_FALSE(d.SystemMenu);
  EXPECT_EQ(d.Position, ui::FormPosition::MainFormCenter);
  // Holds references to the dialog's own controls, so a row is usable only while that dialog
  // lives.
  struct Row {
    ui::Label& Label;
    ui::Control& Input;
    const char* Caption;
  };
  const Row rows[] = {
      {d.Label3, d.ComboBoxSetProtocol, "Протокол"},
      {d.Label1, d.SpinEditNewAddr, "Адрес прибора:"},
      {d.Label2, d.ComboBoxBaudRate, "Скорость обмена:"},
      {d.LabelKt, d.EditKt, "Коэффициент трансформации тока:"},
      {d.LabelKn, d.EditKn, "Коэффициент трансформации напряжения:"},
      {d.LabelMax1, d.EditMax1, "Верхняяя уставка:"},
      {d.LabelMin1, d.EditMin1, "Нижняя уставка:"},
      {d.LabelMax2, d.EditMax2, "Верхняяя уставка Qmax:"},
      {d.LabelMin2, d.EditMin2, "Нижняя уставка Qmin:"},
  };
  // Starting at -1 lets a first row at 0 pass. After that each input must lie strictly below the
  // one before, which makes the table order the order on screen.
  int previousTop = -1;
  for (const Row& r : rows) {
    EXPECT_EQ(r.Label.Caption(), r.Caption);
    EXPECT_EQ(r.Label.Left(), 20) << r.Caption;
    EXPECT_EQ(r.Input.Left(), 286) << r.Caption;
    EXPECT_EQ(r.Input.Width(), 118) << r.Caption;
    EXPECT_GT(r.Input.Top(), previousTop) << r.Caption;
    previousTop = r.Input.Top();
  }
  EXPECT_TRUE(d.Label1.RightAligned);
  EXPECT_EQ(d.ComboBoxSetProtocol.Style, ui::ComboStyle::DropDown);
  EXPECT_EQ(d.ComboBoxSetProtocol.Items(), (std::vector<std::string>{"FT1.2", "MODBUS"}));
  EXPECT_EQ(d.ComboBoxSetProtocol.Hint(), "Установить протокол");
  EXPECT_EQ(d.SpinEditNewAddr.Hint(), "Новый адрес прибора");
  EXPECT_EQ(d.SpinEditNewAddr.MaxValue, 255);
  EXPECT_EQ(d.SpinEditNewAddr.MaxLength, 3);
  EXPECT_EQ(d.ComboBoxBaudRate.Style, ui::ComboStyle::DropDownList);
  EXPECT_EQ(d.ComboBoxBaudRate.Hint(), "Новая скорость обмена");
  EXPECT_EQ(d.ComboBoxBaudRate.Items(),
            (std::vector<std::string>{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
  for (ui::Edit* e : {&d.EditKt, &d.EditKn, &d.EditMax1, &d.EditMin1, &d.EditMax2, &d.EditMin2})
    EXPECT_EQ(e->Text(), "") << e->Name();
  EXPECT_EQ(d.ButtonOK.Caption(), "OK");
  EXPECT_TRUE(d.ButtonOK.Default);
  EXPECT_EQ(d.ButtonOK.ButtonModalResult, ui::ModalResult::Ok);
  EXPECT_EQ(d.ButtonCansel.Caption(), "Выход");
  EXPECT_EQ(d.ButtonCansel.ButtonModalResult, ui::ModalResult::Cancel);
  // The index in this array is the expected tab position: ButtonOK at 0, the protocol box at 10
  // although it is the topmost row.
  const ui::Control* tabOrder[] = {
      &d.ButtonOK, &d.ButtonCansel, &d.SpinEditNewAddr, &d.ComboBoxBaudRate, &d.EditMax1,           &d.EditMin1,
      &d.EditKt,   &d.EditKn,       &d.EditMax2,        &d.EditMin2,         &d.ComboBoxSetProtocol};
  for (int i = 0; i < int(std::size(tabOrder)); ++i) EXPECT_EQ(tabOrder[i]->TabOrder(), i) << tabOrder[i]->Name();
}

TEST_F(SettingsForm, StartsFromTheMainWindowsSelectorsWithNothingChanged) {
  // The selectors are set before the dialog exists because it copies them on construction. Index 6
  // is the seventh rate of the list, 57600.
  form.ComboBoxProtocol.SetItemIndex(1);
  form.SpinEditAdr.SetValue(17);
  form.ComboBoxBaudRate.SetItemIndex(6);
  TFormSettings d(form);
  EXPECT_EQ(d.ComboBoxSetProtocol.ItemIndex(), 1);
  EXPECT_EQ(d.SpinEditNewAddr.Value(), 17);
  EXPECT_EQ(d.ComboBoxBaudRate.Text(), "57600");
  // Filling in the start values must not count as a change, or pressing OK at once would send
  // them.
  EXPECT_EQ(d.ChangedFields, 0u);
}

TEST_F(SettingsForm, RowsFollowTheDeviceType) {
  struct Case {
    uint8_t Type;
    const char* Max1;
    const char* Min1;
    bool Kt, Kn, Second;
  };
  // 'A', 'B' and their small letters behave alike, but 'c' is not a form of 'C': it gets the plain
  // captions and every row, just as 0 does.
  const Case cases[] = {
      {'A', "Верхняяя уставка: Imax", "Нижняя уставка: Imin", true, false, false},
      {'a', "Верхняяя уставка: Imax", "Нижняя уставка: Imin", true, false, false},
      {'B', "Верхняяя уставка: Umax", "Нижняя уставка: Umin", false, true, false},
      {'b', "Верхняяя уставка: Umax", "Нижняя уставка: Umin", false, true, false},
      {'C', "Верхняяя уставка:", "Нижняя уставка:", false, false, false},
      {'K', "Верхняяя уставка: Pmax", "Нижняя уставка: Pmin", true, true, true},
      {'P', "Верхняяя уставка: Pmax", "Нижняя уставка: Pmin", true, true, false},
      {'T', "Верхняяя уставка: Qmax", "Нижняя уставка: Qmin", true, true, false},
      {'c', "Верхняяя уставка:", "Нижняя уставка:", true, true, true},
      {0, "Верхняяя уставка:", "Нижняя уставка:", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, char(c.Type)));
    state.DeviceType = c.Type;
    TFormSettings d(form);
    EXPECT_EQ(d.LabelMax1.Caption(), c.Max1);
    EXPECT_EQ(d.LabelMin1.Caption(), c.Min1);
    EXPECT_TRUE(d.EditMax1.Visible() && d.EditMin1.Visible());
    EXPECT_EQ(d.EditKt.Visible(), c.Kt);
    // A row that does not apply loses its label by an emptied caption, while its box is hidden.
    EXPECT_EQ(d.LabelKt.Caption().empty(), !c.Kt);
    EXPECT_EQ(d.EditKn.Visible(), c.Kn);
    EXPECT_EQ(d.LabelKn.Caption().empty(), !c.Kn);
    EXPECT_EQ(d.EditMax2.Visible() && d.EditMin2.Visible(), c.Second);
    EXPECT_EQ(d.LabelMax2.Caption().empty() && d.LabelMin2.Caption().empty(), !c.Second);
  }
}

TEST_F(SettingsForm, EachInputSetsItsOwnBitOfChangedFields) {
  // 'K' is a type that shows every row, so each of the nine inputs is in use.
  state.DeviceType = 'K';
  TFormSettings d(form);
  struct Case {
    std::function<void()> Change;
    uint32_t Bit;
  };
  const Case cases[] = {
      {[&] { d.SpinEditNewAddr.SetValue(4); }, 0x001},
      {[&] { d.ComboBoxBaudRate.UserSelect(2); }, 0x002},
      {[&] { d.EditKt.TypeKey(u'1'); }, 0x004},
      {[&] { d.EditKn.TypeKey(u'1'); }, 0x008},
      {[&] { d.EditMax1.TypeKey(u'1'); }, 0x010},
      {[&] { d.EditMin1.TypeKey(u'1'); }, 0x020},
      {[&] { d.EditMax2.TypeKey(u'1'); }, 0x040},
      {[&] { d.EditMin2.TypeKey(u'1'); }, 0x080},
      {[&] { d.ComboBoxSetProtocol.UserSelect(1); }, 0x100},
  };
  for (const Case& c : cases) {
    // Cleared before each change, so the exact comparison also fails when an input sets a second
    // bit.
    d.ChangedFields = 0;
    c.Change();
    EXPECT_EQ(d.ChangedFields, c.Bit);
  }
}

TEST_F(SettingsForm, NumberFilterAdmitsOnlyTheCharactersOfANumber) {
  for (char16_t key : std::u16string(u"\b+,-0123456789Ee")) {
    // The filter takes the key by reference and overwrites it, so a copy keeps the original for
    // the comparison.
    char16_t k = key;
    dialogs::NumberKeyFilter(app, k);
    EXPECT_EQ(k, key);
  }
  EXPECT_TRUE(backend.MessageBoxes().empty());
  // Seven refused keys, hence the seven boxes counted below. The point is among them because the
  // comma is the decimal separator, and so is the carriage return.
  for (char16_t key : std::u16string(u". /aZ\u0416\r")) {
    char16_t k = key;
    dialogs::NumberKeyFilter(app, k);
    EXPECT_EQ(k, 0) << int(key);
  }
  ASSERT_EQ(backend.MessageBoxes().size(), 7u);
  const ui::MessageBoxSpec& box = backend.MessageBoxes()[0];
  EXPECT_EQ(box.Text, FormatsText);
  EXPECT_EQ(box.Caption, "Неизвестный символ!");
  EXPECT_EQ(box.Buttons, ui::MessageButtons::Ok);
  EXPECT_EQ(box.Icon, ui::MessageIcon::None);
}

TEST_F(SettingsForm, APointTypedIsRefusedInEveryNumberBox) {
  state.DeviceType = 'K';
  TFormSettings d(form);
  for (ui::Edit* e : {&d.EditKt, &d.EditKn, &d.EditMax1, &d.EditMin1, &d.EditMax2, &d.EditMin2}) {
    // The point is dropped and typing goes on, which leaves "15". One refusal in each of six boxes
    // gives six message boxes.
    for (char16_t k : std::u16string(u"1.5")) e->TypeKey(k);
    EXPECT_EQ(e->Text(), "15") << e->Name();
  }
  EXPECT_EQ(backend.MessageBoxes().size(), 6u);
}

}  // namespace
