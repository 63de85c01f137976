// The widgets of the FLTK backend against the model: placement, following changes, user
// input going back into the model, key preview and the blocking wait. Needs an X display
// (run under xvfb-run); skipped without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/doubles/VirtualClock.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Timer.h"
#include "ui/fltk/ControlView.h"
#include "ui/fltk/Display.h"
#include "ui/fltk/Fltk.h"
#include "ui/fltk/FltkBackend.h"
#include "ui/fltk/FormWindow.h"
#include "ui/fltk/Look.h"

// After the backend's headers, which keep X11's None macro away from the model's names.
#include <FL/x.H>

namespace ui::fltk {
namespace {

class TestForm final : public Form {
 public:
  explicit TestForm(Application& app) : Form(app, "TestForm", 400, 300) {
    Top.SetAlign(Align::Top);
    Top.SingleBorder = true;
    Bottom.SetAlign(Align::Bottom);
    Spin.MaxValue = 255;
    Combo.SetItems({"/dev/ttyS0", "/dev/ttyUSB0"});
    Combo.SetItemIndex(0);
  }
  Panel Top{this, "Top", 0, 0, 400, 25};
  ComboBox Combo{&Top, "Combo", 0, 0, 66, 21};
  SpinEdit Spin{&Top, "Spin", 136, 0, 66, 22};
  GroupBox Group{this, "Group", 7, 26, 300, 100};
  Edit Input{&Group, "Input", 19, 25, 130, 21};
  Button Ok{this, "Ok", 10, 200, 75, 23};
  Panel Bottom{this, "Bottom", 0, 0, 400, 22};
};

Fl_Widget& WidgetOf(const Control& control) { return ControlView::Of(control)->Widget(); }

// A key press as FLTK reports it.
void SetKey(int key, const char* text, int state = 0) {
  Fl::e_keysym = key;
  Fl::e_text = const_cast<char*>(text);
  Fl::e_length = int(std::string(text).size());
  Fl::e_state = state;
}

class FltkWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    OpenDisplay();
    window = std::make_unique<FormWindow>(form);
  }
  void TearDown() override { form.SetObserver(nullptr); }

  platform::RealClock clock;
  FltkBackend backend{clock};
  Application app{clock, backend};
  TestForm form{app};
  std::unique_ptr<FormWindow> window;
};

TEST_F(FltkWidgets, ControlsSitInTheirParentsClientArea) {
  const auto at = [](const Control& c) {
    const Fl_Widget& w = WidgetOf(c);
    return std::vector<int>{w.x(), w.y(), w.w(), w.h()};
  };
  EXPECT_EQ(at(form.Top), (std::vector<int>{0, 0, 400, 25}));
  EXPECT_EQ(at(form.Combo), (std::vector<int>{2, 2, 66, 21}));
  EXPECT_EQ(at(form.Input), (std::vector<int>{26, 51, 130, 21}));
  EXPECT_EQ(at(form.Bottom), (std::vector<int>{0, 278, 400, 22}));
  window->resize(window->x(), window->y(), 500, 350);
  EXPECT_EQ(at(form.Top), (std::vector<int>{0, 0, 500, 25}));
  EXPECT_EQ(at(form.Combo), (std::vector<int>{2, 2, 66, 21}));
  EXPECT_EQ(at(form.Bottom), (std::vector<int>{0, 328, 500, 22}));
  EXPECT_EQ(at(form.Input), (std::vector<int>{26, 51, 130, 21}));
}

TEST_F(FltkWidgets, WidgetsFollowTheModelAtOnce) {
  form.Ok.SetCaption("Выход");
  form.Ok.SetHint("Выход из программы");
  EXPECT_STREQ(WidgetOf(form.Ok).label(), "Выход");
  EXPECT_EQ(WidgetOf(form.Ok).tooltip(), nullptr);
  form.Ok.SetShowHint(true);
  EXPECT_STREQ(WidgetOf(form.Ok).tooltip(), "Выход из программы");
  form.Ok.SetEnabled(false);
  EXPECT_FALSE(WidgetOf(form.Ok).active());
  form.Group.SetVisible(false);
  EXPECT_FALSE(WidgetOf(form.Group).visible());
  form.Group.SetBounds(17, 36, 300, 100);
  EXPECT_EQ(WidgetOf(form.Input).x(), 36);
  EXPECT_EQ(WidgetOf(form.Input).y(), 61);
  form.Input.SetText("Ua = 220,0");
  EXPECT_STREQ(static_cast<Fl_Input&>(WidgetOf(form.Input)).value(), "Ua = 220,0");
  form.Combo.SetItemIndex(1);
  EXPECT_EQ(static_cast<Fl_Choice&>(WidgetOf(form.Combo)).value(), 1);
  EXPECT_STREQ(static_cast<Fl_Choice&>(WidgetOf(form.Combo)).text(), "/dev/ttyUSB0");
}

// A window that goes while its form stays lets go of the controls: the next window builds
// their widgets anew and they follow the model again.
TEST_F(FltkWidgets, AWindowThatGoesBeforeItsFormLetsGoOfTheControls) {
  window.reset();
  EXPECT_EQ(ControlView::Of(form.Ok), nullptr);
  EXPECT_EQ(ControlView::Of(form.Input), nullptr);
  window = std::make_unique<FormWindow>(form);
  form.Ok.SetCaption("Выход");
  EXPECT_STREQ(WidgetOf(form.Ok).label(), "Выход");
  EXPECT_EQ(WidgetOf(form.Input).window(), window.get());
}

