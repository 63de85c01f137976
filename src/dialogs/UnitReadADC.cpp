#include "dialogs/UnitReadADC.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <stdexcept>

#include "catalog/Instruments.h"
#include "dialogs/OutputFile.h"
#include "dialogs/SequenceRun.h"
#include "dialogs/WithPortOpen.h"
#include "platform/DecimalSeparator.h"
#include "platform/NumberFormat.h"
#include "platform/OutputFile.h"

namespace dialogs {

namespace {

constexpr uint32_t AdcColor = 0x1F77B4;

}  // namespace

std::string MissingSamplesText(int missing, int count) {
  return "Не получено выборок: " + std::to_string(missing) + " из " + std::to_string(count);
}

TFormReadADC::TFormReadADC(shell::TFormMain& main)
    : ui::Form(main.App(), "FormReadADC", 695, 326), SaveDialog1(main.App()), main_(main) {
  SetUpControls();
  WireEvents();
  DoCreate();
}

void TFormReadADC::SetUpControls() {
  SetCaption("Чтение АЦП");
  Border = ui::BorderStyle::Dialog;
  SystemMenu = true;
  Position = ui::FormPosition::MainFormCenter;
  KeyPreview = true;

  RadioGroup1.SetCaption("Канал");
  RadioGroup1.SetHint("Выберете необходимый канал");
  RadioGroup1.SetShowHint(true);
  RadioGroup1.Columns = 1;
  RadioGroup1.Items = {std::begin(catalog::AdcChannels), std::end(catalog::AdcChannels)};
  RadioGroup1.SetItemIndex(0);
  SpinEditNum.SetHint("Количество выборок");
  SpinEditNum.SetShowHint(true);
  SpinEditNum.MinValue = 0;
  SpinEditNum.MaxValue = 50000;
  SpinEditNum.SetValue(100);
  MemoData.VerticalScrollBar = true;
  ButtonOK.SetCaption("Прочитать");
  ButtonOK.Default = true;
  ButtonClose.SetCaption("Закрыть");
  ButtonClose.ButtonModalResult = ui::ModalResult::Cancel;
  PlotSamples.XAxis = ui::PlotXAxis::Number;
  PlotSamples.DecimalSeparator = platform::DecimalSeparator();
  PlotSamples.SetCapacity(size_t(SpinEditNum.MaxValue));
  ShowFigures();
  SaveDialog1.DefaultExt = "txt";
  SaveDialog1.Filter = "текстовые(*.txt)|*.txt";

  int order = 0;
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&ButtonOK, &ButtonClose, &RadioGroup1, &SpinEditNum, &MemoData})
    c->SetTabOrder(order++);
  ActiveControl = &ButtonOK;
}

void TFormReadADC::WireEvents() {
  OnCreate = [this] { FormCreate(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  OnKeyDown = [this](uint16_t& key, int) { FormKeyDown(key); };
  ButtonOK.OnClick = [this] { ButtonOKClick(); };
}

// Esc ends a running series after the sample in flight.
void TFormReadADC::FormKeyDown(uint16_t key) {
  if (key == ui::VK_ESCAPE && running_) stopAsked_ = true;
}

void TFormReadADC::ButtonOKClick() {
  const SequenceRun run(running_);
  if (!run.Started()) return;
  // The save dialog starts in the working directory, not in the one it last saw.
  SaveDialog1.InitialDir = std::filesystem::current_path().string();
  if (!SaveDialog1.Execute()) return;
  platform::OutputFile file = platform::OpenOutputFile(SaveDialog1.FileName, platform::OutputMode::Replace);
  if (!file.File) throw IoError("cannot create", SaveDialog1.FileName, file.Error);
  const int count = SpinEditNum.Value();
  StartPlot();
  stopAsked_ = false;
  int missing = 0;
  try {
    missing = ReadSeries(file.File, count);
  } catch (...) {
    platform::CloseOutputFile(file);
    throw;
  }
  if (!platform::CloseOutputFile(file)) throw IoError("cannot write", SaveDialog1.FileName);
  if (missing > 0) App().MessageBox(MissingSamplesText(missing, count), MissingSamplesCaption);
}

int TFormReadADC::ReadSeries(std::FILE* file, int count) {
  const int channel = RadioGroup1.ItemIndex();
  int missing = 0;
  WithPortOpen(main_.Link(), [&] {
    for (int i = 0; i < count && !SeriesStopped(); ++i) {
      const auto sample = main_.Service().ReadAdcSample(channel);
      // A request whose reply brought no sample adds no line: the file holds real samples only.
      if (!sample) {
        ++missing;
        continue;
      }
      // Shown, then written out at once: a crash loses at most the sample in flight, and a full
      // disk ends the series at the first line it cannot take.
      const std::string line = std::to_string(*sample);
      MemoData.AddLine(line);
      if (std::fputs((line + "\r\n").c_str(), file) < 0 || std::fflush(file) != 0)
        throw IoError("cannot write", SaveDialog1.FileName);
      PlotSample(*sample);
    }
  });
  return missing;
}

// A series of 50000 samples takes about 25 minutes and has no stop button: the close box (any
// close of the dialog) and Esc end it, so that the window never seems to hang.
bool TFormReadADC::SeriesStopped() const { return stopAsked_ || GetModalResult() != ui::ModalResult::None; }

void TFormReadADC::StartPlot() {
  const std::string channel = catalog::AdcChannels[size_t(RadioGroup1.ItemIndex())];
  PlotSamples.SetSeries({{channel, AdcColor, 0, 0}});
  PlotSamples.SetAxisTitles({channel, ""});
  figures_ = {};
  ShowFigures();
}

void TFormReadADC::PlotSample(uint16_t sample) {
  figures_.Min = figures_.Count ? std::min(figures_.Min, sample) : sample;
  figures_.Max = figures_.Count ? std::max(figures_.Max, sample) : sample;
  figures_.Sum += sample;
  ++figures_.Count;
  const float value = sample;
  PlotSamples.AddRow(figures_.Count, {&value, 1});
  ShowFigures();
}

// The figures of the series so far; blank before its first sample.
void TFormReadADC::ShowFigures() {
  const Figures& f = figures_;
  const auto figure = [&f](const char* name, const std::string& value) {
    return std::string(name) + ": " + (f.Count ? value : "");
  };
  const double mean = f.Count ? f.Sum / f.Count : 0;
  LabelMin.SetCaption(figure("Мин", std::to_string(f.Min)));
  LabelMax.SetCaption(figure("Макс", std::to_string(f.Max)));
  LabelMean.SetCaption(figure("Среднее", platform::FormatFixed(mean, 1, 0, PlotSamples.DecimalSeparator)));
  LabelRange.SetCaption(figure("Размах", std::to_string(f.Max - f.Min)));
}

void TFormReadADC::FormClose(ui::CloseAction& action) { action = ui::CloseAction::Free; }

}  // namespace dialogs
