// Modal forms, message boxes and the error box for exceptions that leave a handler.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/doubles/VirtualClock.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Timer.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

// A dialog as the program builds one: a form with OK and Cancel buttons.
class TestDialog : public ui::Form {
 public:
  // The destructor sets the optional flag behind destroyed, so a test can still see that the
  // dialog died after it has given its pointer away. A null pointer means nobody is watching.
  TestDialog(ui::Application& app, bool* destroyed = nullptr)
      : ui::Form(app, "FormTest", 300, 200), destroyed_(destroyed) {
    // The buttons are members with initializers, so they already exist when this body runs.
    // ButtonApply is left without an assigned modal result, which gives the tests a button that
    // does not end a modal run.
    ButtonOK.ButtonModalResult = ui::ModalResult::Ok;
    ButtonCancel.ButtonModalResult = ui::ModalResult::Cancel;
  }
  ~TestDialog() override {
    if (destroyed_) *destroyed_ = true;
  }
  ui::Button ButtonOK{this, "ButtonOK", 10, 150, 75, 25};
  ui::Button ButtonCancel{this, "ButtonCancel", 100, 150, 75, 25};
  ui::Button ButtonApply{this, "ButtonApply", 190, 150, 75, 25};

 private:
  bool* destroyed_;
};

// Declaration order matters here: the backend is built on the clock, the application on both, and
// the main form on the application. Members are destroyed in reverse, so the form goes before the
// application it refers to.
class UiModal : public testing::Test {
 protected:
  platform::VirtualClock clock;
  ui::HeadlessBackend backend{clock};
  ui::Application app{clock, backend};
  ui::Form mainForm{app, "FormMain", 696, 397};
  ui::Button buttonMain{&mainForm, "ButtonMain", 0, 0, 75, 25};
};

// The dialog's loop has to deliver everything queued beforehand, because ShowModal does not return
// until a result is set. With a 20 ms period, ticks fall at 20 and 40 ms, and the OK click at 50
// ms ends the run before a tick at 60 ms.
TEST_F(UiModal, ShowModalRunsANestedLoopUntilAModalResultIsSet) {
  TestDialog dialog{app};
  ui::Timer timer{app};
  std::vector<int64_t> ticksInModalRun;
  timer.OnTimer = [&] {
    // Ticks are recorded only while the dialog is the application's modal form, which proves that
    // the nested loop dispatched them.
    if (app.ModalForm() == &dialog) ticksInModalRun.push_back(clock.NowUs());
  };
  timer.SetInterval(20);
  timer.SetEnabled(true);
  bool mainClicked = false;
  buttonMain.OnClick = [&] { mainClicked = true; };
  backend.PostAt(30000, [&] { backend.Click(buttonMain); });  // the other forms take no input
  backend.PostAt(50000, [&] { backend.Click(dialog.ButtonOK); });

  EXPECT_EQ(dialog.ShowModal(), ui::ModalResult::Ok);

  EXPECT_EQ(clock.NowUs(), 50000);
  EXPECT_EQ(ticksInModalRun, (std::vector<int64_t>{20000, 40000}));
  EXPECT_FALSE(mainClicked);
  EXPECT_EQ(app.ModalForm(), nullptr);
  EXPECT_TRUE(backend.ShownForms().empty());
}