TEST_F(FltkWidgets, TypedKeysPassTheModelsFilter) {
  std::u16string seen;
  form.Input.OnKeyPress = [&](Control&, char16_t& key) {
    seen += key;
    if (key == '.') key = 0;
  };
  auto& input = WidgetOf(form.Input);
  for (const char* text : {"1", ".", "ж", "2"}) {
    SetKey(text[0] == '.' ? '.' : 'x', text);
    EXPECT_EQ(input.handle(FL_KEYBOARD), 1);
  }
  SetKey(FL_BackSpace, "\b");
  input.handle(FL_KEYBOARD);
  EXPECT_EQ(seen, u"1.ж2\b");
  EXPECT_EQ(form.Input.Text(), "1ж");
  EXPECT_STREQ(static_cast<Fl_Input&>(input).value(), "1ж");
  SetKey(FL_Delete, "");
  EXPECT_EQ(input.handle(FL_KEYBOARD), 1);
  EXPECT_EQ(form.Input.Text(), "1ж");
  SetKey(FL_Tab, "\t");
  EXPECT_EQ(input.handle(FL_KEYBOARD), 0);
}

TEST_F(FltkWidgets, ClicksAndPicksReachTheModel) {
  int clicks = 0, changes = 0;
  form.Ok.ButtonModalResult = ModalResult::Ok;
  form.Ok.OnClick = [&] { ++clicks; };
  form.Combo.OnChange = [&] { ++changes; };
  WidgetOf(form.Ok).do_callback();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form.GetModalResult(), ModalResult::Ok);
  auto& choice = static_cast<Fl_Choice&>(WidgetOf(form.Combo));
  choice.value(1);
  choice.do_callback();
  EXPECT_EQ(form.Combo.ItemIndex(), 1);
  EXPECT_EQ(changes, 1);
  form.Ok.SetEnabled(false);
  WidgetOf(form.Ok).do_callback();
  EXPECT_EQ(clicks, 1);
}

// The field keeps what is typed until it loses the focus; the arrows and the Up and Down
// keys step within the limits.
TEST_F(FltkWidgets, SpinEditKeepsTheTypedTextAndStepsWithinItsLimits) {
  auto& box = *WidgetOf(form.Spin).as_group();
  auto& field = static_cast<Fl_Input&>(*box.child(0));
  SetKey(FL_Tab, "\t");
  field.handle(FL_FOCUS);  // reached with Tab: its text is selected
  for (const char* key : {"9", "x", "9", "9"}) {
    SetKey(key[0], key);
    field.handle(FL_KEYBOARD);
  }
  EXPECT_STREQ(field.value(), "999");
  EXPECT_EQ(form.Spin.Value(), 255);
  field.handle(FL_UNFOCUS);
  EXPECT_STREQ(field.value(), "255");
  SetKey(FL_Up, "");
  field.handle(FL_KEYBOARD);
  EXPECT_EQ(form.Spin.Value(), 255);
  box.child(2)->do_callback();  // a press on the down arrow
  EXPECT_STREQ(field.value(), "254");
  form.Spin.SetValue(0);
  SetKey(FL_Down, "");
  field.handle(FL_KEYBOARD);
  EXPECT_STREQ(field.value(), "0");
}

// The widget shows the model's caret and selection, byte offsets for the model's character
// positions, and the mouse and pastes go back to the model.
TEST_F(FltkWidgets, EditBoxShowsTheModelsCaretAndTakesTheMouseAndPastes) {
  auto& input = static_cast<Fl_Input&>(WidgetOf(form.Input));
  form.Input.SetText("Щит 12,5");
  EXPECT_EQ(input.position(), 0);
  for (int key : {FL_End, FL_Left}) {
    SetKey(key, "");
    input.handle(FL_KEYBOARD);
  }
  SetKey(FL_Home, "", FL_SHIFT);
  input.handle(FL_KEYBOARD);
  EXPECT_EQ(form.Input.SelText(), "Щит 12,");
  EXPECT_EQ(input.mark(), 10);  // after "Щит 12," in bytes
  EXPECT_EQ(input.position(), 0);
  SetKey('7', "7");
  input.handle(FL_KEYBOARD);
  EXPECT_STREQ(input.value(), "75");

  Fl::e_text = const_cast<char*>("Ж3");
  Fl::e_length = 3;
  input.handle(FL_PASTE);
  EXPECT_EQ(form.Input.Text(), "7Ж35");
  EXPECT_EQ(input.position(), 4);

  window->show();
  Fl::e_keysym = FL_Button + 1;
  Fl::e_state = FL_BUTTON1;
  Fl::e_x = input.x() + 3;
  Fl::e_y = input.y() + input.h() / 2;
  input.handle(FL_PUSH);
  Fl::e_x = input.x() + input.w() - 3;
  input.handle(FL_DRAG);
  input.handle(FL_RELEASE);
  EXPECT_EQ(form.Input.SelStart(), 0);
  EXPECT_EQ(form.Input.SelLength(), 4);
}

TEST_F(FltkWidgets, KeysReachTheFormFirstAndEscNeverClosesIt) {
  form.KeyPreview = true;
  std::vector<std::pair<uint16_t, int>> keys;
  form.OnKeyDown = [&](uint16_t& key, int shift) { keys.emplace_back(key, shift); };
  int closes = 0;
  form.OnClose = [&](CloseAction&) { ++closes; };
  SetKey('f', "f", FL_ALT);
  EXPECT_FALSE(window->PreviewKey());
  SetKey(FL_Escape, "\x1b");
  EXPECT_EQ(FormWindow::DispatchEvent(FL_KEYDOWN, window.get()), 1);
  EXPECT_EQ(keys, (std::vector<std::pair<uint16_t, int>>{{'F', ShiftAlt}, {27, ShiftNone}}));
  EXPECT_EQ(closes, 0);
}

