// The pure parts of the FLTK backend: texts, key translation, fonts.
#include <gtest/gtest.h>

#include "ui/Form.h"
#include "ui/fltk/DropDown.h"
#include "ui/fltk/Fltk.h"
#include "ui/fltk/Keys.h"
#include "ui/fltk/Labels.h"
#include "ui/fltk/Look.h"

namespace ui::fltk {
namespace {

// A "\r\n" pair must count as one break: "a\r\n\r\nb" gives two newlines, not four. A lone "\r" is
// a break too.
TEST(FltkTexts, LineBreaksBecomeNewlinesAndBlanksStay) {
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"Допустимые форматы ввода:\r\n     +123,4567\r\n     -1,234567e2",
       "Допустимые форматы ввода:\n     +123,4567\n     -1,234567e2"},
      {"a\rb", "a\nb"},
      {"a\nb", "a\nb"},
      {"a\r\n\r\nb\r\n", "a\n\nb\n"},
      {"                   Ошибка!", "                   Ошибка!"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextLines(c.In), c.Out) << c.In;
}

TEST(FltkTexts, MenuLabelKeepsAmpersandAndSlash) {
  EXPECT_EQ(MenuLabel("/dev/ttyUSB0"), "/dev/ttyUSB0");
  // FLTK menus take a single '&' as a shortcut mark and a doubled one as the character, so three
  // become six.
  EXPECT_EQ(MenuLabel("A&B&&"), "A&&B&&&&");
}

// The pattern is added in brackets unless the description already ends with it in the chooser's
// own form, so a list written with ';' is repeated in braces. Tabs part the filters, and a
// description without a pattern is dropped.
TEST(FltkTexts, FileFilterInChooserForm) {
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"текстовые(*.txt)|*.txt", "текстовые(*.txt)"},
      {"Text|*.txt|All|*.*", "Text (*.txt)\tAll (*.*)"},
      {"Logs|*.txt;*.log", "Logs ({*.txt,*.log})"},
      {"Logs(*.txt;*.log)|*.txt;*.log", "Logs(*.txt;*.log) ({*.txt,*.log})"},
      {"Broken|*.txt|Dangling", "Broken (*.txt)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileChooserFilter(c.In), c.Out) << c.In;
}

// Letters map to their capitals and keypad digits to 0x60 plus the digit. Keys without a
// translation, modifiers among them, give 0.
TEST(FltkKeys, VirtualKeysAsWindowsNumbersThem) {
  const struct {
    int FlKey;
    uint16_t Vk;
  } cases[] = {
      {'f', 'F'},          {'a', 'A'},      {'z', 'Z'},        {'7', '7'},      {' ', ' '},        {FL_Enter, 13},
      {FL_KP_Enter, 13},   {FL_Escape, 27}, {FL_BackSpace, 8}, {FL_Tab, 9},     {FL_F + 1, 0x70},  {FL_F + 12, 0x7B},
      {FL_KP + '3', 0x63}, {FL_Left, 0x25}, {FL_Delete, 0x2E}, {FL_Shift_L, 0}, {FL_Caps_Lock, 0}, {'[', 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKey(c.FlKey), c.Vk) << c.FlKey;
}

// FLTK keeps locks and mouse buttons in the same state word; left in, they would break exact
// comparisons such as shift == ShiftAlt.
TEST(FltkKeys, ShiftStateTakesShiftAltCtrlOnly) {
  EXPECT_EQ(ShiftState(FL_ALT), ShiftAlt);
  EXPECT_EQ(ShiftState(FL_ALT | FL_CAPS_LOCK | FL_NUM_LOCK), ShiftAlt);
  EXPECT_EQ(ShiftState(FL_SHIFT | FL_CTRL), ShiftShift | ShiftCtrl);
  EXPECT_EQ(ShiftState(FL_BUTTON1), ShiftNone);
}

TEST(FltkKeys, ArrowsStepAClosedListAndAltDownOpensIt) {
  const struct {
    int Key, State;
    ListKey Action;
  } cases[] = {
      {FL_Down, 0, ListKey::Next},        {FL_Up, FL_NUM_LOCK, ListKey::Previous},
      {FL_Down, FL_ALT, ListKey::Open},   {FL_Up, FL_ALT, ListKey::Open},
      {FL_F + 4, 0, ListKey::Open},       {FL_Down, FL_CTRL, ListKey::None},
      {FL_Down, FL_SHIFT, ListKey::None}, {FL_F + 4, FL_ALT, ListKey::None},
      {FL_Tab, 0, ListKey::None},         {FL_Left, 0, ListKey::None},
  };
  for (const auto& c : cases) EXPECT_EQ(ListKeyOf(c.Key, c.State), c.Action) << c.Key << " " << c.State;
}

// The size is converted, not passed through: 11 becomes 12.
TEST(FltkLook, FontSizesOfTheWindowsFont) {
  EXPECT_EQ(FontSize(Font{}), 11);
  EXPECT_EQ(FontSize(Font{"MS Sans Serif", 11, Charset::Russian}), 12);
  EXPECT_EQ(FontFace(Font{}), FL_HELVETICA);
  EXPECT_EQ(FontFace(Font{"Courier New", 10}), FL_COURIER);
}

}  // namespace
}  // namespace ui::fltk
