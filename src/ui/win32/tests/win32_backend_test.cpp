// The native windows of the Win32 backend against the model: frames and client areas,
// placement, tab order, typed characters through the key filter, the up-down arrows, speed
// buttons, Enter and Esc, modal forms and the model's timers in the native modal loops.
// Runs under wine on an X display (xvfb-run) or on Windows, on the real clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Timer.h"
#include "ui/win32/ControlView.h"
#include "ui/win32/SaveFileDialog.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32.h"
// The common dialogs' control numbers (cmb13: the file name), which Win32.h leaves out.
#include <dlgs.h>

#include "ui/win32/Win32Backend.h"

namespace ui::win32 {
namespace {

class TestForm final : public Form {
 public:
  explicit TestForm(Application& app) : Form(app, "TestForm", 400, 300) {
    Top.SetAlign(Align::Top);
    Top.SingleBorder = true;
    Bottom.SetAlign(Align::Bottom);
    Status.RightAligned = true;
    Spin.MaxValue = 255;
    Ok.Default = true;
    Cancel.Cancel = true;
    // Orders are the model's within each parent: the panel's controls come first, swapped.
    Top.SetTabOrder(0);
    Spin.SetTabOrder(0);
    Combo.SetTabOrder(1);
    Group.SetTabOrder(1);
    Ok.SetTabOrder(2);
    Cancel.SetTabOrder(3);
    Other.SetTabOrder(4);
    Combo.SetItems({"COM1", "COM2"});
  }
  Panel Top{this, "Top", 0, 0, 400, 25};
  SpinEdit Spin{&Top, "Spin", 136, 0, 66, 22};
  ComboBox Combo{&Top, "Combo", 0, 0, 66, 21};
  SpeedButton Start{&Top, "Start", 317, 0, 52, 20};
  SpeedButton Stop{&Top, "Stop", 366, 0, 30, 20};
  GroupBox Group{this, "Group", 7, 26, 300, 100};
  Edit Input{&Group, "Input", 19, 25, 130, 21};
  Label Status{this, "Status", 300, 150, 10, 13};
  Button Ok{this, "Ok", 10, 200, 75, 23};
  Button Cancel{this, "Cancel", 100, 200, 75, 23};
  Button Other{this, "Other", 190, 200, 75, 23};
  Panel Bottom{this, "Bottom", 0, 0, 400, 22};
};

HWND WindowOf(const Control& control) { return ControlView::Of(control)->Handle(); }

// A window's bounds in the client area of its form's window.
RECT InForm(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(HWND_DESKTOP, GetAncestor(window, GA_ROOT), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class Win32Backend : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Start.GroupIndex = form.Stop.GroupIndex = 1;
    form.Stop.SetDown(true);
    app.SetMainForm(form);
    backend.ShowForm(form);
    ASSERT_NE(WindowOf(form.Ok), nullptr) << "no window was created: wine needs an X display";
    app.ProcessMessages();
  }
  platform::RealClock clock;
  ui::Win32Backend backend{clock};
  Application app{clock, backend};
  TestForm form{app};
  SpeedButton& Start = form.Start;
};

TEST_F(Win32Backend, FramesHoldTheClientAreaOfTheForm) {
  struct Case {
    BorderStyle Border;
    bool SystemMenu;
  };
  for (const Case c :
       {Case{BorderStyle::Sizeable, true}, Case{BorderStyle::Dialog, false}, Case{BorderStyle::Dialog, true}}) {
    Form dialog(app, "Dialog", 229, 117);
    dialog.SetCaption("Прибор не найден");
    dialog.Border = c.Border;
    dialog.SystemMenu = c.SystemMenu;
    backend.ShowForm(dialog);
    HWND window = FindWindowW(L"Mv90Form", L"Прибор не найден");
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 229);
    EXPECT_EQ(client.bottom, 117);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_EQ((style & WS_SYSMENU) != 0, c.SystemMenu);
    EXPECT_EQ((style & WS_THICKFRAME) != 0, c.Border == BorderStyle::Sizeable);
    backend.HideForm(dialog);
  }
}

// A sizeable frame is dragged no smaller than the form's least client area.
TEST_F(Win32Backend, ASizeableFrameKeepsTheLeastClientArea) {
  form.MinClientWidth = 395;
  form.MinClientHeight = 47;
  HWND window = GetAncestor(WindowOf(form.Ok), GA_ROOT);
  SetWindowPos(window, nullptr, 0, 0, 100, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MINMAXINFO info{};
  SendMessageW(window, WM_GETMINMAXINFO, 0, LPARAM(&info));
  RECT outer{0, 0, 395, 47};
  AdjustWindowRectEx(&outer, GetWindowLongW(window, GWL_STYLE), FALSE, GetWindowLongW(window, GWL_EXSTYLE));
  EXPECT_EQ(info.ptMinTrackSize.x, outer.right - outer.left);
  EXPECT_EQ(info.ptMinTrackSize.y, outer.bottom - outer.top);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_GE(client.right, 395);
  EXPECT_GE(client.bottom, 47);
}

TEST_F(Win32Backend, ControlsStandWhereTheModelPutsThem) {
  const RECT input = InForm(WindowOf(form.Input));
  EXPECT_EQ(input.left, 7 + 19);
  EXPECT_EQ(input.top, 26 + 25);
  EXPECT_EQ(input.right - input.left, 130);
  // The top panel spans the width; inside its single border its client area starts 2 in.
  const RECT top = InForm(WindowOf(form.Top));
  EXPECT_EQ(top.left, 0);
  EXPECT_EQ(top.right, 400);
  EXPECT_EQ(InForm(WindowOf(form.Combo)).left, 2);
  EXPECT_EQ(InForm(WindowOf(form.Combo)).top, 2);
  const RECT bottom = InForm(WindowOf(form.Bottom));
  EXPECT_EQ(bottom.top, 300 - 22);
  // A right-aligned label grows to the left, to show its whole text.
  form.Status.SetCaption("Прибор не найден");
  const RECT status = InForm(WindowOf(form.Status));
  EXPECT_EQ(status.right, 310);
  EXPECT_LT(status.left, 300);
}

TEST_F(Win32Backend, TabMovesInTheModelsOrderPastSpeedButtons) {
  std::vector<HWND> expected{WindowOf(form.Spin), WindowOf(form.Combo),  WindowOf(form.Input),
                             WindowOf(form.Ok),   WindowOf(form.Cancel), WindowOf(form.Other)};
  HWND window = GetAncestor(WindowOf(form.Ok), GA_ROOT);
  std::vector<HWND> order;
  HWND item = nullptr;
  for (size_t i = 0; i < expected.size(); ++i) order.push_back(item = GetNextDlgTabItem(window, item, FALSE));
  EXPECT_EQ(order, expected);
}

TEST_F(Win32Backend, TypedCharactersPassTheKeyFilter) {
  std::vector<char16_t> seen;
  form.Input.OnKeyPress = [&](Control&, char16_t& key) {
    seen.push_back(key);
    if (key == u'.') key = u',';
    if (key == u'x') key = 0;
  };
  HWND input = WindowOf(form.Input);
  for (wchar_t key : {L'1', L'.', L'x', L'5', wchar_t(VK_BACK), L'2'}) SendMessageW(input, WM_CHAR, key, 0);
  SendMessageW(input, WM_CHAR, 3, 0);  // Ctrl+C goes to the field, not to the filter
  EXPECT_EQ(form.Input.Text(), "1,2");
  EXPECT_EQ(WindowText(input), "1,2");
  EXPECT_EQ(seen, (std::vector<char16_t>{u'1', u'.', u'x', u'5', char16_t(VK_BACK), u'2'}));
  EXPECT_EQ(form.Input.Caret(), 3);
  // From code: the field shows the model's text.
  form.Input.SetText("Ua = 230");
  EXPECT_EQ(WindowText(input), "Ua = 230");
}

TEST_F(Win32Backend, SpinEditRefusesLettersAndStepsWithinItsRange) {
  HWND field = WindowOf(form.Spin);
  SendMessageW(field, EM_SETSEL, 0, -1);  // the "0" shown at start is typed over
  for (wchar_t key : {L'2', L'a', L'5', L'4'}) SendMessageW(field, WM_CHAR, key, 0);
  EXPECT_EQ(form.Spin.Text(), "254");
  SendMessageW(field, WM_KEYDOWN, VK_UP, 0);  // the up-down control's arrow key
  EXPECT_EQ(form.Spin.Value(), 255);
  SendMessageW(field, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(form.Spin.Value(), 255);
  EXPECT_EQ(WindowText(field), "255");
  // What is typed stays as typed until the focus leaves the box.
  SetFocus(field);
  SendMessageW(field, EM_SETSEL, 0, -1);
  for (wchar_t key : {L'9', L'9', L'9'}) SendMessageW(field, WM_CHAR, key, 0);
  PostMessageW(field, WM_NULL, 0, 0);
  app.ProcessMessages();
  EXPECT_EQ(WindowText(field), "999");
  SetFocus(WindowOf(form.Input));
  PostMessageW(WindowOf(form.Input), WM_NULL, 0, 0);
  app.ProcessMessages();
  EXPECT_EQ(WindowText(field), "255");
}

// The native list steps with Up and Down, telling the model each change, and opens with
// Alt+Down; the form's key handling lets these keys through.
TEST_F(Win32Backend, ArrowKeysChangeADropDownsValueAndAltDownOpensIt) {
  int changes = 0;
  form.Combo.OnChange = [&] { ++changes; };
  form.Combo.SetItemIndex(0);
  HWND combo = WindowOf(form.Combo);
  SetFocus(combo);
  std::vector<int> seen;
  for (WPARAM key : {VK_DOWN, VK_DOWN, VK_UP}) {
    PostMessageW(combo, WM_KEYDOWN, key, 1);
    app.ProcessMessages();
    seen.push_back(form.Combo.ItemIndex());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 0}));
  EXPECT_GE(changes, 2);
  EXPECT_EQ(GetFocus(), combo);
  PostMessageW(combo, WM_SYSKEYDOWN, VK_DOWN, 1 | 1 << 29);  // bit 29: Alt is down
  app.ProcessMessages();
  EXPECT_NE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(Win32Backend, SpeedButtonsLatchInTheirGroupAndTakeNoFocus) {
  int clicks = 0;
  Start.OnClick = [&] { ++clicks; };
  SetFocus(WindowOf(form.Input));
  HWND start = WindowOf(Start);
  for (int i = 0; i < 2; ++i) {
    SendMessageW(start, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(start, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(Start.Down());
  EXPECT_FALSE(form.Stop.Down());
  EXPECT_EQ(GetFocus(), WindowOf(form.Input));
  // Released away from the button: no click.
  SendMessageW(start, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(start, WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
  EXPECT_EQ(clicks, 2);
}

TEST_F(Win32Backend, EnterClicksTheFocusedButtonElseTheDefaultOneAndEscTheCancelOne) {
  std::string clicked;
  for (Button* b : {&form.Ok, &form.Cancel, &form.Other}) b->OnClick = [&, b] { clicked += b->Name() + " "; };
  struct Case {
    Control* Focus;
    WPARAM Key;
  };
  for (const Case c : {Case{&form.Other, VK_RETURN}, Case{&form.Input, VK_RETURN}, Case{&form.Input, VK_ESCAPE}}) {
    SetFocus(WindowOf(*c.Focus));
    PostMessageW(WindowOf(*c.Focus), WM_KEYDOWN, c.Key, 0);
    app.ProcessMessages();
  }
  EXPECT_EQ(clicked, "Other Ok Cancel ");
  EXPECT_EQ(form.Input.Text(), "");  // Enter and Esc type nothing
}

TEST_F(Win32Backend, AModalFormDisablesTheMainWindowUntilItCloses) {
  HWND main = GetAncestor(WindowOf(form.Ok), GA_ROOT);
  Form dialog(app, "Dialog", 200, 100);
  Timer timer(app);
  timer.SetInterval(20);
  bool enabledMeanwhile = true;
  timer.OnTimer = [&] {
    enabledMeanwhile = IsWindowEnabled(main) != FALSE;
    dialog.SetModalResult(ModalResult::Ok);
  };
  timer.SetEnabled(true);
  EXPECT_EQ(dialog.ShowModal(), ModalResult::Ok);
  EXPECT_FALSE(enabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(main));
}

// A modal form opens active, with the focus inside, whatever its frame: a sizeable one is a
// normal window to the window manager, which need not activate it by itself.
TEST_F(Win32Backend, AModalFormOpensActiveWithTheFocusInside) {
  for (BorderStyle border : {BorderStyle::Dialog, BorderStyle::Sizeable}) {
    Form dialog(app, "Dialog", 200, 100);
    Edit field(&dialog, "Field", 10, 10, 100, 21);
    dialog.Border = border;
    Timer timer(app);
    timer.SetInterval(200);
    HWND active = nullptr, focus = nullptr;
    timer.OnTimer = [&] {
      active = GetActiveWindow();
      focus = GetFocus();
      dialog.SetModalResult(ModalResult::Ok);
    };
    timer.SetEnabled(true);
    dialog.ShowModal();
    EXPECT_EQ(active, GetAncestor(WindowOf(field), GA_ROOT)) << int(border);
    EXPECT_EQ(focus, WindowOf(field)) << int(border);
  }
}

// A message for the main window while a dialog it owns has the focus: the main form's focus
// stays its own, never a control of the dialog, which is gone once the dialog closes.
TEST_F(Win32Backend, TheFocusInADialogIsNeverTheMainFormsActiveControl) {
  HWND main = GetAncestor(WindowOf(form.Ok), GA_ROOT);
  Control* const before = form.ActiveControl;
  Form dialog(app, "Dialog", 200, 100);
  Edit field(&dialog, "Field", 10, 10, 100, 21);
  Timer timer(app);
  timer.SetInterval(20);
  int ticks = 0;
  timer.OnTimer = [&] {
    if (++ticks == 1) {
      SetFocus(WindowOf(field));
      PostMessageW(main, WM_NULL, 0, 0);
      return;
    }
    dialog.SetModalResult(ModalResult::Ok);
  };
  timer.SetEnabled(true);
  dialog.ShowModal();
  EXPECT_EQ(dialog.ActiveControl, &field);
  EXPECT_EQ(form.ActiveControl, before);
}

// The box is answered from the model's timer, which ticks only if the native loop of
// MessageBoxW lets it.
TEST_F(Win32Backend, TheModelsTimersTickWhileAMessageBoxIsOpen) {
  struct Case {
    MessageButtons Buttons;
    WPARAM Answer;
    ModalResult Expected;
  };
  for (const Case c :
       {Case{MessageButtons::Ok, IDOK, ModalResult::Ok}, Case{MessageButtons::YesNo, IDNO, ModalResult::No}}) {
    Timer timer(app);
    timer.SetInterval(20);
    int ticks = 0;
    timer.OnTimer = [&] {
      if (HWND box = FindWindowW(nullptr, L"  Калибровка невозможна!"); box && ++ticks == 3)
        PostMessageW(box, WM_COMMAND, c.Answer, 0);
    };
    timer.SetEnabled(true);
    EXPECT_EQ(app.MessageBox("Текущий адрес прибора = 5", "  Калибровка невозможна!", c.Buttons), c.Expected);
    EXPECT_EQ(ticks, 3);
  }
}

TEST_F(Win32Backend, TheWaitEndsAtTheDeadlineWithoutSpinning) {
  FILETIME created, ended, kernelBefore, userBefore, kernelAfter, userAfter;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernelBefore, &userBefore);
  const int64_t startUs = clock.NowUs(), deadlineUs = startUs + 200'000;
  // As the application's loop waits: what arrives meanwhile (painting) is processed.
  while (clock.NowUs() < deadlineUs) {
    backend.WaitForInput(app, deadlineUs);
    app.ProcessMessages();
  }
  const int64_t waitedUs = clock.NowUs() - startUs;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernelAfter, &userAfter);
  EXPECT_GE(waitedUs, 190'000);
  EXPECT_LT(waitedUs, 400'000);
  const auto busy100ns = (ULONGLONG(userAfter.dwLowDateTime) | ULONGLONG(userAfter.dwHighDateTime) << 32) -
                         (ULONGLONG(userBefore.dwLowDateTime) | ULONGLONG(userBefore.dwHighDateTime) << 32);
  EXPECT_LT(busy100ns, 500'000u);  // under 50 ms of the 200 ms on the processor
}

// The dialog is answered from the model's timer, as the user would: a folder opened, then a
// file name typed without its extension. The working directory holds the trace file, so the
// dialog must leave it as it was.
TEST_F(Win32Backend, TheSaveDialogGivesTheFileTypedAndLeavesTheWorkingDirectory) {
  std::wstring before(MAX_PATH, L'\0');
  before.resize(GetCurrentDirectoryW(MAX_PATH, before.data()));
  const std::wstring folder = before + L"\\sub";
  CreateDirectoryW(folder.c_str(), nullptr);
  SaveDialog dialog(app);
  dialog.DefaultExt = "txt";
  dialog.Filter = "текстовые(*.txt)|*.txt";
  Timer timer(app);
  timer.SetInterval(50);
  // First the folder, which the dialog opens, then the name.
  std::vector<const wchar_t*> typed{L"sub", L"series"};
  timer.OnTimer = [&] {
    HWND box = FindWindowW(L"#32770", nullptr);
    if (!box || !GetDlgItem(box, cmb13) || typed.empty()) return;
    SetDlgItemTextW(box, cmb13, typed.front());
    typed.erase(typed.begin());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  };
  timer.SetEnabled(true);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(Widen(dialog.FileName), folder + L"\\series.txt");
  std::wstring after(MAX_PATH, L'\0');
  after.resize(GetCurrentDirectoryW(MAX_PATH, after.data()));
  EXPECT_EQ(after, before);
  RemoveDirectoryW(folder.c_str());
}

// A box shown before any window of the program (a second copy refused at start) comes to the
// front, above other programs' windows.
TEST(Win32MessageBox, WithNoWindowUnderItComesToTheFront) {
  platform::RealClock clock;
  ui::Win32Backend backend{clock};
  Application app{clock, backend};
  Timer timer(app);
  timer.SetInterval(50);
  HWND foreground = nullptr, box = nullptr;
  timer.OnTimer = [&] {
    box = FindWindowW(nullptr, L"mv90cfg");
    if (!box || !IsWindowVisible(box)) return;
    foreground = GetForegroundWindow();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  };
  timer.SetEnabled(true);
  app.MessageBox("Запустите программу из другой папки.", "mv90cfg", MessageButtons::Ok, MessageIcon::Error);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(foreground, box);
}

TEST(SaveFileDialogFilter, PartsEndInNullsAndTheListInOneMore) {
  EXPECT_EQ(DialogFilter("текстовые(*.txt)|*.txt"), std::wstring(L"текстовые(*.txt)\0*.txt\0\0", 24));
  EXPECT_EQ(DialogFilter("a|*.a|b|*.b;*.c"), std::wstring(L"a\0*.a\0b\0*.b;*.c\0\0", 17));
  EXPECT_EQ(DialogFilter(""), L"");
}

}  // namespace
}  // namespace ui::win32
