#include "dialogs/UnitTrend.h"

#include <cstdio>
#include <filesystem>

#include "catalog/Instruments.h"
#include "dialogs/OutputFile.h"
#include "platform/DecimalSeparator.h"
#include "platform/OutputFile.h"

namespace dialogs {

namespace {

const char* const CsvFilter = "CSV (*.csv)|*.csv";

std::string SpanItem(int minutes) { return std::to_string(minutes) + " мин"; }

}  // namespace

TFormTrend::TFormTrend(shell::TFormMain& main)
    : ui::Form(main.App(), "FormTrend", 780, 460),
      SaveDialog1(main.App()),
      main_(main),
      trend_(
          Plot1, main.State(), main.App().Clock(),
          [&main] {
            const serial::MainState& s = main.State();
            return shell::TrendInstrument{s.DeviceType, s.DeviceVersion, main.SpinEditAdr.Value(),
                                          main.Link().ProtocolIsFt12()};
          },
          platform::DecimalSeparator()) {
  for (int i = 0; i < Boxes; ++i)
    CheckBoxes.push_back(
        std::make_unique<ui::CheckBox>(&GroupBox1, "CheckBox" + std::to_string(i + 1), 10, 18 + 17 * i, 136, 17));
  SetUpControls();
  WireEvents();
  ShowInstrument();
  main_.Panel().AddListener(trend_);
}

TFormTrend::~TFormTrend() {
  if (log_) main_.Panel().RemoveListener(*log_);
  main_.Panel().RemoveListener(trend_);
}

void TFormTrend::SetUpControls() {
  Border = ui::BorderStyle::Dialog;
  SystemMenu = true;
  Position = ui::FormPosition::MainFormCenter;
  GroupBox1.SetCaption("Величины");
  LabelSpan.SetCaption("Интервал");
  for (const int minutes : SpanMinutes) ComboBoxSpan.AddItem(SpanItem(minutes));
  ComboBoxSpan.SetItemIndex(1);
  ComboBoxSpanChange();
  CheckBoxLog.SetCaption("Запись в CSV");
  CheckBoxLog.SetHint("Дописывать каждый цикл опроса в файл CSV");
  CheckBoxLog.SetShowHint(true);
  ButtonSave.SetCaption("Сохранить CSV");
  ButtonSave.SetHint("Записать точки тренда в файл CSV");
  ButtonSave.SetShowHint(true);
  ButtonClose.SetCaption("Закрыть");
  ButtonClose.Cancel = true;
  SaveDialog1.DefaultExt = "csv";
  SaveDialog1.Filter = CsvFilter;
  int order = 0;
  for (ui::Control* c : std::initializer_list<ui::Control*>{&ButtonClose, &ButtonSave, &CheckBoxLog, &ComboBoxSpan})
    c->SetTabOrder(order++);
  for (const auto& box : CheckBoxes) box->SetTabOrder(order++);
  ActiveControl = &ButtonClose;
}

void TFormTrend::WireEvents() {
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  trend_.OnRestart = [this] { ShowInstrument(); };
  for (size_t i = 0; i < CheckBoxes.size(); ++i) CheckBoxes[i]->OnClick = [this, i] { CheckBoxClick(i); };
  ComboBoxSpan.OnChange = [this] { ComboBoxSpanChange(); };
  ButtonSave.OnClick = [this] { ButtonSaveClick(); };
  CheckBoxLog.OnClick = [this] { CheckBoxLogClick(); };
  ButtonClose.OnClick = [this] { Close(); };
}

// The quantities of the first one's unit are drawn at first (the voltages of a three-phase
// instrument), so that the curves start on one scale.
void TFormTrend::ShowInstrument() {
  const shell::TrendInstrument& instrument = trend_.Instrument();
  const std::string model = catalog::ModelLine(instrument.Type, instrument.Version);
  SetCaption(model.empty() ? CaptionStart : std::string(CaptionStart) + ": " + model);
  const auto& quantities = trend_.Quantities();
  for (size_t i = 0; i < CheckBoxes.size(); ++i) {
    ui::CheckBox& box = *CheckBoxes[i];
    box.SetVisible(i < quantities.size());
    if (i >= quantities.size()) continue;
    const bool first = catalog::Facts(quantities[i]).PanelUnit == catalog::Facts(quantities[0]).PanelUnit;
    box.SetCaption(shell::TrendName(quantities[i]));
    box.SetChecked(first);
    trend_.SetShown(i, first);
  }
}

void TFormTrend::CheckBoxClick(size_t series) { trend_.SetShown(series, CheckBoxes[series]->Checked()); }

void TFormTrend::ComboBoxSpanChange() {
  const int index = ComboBoxSpan.ItemIndex();
  if (index >= 0) Plot1.SetSpan(SpanMinutes[size_t(index)] * 60.0);
}

bool TFormTrend::AskFile(const char* filter) {
  SaveDialog1.Filter = filter;
  SaveDialog1.InitialDir = std::filesystem::current_path().string();
  return SaveDialog1.Execute();
}

void TFormTrend::ButtonSaveClick() {
  if (!AskFile(CsvFilter)) return;
  platform::OutputFile file = platform::OpenOutputFile(SaveDialog1.FileName, platform::OutputMode::Replace);
  if (!file.File) throw IoError("cannot create", SaveDialog1.FileName, file.Error);
  std::string text = trend_.CsvHeader() + "\r\n";
  for (const std::string& row : trend_.CsvRows()) text += row + "\r\n";
  const bool written = std::fwrite(text.data(), 1, text.size(), file.File) == text.size();
  if (!CloseOutputFile(file) || !written) throw IoError("cannot write", SaveDialog1.FileName);
}

// Checked: the operator names the file, and from the next pass on each pass is appended to it.
void TFormTrend::CheckBoxLogClick() {
  if (log_) main_.Panel().RemoveListener(*log_);
  log_.reset();
  LabelLog.SetCaption("");
  if (!CheckBoxLog.Checked()) return;
  CheckBoxLog.SetChecked(false);
  if (!AskFile(CsvFilter)) return;
  try {
    log_.emplace(*this, SaveDialog1.FileName);
  } catch (const shell::LogError& error) {
    return LogFailed(error);
  }
  main_.Panel().AddListener(*log_);
  CheckBoxLog.SetChecked(true);
  LabelLog.SetCaption("Запись в файл " + SaveDialog1.FileName);
}

void TFormTrend::LogFailed(const shell::LogError& error) {
  if (log_) main_.Panel().RemoveListener(*log_);
  CheckBoxLog.SetChecked(false);
  LabelLog.SetCaption("");
  App().ShowException(error);
}

void TFormTrend::FormClose(ui::CloseAction& action) { action = ui::CloseAction::Hide; }

TFormTrend::PassLog::PassLog(TFormTrend& form, const std::string& path)
    : form_(form), file_(path), record_(form.main_.State()), whole_(!form.main_.State().ExchangeRunning) {}

// The header goes in with the first pass of an instrument; a file of another instrument's
// columns is refused then, as poll --csv refuses it, and so is a change of instrument.
void TFormTrend::PassLog::PassEnded() {
  if (!whole_) {
    whole_ = true;  // the pass the log began in has only part of its values
    record_.Clear();
    return;
  }
  try {
    const shell::TrendInstrument& instrument = form_.trend_.Instrument();
    if (!begun_ || !(*begun_ == instrument)) {
      columns_ = shell::LogColumns(instrument.Type, instrument.Version, instrument.Ft12);
      file_.Begin(shell::LogHeader(columns_));
      begun_ = instrument;
    }
    file_.Append(shell::LogRow(columns_, form_.App().Clock().Local(), record_.Values()));
  } catch (const shell::LogError& error) {
    form_.LogFailed(error);
  }
  record_.Clear();
}

}  // namespace dialogs
