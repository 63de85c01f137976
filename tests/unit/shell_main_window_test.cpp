#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "shell/TraceRefusal.h"
#include "support/ProgramFixture.h"

namespace {

using testing_support::ProgramFixture;

// Records which dialog the main window opened.
struct RecordingDialogs final : shell::MainDialogs {
  std::vector<std::string> Opened;
  void OpenSettings() override { Opened.push_back("Settings"); }
  void OpenUserText() override { Opened.push_back("UserText"); }
  void OpenCuts() override { Opened.push_back("Cuts"); }
  void OpenCalibr() override { Opened.push_back("Calibr"); }
  void OpenReadADC() override { Opened.push_back("ReadADC"); }
  void OpenFindApparat() override { Opened.push_back("FindApparat"); }
  void OpenTrend() override { Opened.push_back("Trend"); }
};

class MainWindow : public ProgramFixture {
 protected:
  // The recorder is a member, so it is fully built before this body hands its address to the form.
  // It is also destroyed before the base fixture, so nothing in the form's teardown may open a
  // dialog.
  MainWindow() { form.SetDialogs(&dialogs); }
  RecordingDialogs dialogs;
};

TEST_F(MainWindow, OpensWithItsDesignValues) {
  EXPECT_EQ(form.Caption(), "Программа конфигурирования приборов серии MV90 версия 1.0 октябрь 2011");
  EXPECT_EQ(form.Width(), 696);
  EXPECT_EQ(form.Height(), 397);
  EXPECT_TRUE(form.KeyPreview);
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(form.ComboBoxNumCom.Items(), (std::vector<std::string>{"COM1", "COM2"}));
  // Indexes count from zero, so 1 selects COM2, the port that the engine test below gets from
  // PortName().
  EXPECT_EQ(form.ComboBoxNumCom.ItemIndex(), 1);
  EXPECT_EQ(form.ComboBoxBaudRate.Text(), "19200");
  EXPECT_EQ(form.ComboBoxProtocol.Text(), "FT1.2");
  // The escapes spell the port's name with Cyrillic letters, which look the same as Latin COM but
  // compare unequal. The items above use Latin letters.
  EXPECT_EQ(form.ComboBoxNumCom.Hint(), "Номер \u0421\u041E\u041C-порта");
  EXPECT_TRUE(form.SpeedButtonStop.Down());
  EXPECT_FALSE(form.SpeedButtonStart.Down());
  EXPECT_EQ(form.Label1.Caption(), "Прибор не найден");
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval(), 15);
  for (ui::Button* b : {&form.ButtonSettinds, &form.ButtonUserMsg, &form.ButtonCalibr})
    EXPECT_EQ(b->Font(), (ui::Font{"MS Sans Serif", 11, ui::Charset::Russian})) << b->Name();
  EXPECT_EQ(form.ButtonCuts.Font().Height, 10);
  for (ui::Edit* box : form.ValueBoxes()) {
    EXPECT_TRUE(box->ReadOnly()) << box->Name();
    EXPECT_EQ(box->Text(), "") << box->Name();
  }
}

