// The controls' rules the program relies on: change events, the speed button group and
// the routing of keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/doubles/VirtualClock.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

class UiControls : public testing::Test {
 protected:
  platform::VirtualClock clock;
  ui::HeadlessBackend backend{clock};
  ui::Application app{clock, backend};
  ui::Form form{app, "FormMain", 696, 397};
  ui::Panel panel1{&form, "Panel1", 0, 0, 696, 25};
};

TEST_F(UiControls, SpinEditAndEditFireOnChangeWhenCodeSetsADifferentValue) {
  ui::SpinEdit spin{&panel1, "SpinEditAdr", 136, 0, 66, 22};
  spin.MaxValue = 255;
  std::vector<int> spinSeen;  // the value as OnChange sees it
  spin.OnChange = [&] { spinSeen.push_back(spin.Value()); };
  for (int value : {5, 5, 300, 999, 0}) spin.SetValue(value);
  EXPECT_EQ(spinSeen, (std::vector<int>{5, 255, 0}));  // 300 and 999 both end at the maximum

  ui::Edit edit{&form, "EditUa", 19, 25, 130, 21};
  std::vector<std::string> editSeen;
  edit.OnChange = [&] { editSeen.push_back(edit.Text()); };
  for (const char* text : {"220,1", "220,1", "", ""}) edit.SetText(text);
  EXPECT_EQ(editSeen, (std::vector<std::string>{"220,1", ""}));
}

TEST_F(UiControls, ComboBoxFiresOnChangeOnlyForTheUsersChoice) {
  ui::ComboBox combo{&panel1, "ComboBoxBaudRate", 67, 0, 68, 21};
  combo.SetItems({"1200", "2400", "4800", "9600", "19200"});
  std::vector<int> seen;
  combo.OnChange = [&] { seen.push_back(combo.ItemIndex()); };

  combo.SetItemIndex(4);
  EXPECT_EQ(combo.ItemIndex(), 4);
  EXPECT_EQ(combo.Text(), "19200");
  EXPECT_TRUE(seen.empty());

  combo.UserSelect(1);
  backend.Select(combo, 3);
  app.ProcessMessages();
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
  EXPECT_EQ(combo.Text(), "9600");
}

TEST_F(UiControls, SpeedButtonGroupKeepsExactlyOnePressed) {
  ui::SpeedButton start{&panel1, "SpeedButtonStart", 317, 0, 52, 20};
  ui::SpeedButton stop{&panel1, "SpeedButtonStop", 366, 0, 53, 20};
  ui::Panel panel2{&form, "Panel2", 0, 375, 696, 22};
  ui::SpeedButton elsewhere{&panel2, "SpeedButtonOther", 0, 0, 50, 20};  // same group, other parent
  for (ui::SpeedButton* b : {&start, &stop, &elsewhere}) b->GroupIndex = 1;
  stop.SetDown(true);
  elsewhere.SetDown(true);
  std::vector<std::string> clicks;
  start.OnClick = [&] { clicks.push_back(start.Down() ? "start pressed" : "start up"); };
  stop.OnClick = [&] { clicks.push_back("stop"); };

  backend.Click(start);
  app.ProcessMessages();
  EXPECT_TRUE(start.Down());
  EXPECT_FALSE(stop.Down());

  backend.Click(start);  // a pressed button stays pressed and still reports its click
  app.ProcessMessages();
  EXPECT_TRUE(start.Down());
  EXPECT_FALSE(stop.Down());
  EXPECT_EQ(clicks, (std::vector<std::string>{"start pressed", "start pressed"}));

  stop.SetDown(true);  // pressing from code releases the other and clicks nothing
  EXPECT_FALSE(start.Down());
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_TRUE(elsewhere.Down());
}

// Keys go to the short-cut hooks first, then to the form when its key preview is on, then
// Enter to the focused button (the default one when the focus is elsewhere), Esc to the
// cancel button, and an editing key to the focused box. Characters are typed separately.
TEST_F(UiControls, KeysAreRoutedHooksFirstThenFormThenControls) {
  enum Focus { OnEdit, OnOk, OnCancel };
  struct Case {
    const char* name;
    uint16_t key;
    int shift;
    bool keyPreview;
    Focus focus;
    std::vector<std::string> reached;
  };
  const Case cases[] = {
      {"short cut handled by the hook", 'F', ui::ShiftAlt, true, OnEdit, {"hook"}},
      {"short cut the hook passes", 'F', ui::ShiftCtrl, true, OnEdit, {"hook", "form"}},
      {"a letter key types nothing by itself", 'A', ui::ShiftNone, true, OnEdit, {"hook", "form"}},
      {"Delete discarded by the form", ui::VK_DELETE, ui::ShiftNone, true, OnEdit, {"hook", "form"}},
      {"Delete edits the focused box", ui::VK_DELETE, ui::ShiftNone, false, OnEdit, {"hook", "edit 2,5"}},
      {"Enter in a box", ui::VK_RETURN, ui::ShiftNone, true, OnEdit, {"hook", "form", "OK"}},
      {"Enter on the focused OK", ui::VK_RETURN, ui::ShiftNone, false, OnOk, {"hook", "OK"}},
      {"Enter on the focused cancel button", ui::VK_RETURN, ui::ShiftNone, false, OnCancel, {"hook", "Cancel"}},
      {"Esc with the focus on OK", ui::VK_ESCAPE, ui::ShiftNone, true, OnOk, {"hook", "form", "Cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Form dialog{app, "FormTest", 300, 200};
    ui::Edit edit{&dialog, "EditParam", 10, 10, 100, 21};
    ui::Button ok{&dialog, "ButtonOK", 10, 150, 75, 25};
    ui::Button cancel{&dialog, "ButtonCancel", 100, 150, 75, 25};
    ok.Default = true;
    cancel.Cancel = true;
    edit.SetText("12,5");
    ui::ApplicationEvents events{app};
    std::vector<std::string> reached;
    events.OnShortCut = [&](uint16_t key, int shift, bool& handled) {
      reached.push_back("hook");
      handled = key == 'F' && shift == ui::ShiftAlt;
    };
    dialog.KeyPreview = c.keyPreview;
    dialog.OnKeyDown = [&](uint16_t& key, int) {
      reached.push_back("form");
      if (key == ui::VK_DELETE) key = 0;
    };
    edit.OnChange = [&] { reached.push_back("edit " + edit.Text()); };
    ok.OnClick = [&] { reached.push_back("OK"); };
    cancel.OnClick = [&] { reached.push_back("Cancel"); };

    ui::Control* focused[] = {&edit, &ok, &cancel};
    backend.Key(dialog, c.key, c.shift, focused[c.focus]);
    app.ProcessMessages();

    EXPECT_EQ(reached, c.reached);
  }
}

TEST_F(UiControls, EnterClicksTheDefaultButtonWhichEndsTheModalRun) {
  ui::Form dialog{app, "FormTest", 300, 200};
  ui::Button hidden{&dialog, "ButtonHidden", 10, 120, 75, 25};
  ui::Button ok{&dialog, "ButtonOK", 10, 150, 75, 25};
  hidden.Default = true;
  hidden.SetVisible(false);  // a hidden button is not the default one
  ok.Default = true;
  ok.ButtonModalResult = ui::ModalResult::Ok;
  backend.Key(dialog, ui::VK_RETURN, ui::ShiftNone);

  EXPECT_EQ(dialog.ShowModal(), ui::ModalResult::Ok);
}

}  // namespace