class TabForm final : public Form {
 public:
  explicit TabForm(Application& app) : Form(app, "TabForm", 300, 200) {
    First.SetTabOrder(0);
    Second.SetTabOrder(1);
    Spin.SetTabOrder(2);
    Combo.SetTabOrder(3);
    Combo.Style = ComboStyle::DropDown;
    Combo.SetItems({"Ia", "Ib"});
    Radio.SetTabOrder(4);
    Radio.Items = {"Ia", "Ib", "Ic"};
    Radio.SetItemIndex(1);
  }
  Button Second{this, "Second", 10, 10, 75, 23};
  GroupBox Group{this, "Group", 10, 40, 200, 60};
  Edit Inner{&Group, "Inner", 10, 20, 100, 21};
  SpinEdit Spin{this, "Spin", 10, 110, 66, 22};
  ComboBox Combo{this, "Combo", 100, 110, 100, 21};  // with an edit field
  RadioGroup Radio{this, "Radio", 220, 10, 70, 90};
  Button First{this, "First", 10, 150, 75, 23};
};

// A form starts at its active control, else at the first control of its tab order that takes
// the focus (without one, Tab moves nowhere); Tab follows the tab order, the spin edit being
// one stop and so the combo box and the radio group, and wraps round.
TEST_F(FltkWidgets, FocusStartsInTabOrderAndTabFollowsIt) {
  struct Case {
    const char* name;
    std::function<void(TabForm&)> setUp;
    std::vector<std::string> stops;  // the focused control at show, then after each Tab
  };
  const std::vector<Case> cases = {
      {"no active control", [](TabForm&) {}, {"First", "Second", "Spin", "Combo", "Radio", "Inner", "First"}},
      {"first disabled",
       [](TabForm& f) { f.First.SetEnabled(false); },
       {"Second", "Spin", "Combo", "Radio", "Inner", "Second"}},
      {"active control", [](TabForm& f) { f.ActiveControl = &f.Inner; }, {"Inner", "First"}},
  };
  for (const Case& c : cases) {
    TabForm tabs(app);
    c.setUp(tabs);
    auto tabWindow = std::make_unique<FormWindow>(tabs);
    tabWindow->show();
    tabWindow->FocusActiveControl();
    const auto focused = [&]() -> std::string {
      for (Control* control : {(Control*)&tabs.First, (Control*)&tabs.Second, (Control*)&tabs.Inner})
        if (Fl::focus() == &WidgetOf(*control)) return control->Name();
      for (Control* control : {(Control*)&tabs.Spin, (Control*)&tabs.Combo, (Control*)&tabs.Radio})
        if (Fl::focus() && Fl::focus()->parent() == &WidgetOf(*control)) return control->Name();
      return "none";
    };
    std::vector<std::string> stops{focused()};
    for (size_t i = 1; i < c.stops.size(); ++i) {
      SetKey(FL_Tab, "\t");
      Fl::handle(FL_KEYBOARD, tabWindow.get());
      stops.push_back(focused());
    }
    EXPECT_EQ(stops, c.stops) << c.name;
    tabWindow->hide();
    tabs.SetObserver(nullptr);
  }
}

// The radio group's focus stands at its checked item; the arrow keys check the next or the
// previous item, round the group, and the focus goes with the check.
TEST_F(FltkWidgets, ArrowKeysMoveTheRadioGroupsCheck) {
  TabForm tabs(app);
  FormWindow tabWindow(tabs);
  tabWindow.show();
  Fl_Group& group = *WidgetOf(tabs.Radio).as_group();
  ASSERT_TRUE(group.child(1)->take_focus());
  std::vector<int> checked;
  for (int key : {FL_Down, FL_Down, FL_Up, FL_Left}) {
    SetKey(key, "");
    Fl::handle(FL_KEYBOARD, &tabWindow);
    checked.push_back(tabs.Radio.ItemIndex());
    EXPECT_EQ(Fl::focus(), group.child(tabs.Radio.ItemIndex()));
  }
  EXPECT_EQ(checked, (std::vector<int>{2, 0, 2, 1}));
  tabWindow.hide();
  tabs.SetObserver(nullptr);
}

// Runs action once from FLTK's own timer, while a nested loop waits.
void Later(double seconds, std::function<void()> action) {
  static std::function<void()> pending;
  pending = std::move(action);
  Fl::add_timeout(seconds, [](void*) { pending(); });
}

Fl_Button* ButtonLabelled(Fl_Group& group, const std::string& label) {
  for (int i = 0; i < group.children(); ++i)
    if (auto* b = dynamic_cast<Fl_Button*>(group.child(i)); b && b->label() && label == b->label()) return b;
  return nullptr;
}

TEST_F(FltkWidgets, MessageBoxWaitsForAnAnswerWhileTimersTick) {
  Timer timer(app);
  int ticks = 0;
  timer.SetInterval(20);
  timer.OnTimer = [&] { ++ticks; };
  timer.SetEnabled(true);
  Later(0.2, [] {
    Fl_Window* box = Fl::modal();
    SetKey(FL_Escape, "\x1b");
    box->handle(FL_KEYBOARD);  // a Yes/No box must be answered
    ButtonLabelled(*box, "Нет")->do_callback();
  });
  EXPECT_EQ(app.MessageBox("Продолжить?", "Вопрос", MessageButtons::YesNo, MessageIcon::Warning), ModalResult::No);
  EXPECT_GE(ticks, 5);
}

class Dialog final : public Form {
 public:
  explicit Dialog(Application& app) : Form(app, "Dialog", 200, 100) {
    Border = BorderStyle::Dialog;
    Position = FormPosition::MainFormCenter;
    Ok.ButtonModalResult = ModalResult::Ok;
    OnClose = [](CloseAction& action) { action = CloseAction::Free; };
  }
  Button Ok{this, "Ok", 60, 60, 75, 23};
};

