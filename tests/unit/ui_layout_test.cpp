// Where controls go inside their parent's client area, the rules every backend places its
// widgets by: aligned panels, a panel's border, radio group items, the tab order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/doubles/VirtualClock.h"
#include "ui/Application.h"
#include "ui/Layout.h"
#include "ui/headless/HeadlessBackend.h"

namespace ui {
namespace {

class UiLayout : public ::testing::Test {
 protected:
  platform::VirtualClock clock;
  HeadlessBackend backend{clock};
  Application app{clock, backend};
  Form form{app, "Form", 696, 397};
};

TEST_F(UiLayout, AlignedPanelsSpanTheWidthAndStack) {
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

TEST_F(UiLayout, SingleBorderPanelInsetsItsClientArea) {
  Panel bordered(&form, "Bordered", 0, 0, 100, 25);
  Panel plain(&form, "Plain", 0, 0, 100, 25);
  GroupBox group(&form, "Group", 0, 0, 100, 25);
  bordered.SingleBorder = true;
  EXPECT_EQ(ClientInset(bordered), 2);
  EXPECT_EQ(ClientInset(plain), 0);
  EXPECT_EQ(ClientInset(group), 0);
}

TEST(UiRadioLayout, ItemsSpreadBelowTheCaption) {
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

TEST_F(UiLayout, TabOrderPutsTheNumberedFirstAndTheRestInCreationOrder) {
  Button a(&form, "A", 0, 0, 10, 10);
  Button b(&form, "B", 0, 0, 10, 10);
  Button c(&form, "C", 0, 0, 10, 10);
  Button d(&form, "D", 0, 0, 10, 10);
  c.SetTabOrder(0);
  a.SetTabOrder(1);
  std::vector<std::string> names;
  for (const Control* control : InTabOrder(form)) names.push_back(control->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"C", "A", "B", "D"}));
}

}  // namespace
}  // namespace ui