TEST_F(UiModal, ButtonSetsTheModalResultBeforeItsClickHandlerRuns) {
  struct Case {
    const char* name;
    // A pointer to member lets the table name a button before a dialog exists; each case then
    // applies it to its own fresh dialog.
    ui::Button TestDialog::*button;
    ui::ModalResult expected;
  };
  const Case cases[] = {
      {"OK", &TestDialog::ButtonOK, ui::ModalResult::Ok},
      {"Cancel", &TestDialog::ButtonCancel, ui::ModalResult::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDialog dialog{app};
    ui::Button& button = dialog.*c.button;
    ui::ModalResult seenInOnClick = ui::ModalResult::None;
    // The handler samples the result during the click. If the button set its result after calling
    // OnClick, this would still read None.
    button.OnClick = [&] { seenInOnClick = dialog.GetModalResult(); };
    backend.Click(button);

    EXPECT_EQ(dialog.ShowModal(), c.expected);
    EXPECT_EQ(seenInOnClick, c.expected);
  }
}

// The first Apply click is due at once and the second at 10 ms, so a count of 2 shows that the run
// survived the first. Cancel at 20 ms then ends it.
TEST_F(UiModal, ButtonWithoutModalResultKeepsTheRunGoing) {
  TestDialog dialog{app};
  int applied = 0;
  dialog.ButtonApply.OnClick = [&] { ++applied; };
  backend.Click(dialog.ButtonApply);
  backend.PostAt(10000, [&] { backend.Click(dialog.ButtonApply); });
  backend.PostAt(20000, [&] { backend.Click(dialog.ButtonCancel); });

  EXPECT_EQ(dialog.ShowModal(), ui::ModalResult::Cancel);
  EXPECT_EQ(applied, 2);
  EXPECT_EQ(clock.NowUs(), 20000);
}

TEST_F(UiModal, CloseActionDecidesWhetherTheFormIsDestroyed) {
  struct Case {
    const char* name;
    ui::CloseAction action;
    bool destroyed;
  };
  const Case cases[] = {
      {"free", ui::CloseAction::Free, true},
      {"hide", ui::CloseAction::Hide, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool destroyed = false;
    auto dialog = std::make_unique<TestDialog>(app, &destroyed);
    // The action is passed by reference, so the handler decides the form's fate by overwriting it.
    dialog->OnClose = [&c](ui::CloseAction& action) { action = c.action; };
    backend.Click(dialog->ButtonOK);

    // Ownership moves into the call, so dialog is empty afterwards and the outcome can be read
    // only through the destroyed flag.
    EXPECT_EQ(app.ShowModal(std::move(dialog)), ui::ModalResult::Ok);
    EXPECT_EQ(destroyed, c.destroyed);
  }
}

// The OK click makes the first close request, which the handler refuses with None. The Cancel
// click at 10 ms makes the second; the handler leaves that action untouched, so it stays Hide. The
// run returns Cancel, so the refused Ok does not linger.
TEST_F(UiModal, CloseActionNoneRefusesTheCloseAndTheRunGoesOn) {
  TestDialog dialog{app};
  int closeAsked = 0;
  dialog.OnClose = [&](ui::CloseAction& action) {
    if (++closeAsked == 1) action = ui::CloseAction::None;
  };
  backend.Click(dialog.ButtonOK);
  backend.PostAt(10000, [&] { backend.Click(dialog.ButtonCancel); });

  EXPECT_EQ(dialog.ShowModal(), ui::ModalResult::Cancel);
  EXPECT_EQ(closeAsked, 2);
  EXPECT_EQ(dialog.LastCloseAction(), ui::CloseAction::Hide);
}

TEST_F(UiModal, MessageBoxesAreRecordedAndAnsweredInOrder) {
  std::vector<std::string> announced;
  backend.OnMessageBox = [&](const ui::MessageBoxSpec& spec) { announced.push_back(spec.Text); };
  // One answer is queued for three boxes: the first box uses it up, and the later ones fall back
  // to their defaults.
  backend.AnswerMessageBox(ui::ModalResult::No);

  EXPECT_EQ(app.MessageBox("Записать?", "Внимание", ui::MessageButtons::YesNo, ui::MessageIcon::Warning),
            ui::ModalResult::No);
  // With no answer queued a box takes its first button.
  EXPECT_EQ(app.MessageBox("Снова?", "", ui::MessageButtons::YesNo), ui::ModalResult::Yes);
  EXPECT_EQ(app.MessageBox("Прибор не найден", "  Поиск"), ui::ModalResult::Ok);

  const auto& boxes = backend.MessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].Text, "Записать?");
  EXPECT_EQ(boxes[0].Caption, "Внимание");
  EXPECT_EQ(boxes[0].Buttons, ui::MessageButtons::YesNo);
  EXPECT_EQ(boxes[0].Icon, ui::MessageIcon::Warning);
  EXPECT_EQ(boxes[2].Caption, "  Поиск");
  EXPECT_EQ(boxes[2].Buttons, ui::MessageButtons::Ok);
  EXPECT_EQ(boxes[2].Icon, ui::MessageIcon::None);
  EXPECT_EQ(announced, (std::vector<std::string>{"Записать?", "Снова?", "Прибор не найден"}));
}