TEST_F(FltkWidgets, ModalFormRunsUntilItsButtonSetsTheResult) {
  auto dialog = std::make_unique<Dialog>(app);
  Button& ok = dialog->Ok;
  Later(0.1, [&] {
    EXPECT_EQ(Fl::modal(), WidgetOf(ok).window());
    WidgetOf(ok).do_callback();
  });
  EXPECT_EQ(app.ShowModal(std::move(dialog)), ModalResult::Ok);
  EXPECT_EQ(Fl::modal(), nullptr);
}

// The widgets of kind W under group, in drawing order.
template <class W>
std::vector<W*> WidgetsOf(Fl_Group& group) {
  std::vector<W*> found;
  for (int i = 0; i < group.children(); ++i) {
    if (auto* widget = dynamic_cast<W*>(group.child(i))) found.push_back(widget);
    if (Fl_Group* inner = group.child(i)->as_group()) {
      const auto more = WidgetsOf<W>(*inner);
      found.insert(found.end(), more.begin(), more.end());
    }
  }
  return found;
}

// The save dialog is FLTK's own chooser, in Russian whatever the locale, offering the filter as
// given and nothing else; the name typed is taken in the initial folder, the default
// extension added, while the application's timers tick on.
TEST_F(FltkWidgets, SaveDialogIsTheProgramsOwnChooser) {
  const std::string folder = ::testing::TempDir();
  SaveDialog save(app);
  save.DefaultExt = "txt";
  save.Filter = "текстовые(*.txt)|*.txt";
  save.InitialDir = folder;
  Timer timer(app);
  int ticks = 0;
  timer.SetInterval(20);
  timer.OnTimer = [&] { ++ticks; };
  timer.SetEnabled(true);
  std::vector<std::string> types, buttons;
  Later(0.2, [&] {
    Fl_Window* chooser = Fl::modal();
    ASSERT_NE(chooser, nullptr);
    EXPECT_STREQ(chooser->label(), "Сохранить как");
    Fl_Choice& typeList = *WidgetsOf<Fl_Choice>(*chooser).at(0);
    for (int i = 0; i < typeList.size() - 1; ++i) types.push_back(typeList.text(i));
    for (Fl_Button* button : WidgetsOf<Fl_Button>(*chooser))
      if (button->visible() && button->label()) buttons.push_back(button->label());
    WidgetsOf<Fl_File_Input>(*chooser).at(0)->value("samples");
    WidgetsOf<Fl_Return_Button>(*chooser).at(0)->do_callback();
  });
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(types, std::vector<std::string>{"текстовые(*.txt)"});
  for (const char* label : {"Сохранить", "Отмена", "Скрытые файлы"})
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), label), buttons.end()) << label;
  EXPECT_EQ(std::filesystem::path(save.FileName), std::filesystem::path(folder) / "samples.txt");
  EXPECT_GE(ticks, 5);
}

// The keys typed into the file name field, one event each, as the X server brings them.
void TypeInto(Fl_Window& window, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    const bool named = key.size() > 1 && key[0] == '@';
    const int code = !named            ? key[0]
                     : key == "@Home"  ? FL_Home
                     : key == "@End"   ? FL_End
                     : key == "@Enter" ? FL_Enter
                                       : FL_BackSpace;
    SetKey(code, !named ? key.c_str() : code == FL_BackSpace ? "\b" : code == FL_Enter ? "\r" : "");
    Fl::handle(FL_KEYBOARD, &window);
  }
}

// The name field opens empty, and what is typed there is the file: a name or a relative one in
// the folder shown, a full path as it stands; the editing keys edit, Enter on a folder opens it.
TEST_F(FltkWidgets, SaveDialogTakesTheNameTypedIntoItsField) {
  const std::string folder = ::testing::TempDir();
  std::filesystem::create_directories(std::filesystem::path(folder) / "sub");
  const std::string full = (std::filesystem::path(folder) / "sub" / "full").string();
  std::vector<std::string> fullKeys;
  for (char c : full) fullKeys.emplace_back(1, c);
  const struct {
    const char* Name;
    std::vector<std::string> Keys;
    std::filesystem::path Expected;
  } cases[] = {
      {"name", {"s", "a", "m", "p", "l", "e", "s"}, std::filesystem::path(folder) / "samples.txt"},
      {"edited", {"a", "b", "c", "@BackSpace", "@Home", "x", "@End", "d"}, std::filesystem::path(folder) / "xabd.txt"},
      {"relative", {"s", "u", "b", "/", "r", "u", "n"}, std::filesystem::path(folder) / "sub" / "run.txt"},
      {"folder opened", {"s", "u", "b", "@Enter", "x"}, std::filesystem::path(folder) / "sub" / "x.txt"},
      {"full path", fullKeys, std::filesystem::path(full + ".txt")},
  };
  for (const auto& c : cases) {
    SaveDialog save(app);
    save.DefaultExt = "txt";
    save.Filter = "текстовые(*.txt)|*.txt";
    save.InitialDir = folder;
    std::string shown = "?";
    Later(0.2, [&] {
      Fl_Window& chooser = *Fl::modal();
      Fl_File_Input& field = *WidgetsOf<Fl_File_Input>(chooser).at(0);
      shown = field.value();
      EXPECT_EQ(Fl::focus(), &field) << c.Name;
      TypeInto(chooser, c.Keys);
      WidgetsOf<Fl_Return_Button>(chooser).at(0)->do_callback();
    });
    ASSERT_TRUE(save.Execute()) << c.Name;
    EXPECT_EQ(shown, "") << c.Name;
    EXPECT_EQ(std::filesystem::path(save.FileName), c.Expected) << c.Name;
  }
}

