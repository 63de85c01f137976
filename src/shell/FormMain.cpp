#include "shell/FormMain.h"

#include "catalog/BaudRates.h"
#include "catalog/Instruments.h"
#include "shell/IdentifyDevice.h"
#include "shell/ModelTable.h"
#include "shell/TraceRefusal.h"
#include "ui/Layout.h"

namespace shell {

namespace {

const ui::Font kCyrillic11{"MS Sans Serif", 11, ui::Charset::Russian};

}  // namespace

TFormMain::TFormMain(ui::Application& app, MainServices services)
    : ui::Form(app, "FormMain", 696, 397),
      Timer1(app),
      services_(std::move(services)),
      trace_(app.Clock()),
      window_({ComboBoxNumCom, ComboBoxBaudRate, ComboBoxProtocol, SpinEditAdr, ProgressBar1, SpeedButtonStop}),
      exchange_(services_.State, window_, Timer1, services_.Opener, trace_, app),
      protocols_(exchange_),
      follower_(ComboBoxProtocol, SpinEditAdr, ComboBoxBaudRate, exchange_),
      panel_(PanelBoxes{EditUa,   EditUb,   EditUc,   EditIa,     EditIb,       EditIc,   EditPa,  EditPb, EditPc,
                        EditP,    EditQa,   EditQb,   EditQc,     EditQ,        EditK,    EditKn,  EditKt, EditMin1,
                        EditMax1, EditMin2, EditMax2, EditStatus, EditUserText, EditDate, EditTime},
             services_.State),
      passWatch_(app) {
  SetUpControls();
  WireEvents();
  DoCreate();
}

void TFormMain::SetUpControls() {
  SetCaption("Программа конфигурирования приборов серии MV90 версия 1.0 октябрь 2011");
  SetBounds(204, 312, 696, 397);
  KeyPreview = true;

  Panel1.SetAlign(ui::Align::Top);
  Panel1.SingleBorder = true;
  const auto hinted = [](ui::Control& c, const char* hint) {
    c.SetHint(hint);
    c.SetShowHint(true);
  };
  ComboBoxNumCom.Style = ui::ComboStyle::DropDownList;
  hinted(ComboBoxNumCom, "Номер СОМ-порта");
  ComboBoxBaudRate.Style = ui::ComboStyle::DropDownList;
  ComboBoxBaudRate.SetItems(catalog::BaudItems());
  ComboBoxBaudRate.SetItemIndex(4);
  hinted(ComboBoxBaudRate, "Скорость обмена");
  SpinEditAdr.MinValue = 0;
  SpinEditAdr.MaxValue = 255;
  hinted(SpinEditAdr, "Адрес прибора");
  ComboBoxProtocol.Style = ui::ComboStyle::DropDown;
  ComboBoxProtocol.SetItems({"FT1.2", "MODBUS"});
  ComboBoxProtocol.SetItemIndex(0);
  hinted(ComboBoxProtocol, "Выбор протокола");
  SpeedButtonStart.GroupIndex = 1;
  SpeedButtonStart.SetCaption("Старт");
  hinted(SpeedButtonStart, "Старт обмена");
  SpeedButtonStop.GroupIndex = 1;
  SpeedButtonStop.SetCaption("Стоп");
  hinted(SpeedButtonStop, "Стоп обмена");
  SpeedButtonStop.SetDown(true);
  ButtonSettinds.SetCaption("Установки");
  hinted(ButtonSettinds, "Адрес, скорость обмена, уставки и коэффициены трансформации");
  ButtonUserMsg.SetCaption("Текст");
  hinted(ButtonUserMsg, "Ввод пользовательских данных");
  ButtonCalibr.SetCaption("Калибровка");
  hinted(ButtonCalibr, "Калибровка прибора");
  for (ui::Button* b : {&ButtonSettinds, &ButtonUserMsg, &ButtonCalibr}) b->SetFont(kCyrillic11);
  ButtonCuts.SetCaption("Срезы");
  hinted(ButtonCuts, "Чтение-запись срезов");
  ButtonTrend.SetCaption("Тренд");
  hinted(ButtonTrend, "Тренд измерений (Alt+G)");
  ButtonExit.SetCaption("Выход");
  hinted(ButtonExit, "Выход");

  GroupBox1.SetCaption("Измерения");
  GroupBox3.SetCaption("Коэффициенты трансформации");
  GroupBox2.SetCaption("Уставки");
  LabelTime.SetCaption("Время прибора");
  GroupBox4.SetCaption("Пользовательские данные");
  GroupBox5.SetCaption("Регистр состояния");
  for (ui::Edit* box : ValueBoxes()) box->SetReadOnly(true);

  Panel2.SetAlign(ui::Align::Bottom);
  Panel2.SingleBorder = true;
  // Shrunk any further, the top bar's buttons would be cut off.
  MinClientWidth = ui::ContentWidth(Panel1);
  MinClientHeight = Panel1.Height() + Panel2.Height();
  Label1.SetCaption(NotFoundText);
  ProgressBar1.BorderWidth = 2;
  ProgressBar1.Min = 0;
  ProgressBar1.Max = 100;
  Timer1.SetInterval(15);
  ButtonSaveConfig.SetCaption("Сохранить конфигурацию...");
  hinted(ButtonSaveConfig, "Сохранить установки прибора в файл");
  passWatch_.SetInterval(15);
}

void TFormMain::WireEvents() {
  OnCreate = [this] { FormCreate(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  OnKeyDown = [this](uint16_t& key, int shift) { FormKeyDown(key, shift); };
  SpeedButtonStart.OnClick = [this] { SpeedButtonStartClick(); };
  SpeedButtonStop.OnClick = [this] { SpeedButtonStopClick(); };
  for (ui::ComboBox* c : {&ComboBoxNumCom, &ComboBoxBaudRate, &ComboBoxProtocol})
    c->OnChange = [this] { SelectorChange(); };
  SpinEditAdr.OnChange = [this] { SelectorChange(); };
  ButtonSettinds.OnClick = [this] { ButtonSettindsClick(); };
  ButtonUserMsg.OnClick = [this] { ButtonUserMsgClick(); };
  ButtonCalibr.OnClick = [this] { ButtonCalibrClick(); };
  ButtonCuts.OnClick = [this] { ButtonCutsClick(); };
  ButtonExit.OnClick = [this] { ButtonExitClick(); };
  ButtonTrend.OnClick = [this] { ButtonTrendClick(); };
  ButtonSaveConfig.OnClick = [this] { ButtonSaveConfigClick(); };
  passWatch_.OnTimer = [this] {
    if (State().PollPasses == 0) return;
    State().ExchangeRunning = false;
    passWatch_.SetEnabled(false);
  };
}

// The order differs from that of PanelBoxes at the end: date, time, user text and status here,
// status, user text, date and time there. The two lists are not interchangeable by index.
std::vector<ui::Edit*> TFormMain::ValueBoxes() {
  return {&EditUa,   &EditUb,   &EditUc,   &EditIa,   &EditIb,   &EditIc,       &EditPa,    &EditPb, &EditPc,
          &EditP,    &EditQa,   &EditQb,   &EditQc,   &EditQ,    &EditK,        &EditKn,    &EditKt, &EditMin1,
          &EditMax1, &EditMin2, &EditMax2, &EditDate, &EditTime, &EditUserText, &EditStatus};
}

void TFormMain::FormCreate() {
  State().PortOpen = false;
  State().DeviceFound = false;
  CreateTrace("");
  const platform::PortChoice ports = services_.ListPorts();
  ComboBoxNumCom.SetItems(ports.Items);
  ComboBoxNumCom.SetItemIndex(ports.Selected);
}

// Without a trace the window still opens with its port list and says what to do; «Старт»
// tries again, and begins no exchange that could not be traced.
bool TFormMain::CreateTrace(const std::string& lead) {
  try {
    trace_.Create(services_.TracePath);
    traceError_.clear();
    return true;
  } catch (const serial::TraceCreateError& error) {
    traceError_ = error.what();
    App().MessageBox(lead + TraceRefusedText(error.Refusal, services_.TracePath), App().Title, ui::MessageButtons::Ok,
                     ui::MessageIcon::Error);
    return false;
  }
}

void TFormMain::SpeedButtonStartClick() {
  if (startRunning_) {
    // A second click (a double click, a click while polling) arrives inside an exchange
    // whose reply may still be coming in: an identification sent now would take that reply
    // for its answer. The start is taken up at the top of the poll's next pass instead.
    State().StartPending = true;
    return;
  }
  if (!trace_.IsOpen() && !CreateTrace(NoTraceStartText)) {
    SpeedButtonStop.SetDown(true);
    return;
  }
  startRunning_ = true;
  const struct Done {
    bool& Running;
    ~Done() { Running = false; }
  } done{startRunning_};
  exchange_.OpenPort();
  try {
    // The poll returns with the port open for a pending start: identify again, poll anew.
    do {
      State().StartPending = false;
      IdentifyAndPoll();
    } while (State().StartPending && State().PortOpen);
  } catch (...) {
    // An error that abandons the exchange (the trace file cannot be written) leaves the
    // port closed and Stop pressed, as the end of a poll does.
    State().ExchangeRunning = false;
    exchange_.StopExchange();
    throw;
  }
  exchange_.ClosePort();
}

void TFormMain::IdentifyAndPoll() {
  ForgetPoll();
  if (!IdentifyDevice(exchange_, SpeedButtonStart, [this] {
        if (services_.Dialogs) services_.Dialogs->OpenFindApparat();
      })) {
    Label1.SetCaption(NotFoundText);
    return;
  }
  LayOutAndPoll();
}

void TFormMain::LayOutAndPoll() {
  ApplyModelTable(panel_.Boxes(), Label1, State().DeviceType, State().DeviceVersion);
  const bool clock = Service().PollReadsClock();
  for (ui::Control* c : std::initializer_list<ui::Control*>{&LabelTime, &EditDate, &EditTime}) c->SetVisible(clock);
  RunPoll();
}

void TFormMain::RunPoll() {
  State().ExchangeRunning = true;
  ForgetPoll();
  Service().Poll(panel_);
}

bool TFormMain::PollOnePass() {
  exchange_.OpenPort();
  Service().ResetLink();
  const bool found = Service().Identify(uint8_t(exchange_.Address()));
  State().DeviceFound = found;
  if (!found) Label1.SetCaption(NotFoundText);
  try {
    if (found) {
      passWatch_.SetEnabled(true);
      LayOutAndPoll();
    }
  } catch (...) {
    passWatch_.SetEnabled(false);
    State().ExchangeRunning = false;
    exchange_.StopExchange();
    throw;
  }
  passWatch_.SetEnabled(false);
  exchange_.ClosePort();
  return found;
}

void TFormMain::SpeedButtonStopClick() {
  State().ExchangeRunning = false;
  State().StartPending = false;
}

void TFormMain::StopRule() {
  State().ExchangeRunning = false;
  State().StartPending = false;
  SpeedButtonStop.SetDown(true);
  exchange_.StopExchange();
}

// What the last poll read was read at the old selections: it no longer makes a configuration.
void TFormMain::SelectorChange() {
  StopRule();
  ForgetPoll();
}

void TFormMain::ForgetPoll() {
  State().PollPasses = 0;
  panel_.ForgetValues();
}

void TFormMain::ButtonSettindsClick() {
  StopRule();
  if (services_.Dialogs) services_.Dialogs->OpenSettings();
}

void TFormMain::ButtonUserMsgClick() {
  StopRule();
  if (services_.Dialogs) services_.Dialogs->OpenUserText();
}

void TFormMain::ButtonCutsClick() {
  StopRule();
  if (services_.Dialogs) services_.Dialogs->OpenCuts();
}

void TFormMain::ButtonCalibrClick() {
  StopRule();
  if (SpinEditAdr.Value() == 0 && Service().Calibrates()) {
    if (services_.Dialogs) services_.Dialogs->OpenCalibr();
    return;
  }
  App().MessageBox("Текущий адрес прибора = " + std::to_string(SpinEditAdr.Value()) +
                       "\r\nдолжен быть установлен адрес = 0\r\nпротокол установить FT1.2",
                   "  Калибровка невозможна!");
}

void TFormMain::ButtonTrendClick() {
  if (services_.Dialogs) services_.Dialogs->OpenTrend();
}

void TFormMain::FormKeyDown(uint16_t& key, int shift) {
  if (key == 'G' && shift == ui::ShiftAlt) return ButtonTrendClick();
  if (key != 'F' || shift != ui::ShiftAlt) return;
  if (!Service().SamplesAdc()) {
    App().MessageBox("Доступно только в протоколе FT1.2", "");
    return;
  }
  const catalog::InstrumentType* type = catalog::FindType(State().DeviceType);
  if (!type || !type->Adc) return;
  StopRule();
  if (services_.Dialogs) services_.Dialogs->OpenReadADC();
}

void TFormMain::ButtonExitClick() {
  StopRule();
  Close();
}

// Repeats the stop for a window closed without the Exit button. After that button StopExchange is
// called a second time, so it has to accept being called on a stopped exchange.
void TFormMain::FormClose(ui::CloseAction& action) {
  State().ExchangeRunning = false;
  Timer1.SetEnabled(false);
  exchange_.StopExchange();
  action = ui::CloseAction::Free;
}

}  // namespace shell