TEST_F(MainWindow, TopBarControlsStandWhereDesigned) {
  struct Case {
    // A pointer to the common base lets combo boxes, the spin edit and buttons share one loop.
    ui::Control* Control;
    int Left, Top, Width, Height;
    const char* Hint;
  };
  // The positions are literal and not derived from each other: Start covers 317 to 369 while Stop
  // begins at 366, so a control's left edge can't be computed from its neighbour's width.
  const Case cases[] = {
      {&form.ComboBoxBaudRate, 67, 0, 68, 21, "Скорость обмена"},
      {&form.SpinEditAdr, 136, 0, 66, 22, "Адрес прибора"},
      {&form.ComboBoxProtocol, 202, 0, 81, 21, "Выбор протокола"},
      {&form.SpeedButtonStart, 317, 0, 52, 20, "Старт обмена"},
      {&form.SpeedButtonStop, 366, 0, 53, 20, "Стоп обмена"},
      {&form.ButtonSettinds, 420, 0, 65, 20, "Адрес, скорость обмена, уставки и коэффициены трансформации"},
      {&form.ButtonUserMsg, 485, 0, 39, 20, "Ввод пользовательских данных"},
      {&form.ButtonCalibr, 524, 0, 76, 20, "Калибровка прибора"},
      {&form.ButtonCuts, 600, 0, 46, 20, "Чтение-запись срезов"},
      {&form.ButtonExit, 645, 0, 46, 20, "Выход"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.Control->Left(), c.Left) << c.Control->Name();
    EXPECT_EQ(c.Control->Top(), c.Top) << c.Control->Name();
    EXPECT_EQ(c.Control->Width(), c.Width) << c.Control->Name();
    EXPECT_EQ(c.Control->Height(), c.Height) << c.Control->Name();
    EXPECT_EQ(c.Control->Hint(), c.Hint) << c.Control->Name();
    EXPECT_TRUE(c.Control->ShowHint()) << c.Control->Name();
  }
}

// The window shrinks no further than where the top bar's controls and both bars still show.
TEST_F(MainWindow, ShrinksNoFurtherThanTheTopBarsControlsFit) {
  for (const ui::Control* c : form.Panel1.Children())
    EXPECT_LE(c->Left() + c->Width() + 2 * 2, form.MinClientWidth) << c->Name();  // inside the border
  EXPECT_LE(form.MinClientWidth, form.Width());
  EXPECT_EQ(form.MinClientHeight, form.Panel1.Height() + form.Panel2.Height());
}

TEST_F(MainWindow, CalibrationNeedsAddressZeroAndFt12) {
  struct Case {
    int Address;
    int Protocol;
    bool Opens;
  };
  // Protocol index 0 is FT1.2. The first two cases break one condition each, so a check that tests
  // just one of them fails here.
  for (const Case c : {Case{5, 0, false}, Case{0, 1, false}, Case{0, 0, true}}) {
    dialogs.Opened.clear();
    // Earlier cases leave their boxes in the backend, so the size before the click is the base for
    // this case.
    const size_t boxes = backend.MessageBoxes().size();
    form.SpinEditAdr.SetValue(c.Address);
    form.ComboBoxProtocol.SetItemIndex(c.Protocol);
    backend.Click(form.ButtonCalibr);
    app.ProcessMessages();
    if (c.Opens) {
      EXPECT_EQ(dialogs.Opened, std::vector<std::string>{"Calibr"});
      EXPECT_EQ(backend.MessageBoxes().size(), boxes);
      continue;
    }
    EXPECT_TRUE(dialogs.Opened.empty());
    // This has to be an ASSERT, as back() on an empty list would be undefined behaviour.
    ASSERT_EQ(backend.MessageBoxes().size(), boxes + 1);
    const ui::MessageBoxSpec& box = backend.MessageBoxes().back();
    EXPECT_EQ(box.Caption, "  Калибровка невозможна!");
    // The address is quoted even when the protocol is the obstacle: case {0, 1} expects "= 0" in
    // the text.
    EXPECT_EQ(box.Text, "Текущий адрес прибора = " + std::to_string(c.Address) +
                            "\r\nдолжен быть установлен адрес = 0\r\nпротокол установить FT1.2");
    EXPECT_EQ(box.Icon, ui::MessageIcon::None);
  }
}