// What a shown window asks of the window manager: its Motif hints (flags, functions,
// decorations) and whether its size is fixed.
struct FrameRequest {
  std::vector<long> Hints;
  bool FixedSize = false;
  bool operator==(const FrameRequest&) const = default;
};

void PrintTo(const FrameRequest& request, std::ostream* out) {
  *out << "hints " << ::testing::PrintToString(request.Hints) << (request.FixedSize ? ", fixed size" : ", sizeable");
}

FrameRequest FrameRequestOf(Fl_Window& window) {
  const Atom property = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(fl_display, fl_xid(&window), property, 0, 5, False, AnyPropertyType, &type, &format, &count,
                     &after, &data);
  FrameRequest request;
  if (data) request.Hints.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + std::min(count, 3UL));
  XFree(data);
  XSizeHints size{};
  long supplied = 0;
  XGetWMNormalHints(fl_display, fl_xid(&window), &size, &supplied);
  request.FixedSize = (size.flags & PMinSize) && (size.flags & PMaxSize) && size.min_width == size.max_width &&
                      size.min_height == size.max_height;
  return request;
}

// The frames Windows draws: a sizeable one with every button, a dialog frame with a close
// button only, a dialog frame without system menu with none; message boxes close by their
// button unless they must be answered Yes or No.
TEST_F(FltkWidgets, WindowsAskForTheFrameOfTheirForm) {
  // Flags: functions and decorations. Functions: resize 2, move 4, minimise 8, maximise 16,
  // close 32. Decorations: border 2, resize handles 4, title 8, menu 16, minimise 32, maximise 64.
  const struct {
    const char* Name;
    BorderStyle Border;
    bool SystemMenu;
    FrameRequest Expected;
  } cases[] = {
      {"sizeable", BorderStyle::Sizeable, true, {{3, 2 | 4 | 8 | 16 | 32, 2 | 4 | 8 | 16 | 32 | 64}, false}},
      {"dialog", BorderStyle::Dialog, true, {{3, 4 | 32, 2 | 8 | 16}, true}},
      {"dialog without system menu", BorderStyle::Dialog, false, {{3, 4, 2 | 8}, true}},
  };
  for (const auto& c : cases) {
    Dialog dialog(app);
    dialog.Border = c.Border;
    dialog.SystemMenu = c.SystemMenu;
    backend.ShowForm(dialog);
    EXPECT_EQ(FrameRequestOf(*WidgetOf(dialog.Ok).window()), c.Expected) << c.Name;
    backend.FormDestroyed(dialog);
    dialog.SetObserver(nullptr);
  }
  for (auto buttons : {MessageButtons::Ok, MessageButtons::YesNo}) {
    FrameRequest shown;
    Later(0.1, [&] {
      shown = FrameRequestOf(*Fl::modal());
      ButtonLabelled(*Fl::modal(), buttons == MessageButtons::Ok ? "OK" : "Да")->do_callback();
    });
    app.MessageBox("Текст", "Заголовок", buttons, MessageIcon::None);
    const FrameRequest expected =
        buttons == MessageButtons::Ok ? FrameRequest{{3, 4 | 32, 2 | 8 | 16}, true} : FrameRequest{{3, 4, 2 | 8}, true};
    EXPECT_EQ(shown, expected) << (buttons == MessageButtons::Ok ? "OK box" : "Yes/No box");
  }
}

// Lets FLTK map and draw the windows shown, until no event is pending.
void Settle() {
  for (int i = 0; i < 200 && (Fl::damage() || Fl::ready()); ++i) Fl::wait(0.01);
  ASSERT_FALSE(Fl::ready());
}

// The pixels a control's widget shows in its window.
std::string PixelsOf(const Control& control) {
  Fl_Widget& widget = WidgetOf(control);
  widget.window()->make_current();
  uchar* rgb = fl_read_image(nullptr, widget.x(), widget.y(), widget.w(), widget.h());
  std::string pixels(reinterpret_cast<char*>(rgb), size_t(widget.w() * widget.h() * 3));
  delete[] rgb;
  return pixels;
}

// The pump looks for input at most once a millisecond: a change made from code must still be
// drawn by the next pump, also right after a wait.
// The box that refused a key keeps its text and caret: the message box takes the focus, and
// when it closes the window gives it back to the box, which must not select its text then.
TEST_F(FltkWidgets, TheFocusComingBackKeepsTheBoxsCaret) {
  auto& input = static_cast<Fl_Input&>(WidgetOf(form.Input));
  form.Input.SetText("7");
  window->show();
  Settle();
  SetKey(FL_Tab, "\t");
  ASSERT_TRUE(input.take_focus());
  EXPECT_EQ(form.Input.SelLength(), 1);  // the keyboard's focus selects the whole text
  for (const char* text : {"1", "2"}) {
    SetKey(text[0], text);
    input.handle(FL_KEYBOARD);
  }
  Fl::focus(nullptr);  // a message box has it
  SetKey(FL_Enter, "\r");
  ASSERT_TRUE(window->take_focus());
  EXPECT_EQ(Fl::focus(), &input);
  EXPECT_EQ(form.Input.Text(), "12");
  EXPECT_EQ(form.Input.SelLength(), 0);
  EXPECT_EQ(input.position(), 2);
  EXPECT_EQ(input.mark(), 2);
}

// The first atom of property name of window xid, or 0 when it has none.
Atom AtomProperty(Window xid, const char* name) {
  Atom type = 0, value = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(fl_display, xid, XInternAtom(fl_display, name, False), 0, 1, False, XA_ATOM, &type, &format,
                     &count, &after, &data);
  if (data && count > 0) value = *reinterpret_cast<Atom*>(data);
  XFree(data);
  return value;
}

