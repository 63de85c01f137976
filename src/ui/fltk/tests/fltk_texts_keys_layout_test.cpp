// The pure parts of the FLTK backend: texts, key translation, placement of controls.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "ui/Application.h"
#include "ui/fltk/Fltk.h"
#include "ui/fltk/Keys.h"
#include "ui/fltk/Labels.h"
#include "ui/fltk/Layout.h"
#include "ui/fltk/Look.h"
#include "ui/headless/HeadlessBackend.h"

namespace ui::fltk {
namespace {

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
  EXPECT_EQ(MenuLabel("A&B&&"), "A&&B&&&&");
}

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

TEST(FltkKeys, ShiftStateTakesShiftAltCtrlOnly) {
  EXPECT_EQ(ShiftState(FL_ALT), ShiftAlt);
  EXPECT_EQ(ShiftState(FL_ALT | FL_CAPS_LOCK | FL_NUM_LOCK), ShiftAlt);
  EXPECT_EQ(ShiftState(FL_SHIFT | FL_CTRL), ShiftShift | ShiftCtrl);
  EXPECT_EQ(ShiftState(FL_BUTTON1), ShiftNone);
}

TEST(FltkLook, FontSizesOfTheWindowsFont) {
  EXPECT_EQ(FontSize(Font{}), 11);
  EXPECT_EQ(FontSize(Font{"MS Sans Serif", 11, Charset::Russian}), 12);
  EXPECT_EQ(FontFace(Font{}), FL_HELVETICA);
  EXPECT_EQ(FontFace(Font{"Courier New", 10}), FL_COURIER);
}

class FltkLayout : public ::testing::Test {
 protected:
  platform::VirtualClock clock;
  HeadlessBackend backend{clock};
  Application app{clock, backend};
  Form form{app, "Form", 696, 397};
};

TEST_F(FltkLayout, AlignedPanelsSpanTheWidthAndStack) {
  Panel top1(&form, "Top1", 50, 60, 10, 25);
  Panel plain(&form, "Plain", 7, 26, 100, 50);
  Panel top2(&form, "Top2", 0, 0, 10, 30);
  Panel bottom(&form, "Bottom", 5, 5, 10, 22);
  top1.SetAlign(Align::Top);
  top2.SetAlign(Align::Top);
  bottom.SetAlign(Align::Bottom);
  EXPECT_EQ(PlaceInParent(top1, 696, 397), (Rect{0, 0, 696, 25}));
  EXPECT_EQ(PlaceInParent(top2, 696, 397), (Rect{0, 25, 696, 30}));
  EXPECT_EQ(PlaceInParent(bottom, 696, 397), (Rect{0, 375, 696, 22}));
  EXPECT_EQ(PlaceInParent(plain, 696, 397), (Rect{7, 26, 100, 50}));
  top1.SetVisible(false);
  EXPECT_EQ(PlaceInParent(top2, 800, 397), (Rect{0, 0, 800, 30}));
}

TEST_F(FltkLayout, SingleBorderPanelInsetsItsClientArea) {
  Panel bordered(&form, "Bordered", 0, 0, 100, 25);
  Panel plain(&form, "Plain", 0, 0, 100, 25);
  GroupBox group(&form, "Group", 0, 0, 100, 25);
  bordered.SingleBorder = true;
  EXPECT_EQ(ClientInset(bordered), 2);
  EXPECT_EQ(ClientInset(plain), 0);
  EXPECT_EQ(ClientInset(group), 0);
}

TEST(FltkRadioLayout, ItemsSpreadBelowTheCaption) {
  // Seven channels in one column of a 52 x 176 group with a 13-pixel caption: 158 pixels
  // shared by 7 items of 22, the 4 left over split above.
  const auto one = RadioItemRects(52, 176, 13, 7, 1);
  ASSERT_EQ(one.size(), 7u);
  EXPECT_EQ(one.front(), (Rect{8, 16, 42, 22}));
  EXPECT_EQ(one.back(), (Rect{8, 148, 42, 22}));
  const auto two = RadioItemRects(210, 100, 13, 3, 2);
  ASSERT_EQ(two.size(), 3u);
  EXPECT_EQ(two[1], (Rect{8, 55, 100, 41}));
  EXPECT_EQ(two[2], (Rect{108, 14, 100, 41}));
  EXPECT_TRUE(RadioItemRects(52, 176, 13, 0, 1).empty());
}

}  // namespace
}  // namespace ui::fltk