TEST_F(MainWindow, AltFOpensTheAdcDialogOnlyForItsTypesUnderFt12) {
  struct Case {
    uint8_t Type;
    int Protocol;
    int Shift;
    bool Opens;
    bool Message;
  };
  // The protocol is judged before the type: 'C' under protocol 1 gets the message, though under
  // FT1.2 it is passed over in silence. The shift state must be exactly Alt, so Alt with Shift
  // does nothing, and 'a' is not taken for 'A'.
  const Case cases[] = {
      {'A', 0, ui::ShiftAlt, true, false},   {'K', 0, ui::ShiftAlt, true, false},
      {'C', 0, ui::ShiftAlt, false, false},  {'a', 0, ui::ShiftAlt, false, false},
      {0, 0, ui::ShiftAlt, false, false},    {'A', 1, ui::ShiftAlt, false, true},
      {'C', 1, ui::ShiftAlt, false, true},   {'A', 0, ui::ShiftAlt | ui::ShiftShift, false, false},
      {'A', 0, ui::ShiftNone, false, false},
  };
  for (const Case& c : cases) {
    dialogs.Opened.clear();
    const size_t boxes = backend.MessageBoxes().size();
    // Setting the type directly spares an identification exchange in each case.
    state.DeviceType = c.Type;
    form.ComboBoxProtocol.SetItemIndex(c.Protocol);
    backend.Key(form, 'F', c.Shift);
    app.ProcessMessages();
    EXPECT_EQ(dialogs.Opened.size(), c.Opens ? 1u : 0u) << int(c.Type) << " " << c.Shift;
    ASSERT_EQ(backend.MessageBoxes().size(), boxes + (c.Message ? 1 : 0)) << int(c.Type);
    if (c.Message) {
      EXPECT_EQ(backend.MessageBoxes().back().Text, "Доступно только в протоколе FT1.2");
      EXPECT_EQ(backend.MessageBoxes().back().Caption, "");
    }
  }
}

// What the exchange engine reads from the window and tells it.
TEST_F(MainWindow, EngineReadsTheSelectorsAndStepsTheBarToItsEndAndBack) {
  serial::MainWindow& window = form.Window();
  EXPECT_EQ(window.PortName(), "COM2");
  EXPECT_EQ(window.BaudRate(), 19200);
  EXPECT_TRUE(window.ProtocolIsFt12());
  form.ComboBoxBaudRate.SetItemIndex(0);
  form.ComboBoxProtocol.SetItemIndex(1);
  form.SpinEditAdr.SetValue(255);
  EXPECT_EQ(window.BaudRate(), 1200);
  EXPECT_FALSE(window.ProtocolIsFt12());
  EXPECT_EQ(window.Address(), 255);
  // An index of -1 means that nothing is selected; PortName() then throws and does not return an
  // empty name.
  form.ComboBoxNumCom.SetItemIndex(-1);
  EXPECT_THROW(window.PortName(), std::out_of_range);

  // Starting at 98 reaches both edges in two replies: 98 steps to 99, and the next one wraps to 0.
  form.ProgressBar1.SetPosition(98);
  window.ReplyCame();
  EXPECT_EQ(form.ProgressBar1.Position(), 99);
  window.ReplyCame();
  EXPECT_EQ(form.ProgressBar1.Position(), 0);
  form.SpeedButtonStart.SetDown(true);
  window.PortClosed();
  EXPECT_TRUE(form.SpeedButtonStop.Down());
  EXPECT_FALSE(form.SpeedButtonStart.Down());
}

TEST_F(MainWindow, StopWhileIdleChangesNothing) {
  backend.Click(form.SpeedButtonStop);
  app.ProcessMessages();
  EXPECT_TRUE(form.SpeedButtonStop.Down());
  EXPECT_FALSE(state.PortOpen);
  EXPECT_TRUE(com2.Writes().empty());
}

TEST_F(MainWindow, SelectorChangedDuringTheWaitStopsTheExchangeAtOnce) {
  // Nothing answers: the identification waits one timer period, the search dialog is the
  // recording one, and the not-found box follows. A change of the baud rate meanwhile
  // applies the stop rule nested inside that wait.
  bool portOpenAtChange = false;
  backend.PostAt(20000, [&] {
    // Read before the selection, because the selection itself closes the port. It proves that the
    // change fell inside the exchange; otherwise the checks below would also pass for an exchange
    // that had already ended.
    portOpenAtChange = state.PortOpen;
    form.ComboBoxBaudRate.UserSelect(3);
  });
  PressStart();
  EXPECT_TRUE(portOpenAtChange);
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(state.ExchangeRunning);
  EXPECT_TRUE(form.SpeedButtonStop.Down());
  EXPECT_EQ(form.Label1.Caption(), "Прибор не найден");
}