// A window manager that ignores the Motif hints still frames a form over the main window as
// a dialog of it: its type says so, and it stays above the main window; so does a message box.
TEST_F(FltkWidgets, FormsOverTheMainWindowAreItsDialogs) {
  Dialog owner(app);
  owner.Border = BorderStyle::Sizeable;
  app.SetMainForm(owner);
  backend.ShowForm(owner);
  Dialog dialog(app);
  backend.ShowForm(dialog);
  const Window ownerX = fl_xid(WidgetOf(owner.Ok).window()), dialogX = fl_xid(WidgetOf(dialog.Ok).window());
  const Atom dialogType = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  const auto transientFor = [](Window xid) {
    Window transient = 0;
    XGetTransientForHint(fl_display, xid, &transient);
    return transient;
  };
  EXPECT_EQ(AtomProperty(dialogX, "_NET_WM_WINDOW_TYPE"), dialogType);
  EXPECT_EQ(transientFor(dialogX), ownerX);
  EXPECT_EQ(AtomProperty(ownerX, "_NET_WM_WINDOW_TYPE"), 0u);
  EXPECT_EQ(transientFor(ownerX), 0u);
  Atom boxType = 0;
  Window boxTransient = 0;
  Later(0.1, [&] {
    boxType = AtomProperty(fl_xid(Fl::modal()), "_NET_WM_WINDOW_TYPE");
    boxTransient = transientFor(fl_xid(Fl::modal()));
    SetKey(FL_Enter, "\r");
    Fl::modal()->handle(FL_KEYBOARD);
  });
  app.MessageBox("Текущий адрес прибора = 5", "Калибровка невозможна!");
  EXPECT_EQ(boxType, dialogType);
  EXPECT_EQ(boxTransient, ownerX);
  for (Dialog* form : {&dialog, &owner}) {
    backend.FormDestroyed(*form);
    form->SetObserver(nullptr);
  }
}

// A dialog too narrow for its caption beside a window manager's buttons grows as much, its
// controls kept in the middle; one wide enough keeps its size.
TEST_F(FltkWidgets, ADialogIsWideEnoughForItsCaption) {
  for (const char* caption : {"Пользовательские данные", "Ok"}) {
    Dialog dialog(app);
    dialog.SetCaption(caption);
    FormWindow window(dialog);
    const int width = std::max(200, TitleBarW(caption));
    EXPECT_EQ(window.w(), 200 + 2 * ((width - 200) / 2)) << caption;
    EXPECT_EQ(WidgetOf(dialog.Ok).x(), (window.w() - 200) / 2 + 60) << caption;
    dialog.SetObserver(nullptr);
  }
  EXPECT_GT(TitleBarW("Пользовательские данные"), 200);
}

// A sizeable frame asks the window manager for the form's least client area.
TEST_F(FltkWidgets, ASizeableFrameKeepsTheLeastClientArea) {
  struct Case {
    int MinWidth, MinHeight, AskedWidth, AskedHeight;
  };
  for (const Case c : {Case{0, 0, 1, 1}, Case{395, 47, 395, 47}}) {
    Dialog dialog(app);
    dialog.Border = BorderStyle::Sizeable;
    dialog.MinClientWidth = c.MinWidth;
    dialog.MinClientHeight = c.MinHeight;
    backend.ShowForm(dialog);
    XSizeHints size{};
    long supplied = 0;
    XGetWMNormalHints(fl_display, fl_xid(WidgetOf(dialog.Ok).window()), &size, &supplied);
    EXPECT_TRUE(size.flags & PMinSize);
    EXPECT_EQ(size.min_width, c.AskedWidth);
    EXPECT_EQ(size.min_height, c.AskedHeight);
    backend.FormDestroyed(dialog);
    dialog.SetObserver(nullptr);
  }
}

TEST_F(FltkWidgets, PumpDrawsChangesWithNoInputPending) {
  window->show();
  Settle();
  for (bool afterWait : {false, true}) {
    form.Input.SetText(afterWait ? "after a wait" : "changed");
    ASSERT_NE(Fl::damage(), 0);
    if (afterWait) {
      backend.WaitForInput(app, clock.NowUs() + 1000);
      form.Input.SetText("changed again");
      backend.PumpInput(app);
    }
    backend.PumpInput(app);
    EXPECT_EQ(Fl::damage(), 0) << (afterWait ? "after a wait" : "no wait");
  }
}

// On a clock, a window draws changes at most once a frame: one made within the frame after a
// draw is held back, and the first flush once the frame is due draws every change held back,
// also one outside the region damaged last.
TEST_F(FltkWidgets, ChangesAreDrawnOnceAFrame) {
  platform::VirtualClock frames;
  TabForm paced(app);
  FormWindow pacedWindow(paced, &frames);
  pacedWindow.show();
  Settle();
  frames.AdvanceUs(FormWindow::FrameIntervalUs);
  const std::string blank = PixelsOf(paced.Inner), spinAt0 = PixelsOf(paced.Spin);
  paced.Inner.SetText("1");
  Fl::flush();
  const std::string one = PixelsOf(paced.Inner);
  EXPECT_NE(one, blank) << "a change after a quiet frame is drawn at once";
  EXPECT_EQ(pacedWindow.HeldUntilUs(), INT64_MAX);

  const int64_t drawnUs = frames.NowUs();
  frames.AdvanceUs(FormWindow::FrameIntervalUs / 4);
  paced.Inner.SetText("22");
  Fl::flush();
  paced.Spin.SetValue(7);
  Fl::flush();
  EXPECT_EQ(PixelsOf(paced.Inner), one) << "held back";
  EXPECT_EQ(PixelsOf(paced.Spin), spinAt0) << "held back";
  EXPECT_EQ(pacedWindow.HeldUntilUs(), drawnUs + FormWindow::FrameIntervalUs);
  pacedWindow.ReleaseHeld();
  Fl::flush();
  EXPECT_EQ(PixelsOf(paced.Inner), one) << "not before the frame";

  frames.AdvanceUs(FormWindow::FrameIntervalUs - FormWindow::FrameIntervalUs / 4);
  pacedWindow.ReleaseHeld();
  Fl::flush();
  EXPECT_NE(PixelsOf(paced.Inner), one);
  EXPECT_NE(PixelsOf(paced.Spin), spinAt0);
  EXPECT_EQ(pacedWindow.HeldUntilUs(), INT64_MAX);
  pacedWindow.hide();
  paced.SetObserver(nullptr);
}

