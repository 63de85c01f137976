// The ADC samples dialog: reads a series of raw converter samples of one input channel over
// FT1.2 (the main window opens it only then), one request a sample, into a text file chosen by the operator and into
// the memo, and draws the series as it arrives, with its minimum, maximum, mean and peak-to-peak.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "shell/FormMain.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Plot.h"

namespace dialogs {

// The text of the message shown after a series in which some requests brought no sample.
std::string MissingSamplesText(int missing, int count);

class TFormReadADC : public ui::Form {
 public:
  static constexpr const char* MissingSamplesCaption = "Чтение АЦП";

  explicit TFormReadADC(shell::TFormMain& main);

  ui::RadioGroup RadioGroup1{this, "RadioGroup1", 16, 12, 52, 176};
  ui::SpinEdit SpinEditNum{this, "SpinEditNum", 16, 204, 73, 22};
  ui::Memo MemoData{this, "MemoData", 192, 19, 59, 169};
  ui::Button ButtonOK{this, "ButtonOK", 16, 280, 97, 25};
  ui::Button ButtonClose{this, "ButtonClose", 154, 280, 97, 25};
  // Beside the memo: the series as a curve, its figures below it.
  ui::Plot PlotSamples{this, "PlotSamples", 267, 12, 420, 262};
  ui::Label LabelMin{this, "LabelMin", 275, 286, 95, 13};
  ui::Label LabelMax{this, "LabelMax", 375, 286, 95, 13};
  ui::Label LabelMean{this, "LabelMean", 475, 286, 110, 13};
  ui::Label LabelRange{this, "LabelRange", 590, 286, 95, 13};
  ui::SaveDialog SaveDialog1;

  // Handlers.
  void FormCreate() {}
  void ButtonOKClick();
  void FormClose(ui::CloseAction& action);
  void FormKeyDown(uint16_t key);

 private:
  void SetUpControls();
  void WireEvents();
  // With the file created: a series of count requests over the port, sample by sample into
  // the file and the memo; the number of requests that brought no sample.
  int ReadSeries(std::FILE* file, int count);
  // The dialog was closed or Esc pressed during the series.
  bool SeriesStopped() const;
  // A new series on the plot, and a sample of it.
  void StartPlot();
  void PlotSample(uint16_t sample);
  void ShowFigures();

  shell::TFormMain& main_;
  bool running_ = false;    // a series is running
  bool stopAsked_ = false;  // Esc was pressed during it
  struct Figures {
    int Count = 0;
    uint16_t Min = 0, Max = 0;
    double Sum = 0;
  } figures_;
};

}  // namespace dialogs