// The box's first line is the connection error; its second says why, in Russian.
TEST_F(MainWindow, PortThatCannotBeOpenedShowsTheErrorWithItsCauseAndLeavesStartPressed) {
  auto heldElsewhere = opener.Open("COM1");
  const struct {
    const char* Port;
    bool Refuses;
    std::string Cause;
  } cases[] = {
      {"COM7", false, "Нет такого порта."},
      {"COM1", false, "Порт занят другой программой."},
      {"COM2", true, "Системная ошибка: the simulated line refuses to open."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Port);
    form.ComboBoxNumCom.SetItems({c.Port});
    form.ComboBoxNumCom.SetItemIndex(0);
    com2.FailOpen = c.Refuses;
    const size_t boxes = backend.MessageBoxes().size();
    PressStart();
    ASSERT_EQ(backend.MessageBoxes().size(), boxes + 1);
    const ui::MessageBoxSpec& box = backend.MessageBoxes().back();
    EXPECT_EQ(box.Text, "Ошибка подключения к СОМ-порту.\r\n" + c.Cause);
    EXPECT_EQ(box.Caption, app.Title);
    EXPECT_EQ(box.Icon, ui::MessageIcon::Error);
    EXPECT_TRUE(form.SpeedButtonStart.Down());
    EXPECT_FALSE(state.PortOpen);
  }
}

// A trace file that cannot be created is said in Russian with the way out, and the window
// opens with its port list all the same; «Старт» then says that no trace can be written and
// sends nothing. In the fixture's folder the fixture's window holds io_debug.txt.
TEST_F(MainWindow, TraceFileThatCannotBeCreatedIsSaidAndThePortListStillFills) {
  std::filesystem::create_directories("blocked/io_debug.txt");
  const struct {
    const char* Folder;
    platform::FileRefusal Refusal;
  } cases[] = {{".", platform::FileRefusal::HeldByAnother}, {"blocked", platform::FileRefusal::Other}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Folder);
    const size_t before = backend.MessageBoxes().size();
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path(c.Folder);
    serial::MainState other;
    shell::TFormMain second(app, {other, opener, [] { return platform::ChooseSpoolerPorts({"COM1:", "COM2:"}); }});
    ASSERT_EQ(backend.MessageBoxes().size(), before + 1);
    const ui::MessageBoxSpec& box = backend.MessageBoxes().back();
    EXPECT_EQ(box.Text, shell::TraceRefusedText(c.Refusal, "io_debug.txt"));
    EXPECT_EQ(box.Icon, ui::MessageIcon::Error);
    EXPECT_NE(second.TraceError().find("I/O error: cannot create \"io_debug.txt\""), std::string::npos);
    EXPECT_EQ(second.ComboBoxNumCom.Items(), (std::vector<std::string>{"COM1", "COM2"}));
    com2.ClearWrites();
    backend.Click(second.SpeedButtonStart);
    app.ProcessMessages();
    std::filesystem::current_path(home);
    ASSERT_EQ(backend.MessageBoxes().size(), before + 2);
    EXPECT_EQ(backend.MessageBoxes().back().Text,
              shell::NoTraceStartText + shell::TraceRefusedText(c.Refusal, "io_debug.txt"));
    EXPECT_TRUE(second.SpeedButtonStop.Down());
    EXPECT_TRUE(com2.Writes().empty());
  }
}

TEST_F(MainWindow, ExitStopsAndEndsTheProgram) {
  backend.Click(form.ButtonExit);
  app.ProcessMessages();
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(form.LastCloseAction(), ui::CloseAction::Free);
}

}  // namespace