// What follows a key or a mouse button is drawn at once, within the frame of a draw just
// made; a change after that draw waits for its frame again. Pointer motion is no input.
TEST_F(FltkWidgets, WhatAnswersTheUsersInputIsNotHeldBack) {
  platform::VirtualClock frames;
  TabForm paced(app);
  FormWindow pacedWindow(paced, &frames);
  pacedWindow.show();
  Settle();
  for (const int event : {FL_KEYDOWN, FL_PUSH, FL_MOVE}) {
    frames.AdvanceUs(FormWindow::FrameIntervalUs);
    paced.Inner.SetText("1");
    Fl::flush();
    frames.AdvanceUs(FormWindow::FrameIntervalUs / 4);
    const std::string before = PixelsOf(paced.Inner);
    FormWindow::DispatchEvent(event, &pacedWindow);
    paced.Inner.SetText("22");
    Fl::flush();
    EXPECT_EQ(PixelsOf(paced.Inner) != before, event != FL_MOVE) << "event " << event;
    paced.Inner.SetText("333");
    Fl::flush();
    EXPECT_NE(pacedWindow.HeldUntilUs(), INT64_MAX) << "the next change waits for its frame, event " << event;
  }
  pacedWindow.hide();
  paced.SetObserver(nullptr);
}

// The controls that draw without a box of their own, on a bar and in groups as the main
// window has them, and an edit box whose change shares their frame.
class BoxlessForm final : public Form {
 public:
  explicit BoxlessForm(Application& app) : Form(app, "BoxlessForm", 400, 200) {
    Bar.SetAlign(Align::Bottom);
    Bar.SingleBorder = true;
    Model.SetCaption("Прибор не найден");
    Group.SetCaption("Измерения");
    Radio.SetCaption("Канал");
    Radio.Items = {"Ia", "Ib", "Ic"};
    Radio.SetItemIndex(0);
  }
  GroupBox Group{this, "Group", 7, 10, 200, 60};
  Edit Value{&Group, "Value", 10, 20, 130, 21};
  RadioGroup Radio{this, "Radio", 220, 10, 70, 90};
  Panel Bar{this, "Bar", 0, 0, 400, 22};
  Label Model{&Bar, "Model", 0, 0, 100, 13};
};

// The pixels the window shows.
std::string WindowPixels(Fl_Window& window) {
  window.make_current();
  uchar* rgb = fl_read_image(nullptr, 0, 0, window.w(), window.h());
  std::string pixels(reinterpret_cast<char*>(rgb), size_t(window.w() * window.h() * 3));
  delete[] rgb;
  return pixels;
}

// A control with no box draws its text over whatever stood there: its background must be
// drawn first, also when its change is held back for the frame with another change. Each
// change, drawn by the frame that held it, must look as a full redraw of the window draws it.
TEST_F(FltkWidgets, BoxlessControlsAreDrawnOnTheirBackground) {
  const struct {
    const char* Name;
    std::function<void(BoxlessForm&)> Change;
  } cases[] = {
      {"label caption", [](BoxlessForm& f) { f.Model.SetCaption("Ватт-варметр MV94, версия 1"); }},
      {"label moved", [](BoxlessForm& f) { f.Model.SetBounds(40, 2, 100, 13); }},
      {"label hidden", [](BoxlessForm& f) { f.Model.SetVisible(false); }},
      {"group caption", [](BoxlessForm& f) { f.Group.SetCaption("Срезы"); }},
      {"radio check", [](BoxlessForm& f) { f.Radio.SetItemIndex(2); }},
      {"radio focus", [](BoxlessForm& f) { WidgetOf(f.Radio).as_group()->child(0)->take_focus(); }},
  };
  platform::VirtualClock frames;
  for (const auto& c : cases) {
    BoxlessForm boxless(app);
    FormWindow paced(boxless, &frames);
    paced.show();
    Settle();
    frames.AdvanceUs(FormWindow::FrameIntervalUs);
    boxless.Value.SetText("1");
    Fl::flush();  // drawn at once: a frame begins
    frames.AdvanceUs(FormWindow::FrameIntervalUs / 4);
    c.Change(boxless);
    boxless.Value.SetText("22");
    Fl::flush();  // held back
    frames.AdvanceUs(FormWindow::FrameIntervalUs - FormWindow::FrameIntervalUs / 4);
    paced.ReleaseHeld();
    Fl::flush();
    const std::string shown = WindowPixels(paced);
    paced.redraw();
    frames.AdvanceUs(FormWindow::FrameIntervalUs);
    Fl::flush();
    EXPECT_TRUE(shown == WindowPixels(paced)) << c.Name;
    paced.hide();
    boxless.SetObserver(nullptr);
  }
}