// The exception text becomes the box text. A full stop is added after a letter or a closing
// bracket, but not after a full stop, question mark, exclamation mark or colon.
TEST_F(UiModal, ErrorBoxAddsAFullStopUnlessTheTextEndsInPunctuation) {
  struct Case {
    const char* what;
    const char* shown;
  };
  const Case cases[] = {
      {"Ошибка подключения к СОМ-порту", "Ошибка подключения к СОМ-порту."},
      {"'1,5x' is not a valid floating point value", "'1,5x' is not a valid floating point value."},
      {"List index out of bounds (0)", "List index out of bounds (0)."},
      {"Disk full.", "Disk full."},
      {"Really?", "Really?"},
      {"Stop!", "Stop!"},
      {"Reason:", "Reason:"},
  };
  app.Title = "Программа конфигурирования приборов серии MV90";
  for (const Case& c : cases) {
    buttonMain.OnClick = [&c] { throw std::runtime_error(c.what); };
    backend.Click(buttonMain);
    // Processing after each click makes the handler throw within its own pass, so the boxes line
    // up with the cases by index.
    app.ProcessMessages();
  }
  // This must be an assertion that stops the test, since the loop below indexes the boxes by case
  // number.
  ASSERT_EQ(backend.MessageBoxes().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ui::MessageBoxSpec& box = backend.MessageBoxes()[i];
    EXPECT_EQ(box.Text, cases[i].shown);
    EXPECT_EQ(box.Caption, app.Title);
    EXPECT_EQ(box.Icon, ui::MessageIcon::Error);
    EXPECT_EQ(box.Buttons, ui::MessageButtons::Ok);
  }
}

// The error is caught where its handler was dispatched: the loop that dispatched it, and
// any handler running below that loop, go on.
TEST_F(UiModal, ErrorLeavingAHandlerLeavesTheLoopRunning) {
  ui::Button buttonFail{&mainForm, "ButtonFail", 0, 30, 75, 25};
  ui::Button buttonLater{&mainForm, "ButtonLater", 0, 60, 75, 25};
  ui::Timer timer{app};
  std::vector<std::string> log;
  buttonFail.OnClick = [&] {
    log.push_back("fail");
    throw std::runtime_error("boom");
  };
  buttonLater.OnClick = [&] { log.push_back("later"); };
  int ticks = 0;
  timer.OnTimer = [&] {
    // The counter goes up before the throw, so the failed tick still counts towards the limit of
    // the waiting loop in buttonMain's handler. The tick at 10 ms throws and the one at 20 ms is
    // logged.
    if (++ticks == 1) throw std::runtime_error("tick failed");
    log.push_back("tick");
  };
  timer.SetInterval(10);
  // This handler runs a loop of its own, which dispatches both clicks and both ticks. If an
  // exception escaped HandleMessage, it would unwind this handler and the last log entry would be
  // missing.
  buttonMain.OnClick = [&] {
    timer.SetEnabled(true);
    backend.Click(buttonFail);
    backend.Click(buttonLater);
    while (ticks < 2) app.HandleMessage();
    log.push_back("outer handler goes on");
  };
  backend.Click(buttonMain);

  app.ProcessMessages();

  EXPECT_EQ(log, (std::vector<std::string>{"fail", "later", "tick", "outer handler goes on"}));
  ASSERT_EQ(backend.MessageBoxes().size(), 2u);
  EXPECT_EQ(backend.MessageBoxes()[0].Text, "boom.");
  EXPECT_EQ(backend.MessageBoxes()[1].Text, "tick failed.");
}

}  // namespace