class ComboForm final : public Form {
 public:
  explicit ComboForm(Application& app) : Form(app, "ComboForm", 300, 100) {
    Combo.SetItems({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
  }
  ComboBox Combo{this, "Combo", 67, 30, 68, 21};
};

// A drop-down opens its list as Windows does: right under the box (above it when the screen
// has no room below), as wide as the whole box, the current item selected (Down then Enter
// picks the one after it; with none current, the first), with an edit field or without one.
TEST_F(FltkWidgets, DropDownListOpensUnderTheBoxAtItsCurrentItem) {
  int screenX = 0, screenY = 0, screenW = 0, screenH = 0;
  Fl::screen_work_area(screenX, screenY, screenW, screenH);
  const struct {
    const char* Name;
    ComboStyle Style;
    int Index;
    int WindowY;
  } cases[] = {
      {"list", ComboStyle::DropDownList, 4, 100},
      {"list, nothing selected", ComboStyle::DropDownList, -1, 100},
      {"with an edit field", ComboStyle::DropDown, 0, 100},
      {"with an edit field, last item", ComboStyle::DropDown, 7, 100},
      {"list at the screen's bottom", ComboStyle::DropDownList, 4, screenY + screenH - 110},
  };
  for (const auto& c : cases) {
    ComboForm combos(app);
    combos.Combo.Style = c.Style;
    combos.Combo.SetItemIndex(c.Index);
    FormWindow window(combos);
    window.position(100, c.WindowY);
    window.show();
    Settle();
    Fl_Widget& box = WidgetOf(combos.Combo);
    int listX = 0, listW = 0, listTop = 0, listBottom = 0;
    Later(0.1, [&] {
      Fl_Window* menu = Fl::grab();
      ASSERT_NE(menu, nullptr);
      listX = menu->x(), listW = menu->w(), listTop = menu->y(), listBottom = menu->y() + menu->h();
      for (int key : {FL_Down, FL_Enter}) {
        SetKey(key, "");
        menu->handle(FL_KEYBOARD);
      }
    });
    Fl::e_x = box.x() + box.w() - 5;  // on the arrow
    Fl::e_y = box.y() + box.h() / 2;
    box.handle(FL_PUSH);
    const int boxTop = window.y() + 30, boxBottom = boxTop + 21;
    const bool below = boxBottom + (listBottom - listTop) <= screenY + screenH;
    EXPECT_EQ(below ? listTop : listBottom, below ? boxBottom : boxTop) << c.Name;
    EXPECT_EQ(below, c.WindowY == 100) << c.Name;
    EXPECT_EQ(listX, window.x() + 67) << c.Name;
    EXPECT_EQ(listW, 68) << c.Name;
    EXPECT_EQ(combos.Combo.ItemIndex(), std::min(c.Index + 1, 7)) << c.Name;
    window.hide();
    combos.SetObserver(nullptr);
  }
}

// Up and Down change the value of a closed drop-down, with an edit field or without one, and
// stop at the ends; the focus stays on the box. Alt+Down opens the list.
TEST_F(FltkWidgets, ArrowKeysChangeADropDownsValueAndAltDownOpensIt) {
  for (ComboStyle style : {ComboStyle::DropDownList, ComboStyle::DropDown}) {
    ComboForm combos(app);
    combos.Combo.Style = style;
    combos.Combo.SetItemIndex(6);
    std::vector<int> changes;
    combos.Combo.OnChange = [&] { changes.push_back(combos.Combo.ItemIndex()); };
    FormWindow window(combos);
    window.show();
    window.FocusActiveControl();
    Settle();
    Fl_Widget* const focus = Fl::focus();
    for (int key : {FL_Down, FL_Down, FL_Up}) {
      SetKey(key, "");
      Fl::handle(FL_KEYBOARD, &window);
    }
    EXPECT_EQ(changes, (std::vector<int>{7, 6})) << int(style);
    EXPECT_EQ(combos.Combo.Text(), "57600") << int(style);
    EXPECT_EQ(Fl::focus(), focus) << int(style);
    bool opened = false;
    Later(0.1, [&] {
      opened = Fl::grab() != nullptr;
      SetKey(FL_Escape, "");
      if (Fl::grab()) Fl::grab()->handle(FL_KEYBOARD);
    });
    SetKey(FL_Down, "", FL_ALT);
    Fl::handle(FL_KEYBOARD, &window);
    EXPECT_TRUE(opened) << int(style);
    EXPECT_EQ(combos.Combo.ItemIndex(), 6) << int(style);
    window.hide();
    combos.SetObserver(nullptr);
  }
}

// A wait, even one with no deadline of the model's near, ends for the changes a window holds
// back, and the pump that follows draws them.
TEST_F(FltkWidgets, WaitEndsForChangesHeldBack) {
  TabForm paced(app);
  backend.ShowForm(paced);
  Settle();
  paced.Inner.SetText("1");
  backend.PumpInput(app);
  paced.Inner.SetText("22");
  backend.PumpInput(app);
  ASSERT_NE(WidgetOf(paced.Inner).damage(), 0) << "held back within the frame";
  const int64_t startUs = clock.NowUs();
  backend.WaitForInput(app, startUs + 2'000'000);
  backend.PumpInput(app);
  EXPECT_LT(clock.NowUs() - startUs, 500'000);
  EXPECT_EQ(WidgetOf(paced.Inner).damage(), 0);
  backend.FormDestroyed(paced);
  paced.SetObserver(nullptr);
}

// Any X event may end a wait early (the loop waits again); what matters is that the loop
// sleeps instead of spinning until the deadline.
TEST_F(FltkWidgets, WaitSleepsUntilTheDeadline) {
  const int64_t deadlineUs = clock.NowUs() + 300'000;
  const std::clock_t cpuStart = std::clock();
  int waits = 0;
  for (; clock.NowUs() < deadlineUs; ++waits) backend.WaitForInput(app, deadlineUs);
  EXPECT_LT(double(std::clock() - cpuStart) / CLOCKS_PER_SEC, 0.05);
  EXPECT_LT(waits, 50);
}

}  // namespace
}  // namespace ui::fltk
