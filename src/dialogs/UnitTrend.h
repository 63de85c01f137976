// The trend window: the measured values of the poll as curves against the local time, beside
// the main window while the poll runs. The operator picks the quantities drawn and the span
// shown, saves the points held as CSV, and can log every pass to a CSV file as
// `mv90ctl poll --csv` does.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/FormMain.h"
#include "shell/LogFile.h"
#include "shell/MeasurementLog.h"
#include "shell/Trend.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Plot.h"

namespace dialogs {

class TFormTrend : public ui::Form {
 public:
  static constexpr const char* CaptionStart = "Тренд";
  static constexpr int Boxes = 16;
  // The spans offered, in minutes.
  static constexpr std::array<int, 4> SpanMinutes{1, 5, 15, 60};

  explicit TFormTrend(shell::TFormMain& main);
  ~TFormTrend() override;

  ui::Plot Plot1{this, "Plot1", 8, 8, 600, 424};
  ui::GroupBox GroupBox1{this, "GroupBox1", 616, 4, 156, 300};
  // CheckBox1 ... CheckBox16 in the group: one for each quantity of the instrument.
  std::vector<std::unique_ptr<ui::CheckBox>> CheckBoxes;
  ui::Label LabelSpan{this, "LabelSpan", 616, 315, 50, 13};
  ui::ComboBox ComboBoxSpan{this, "ComboBoxSpan", 676, 311, 96, 21};
  ui::CheckBox CheckBoxLog{this, "CheckBoxLog", 616, 342, 156, 17};
  ui::Button ButtonSave{this, "ButtonSave", 616, 372, 156, 25};
  ui::Button ButtonClose{this, "ButtonClose", 616, 407, 156, 25};
  ui::Label LabelLog{this, "LabelLog", 8, 440, 764, 13};
  ui::SaveDialog SaveDialog1;

  const shell::Trend& Curves() const { return trend_; }

  // Handlers.
  void CheckBoxClick(size_t series);
  void ComboBoxSpanChange();
  void ButtonSaveClick();
  void CheckBoxLogClick();
  void FormClose(ui::CloseAction& action);

 private:
  // The log of every pass while CheckBoxLog is checked.
  class PassLog final : public serial::Panel {
   public:
    PassLog(TFormTrend& form, const std::string& path);
    void ShowQuantity(serial::Quantity quantity, float value) override { record_.ShowQuantity(quantity, value); }
    void ShowStatus(uint16_t value) override { record_.ShowStatus(value); }
    void ShowUserText(const std::array<uint8_t, 32>& oemBytes) override { record_.ShowUserText(oemBytes); }
    void ShowDeviceClock(const std::array<uint8_t, 7>& time) override { record_.ShowDeviceClock(time); }
    void PassEnded() override;

   private:
    TFormTrend& form_;
    shell::LogFile file_;
    shell::PassRecord record_;
    std::optional<shell::TrendInstrument> begun_;  // the instrument whose header the file got
    bool whole_;                                   // the pass under way began after the log did
    std::vector<shell::LogColumn> columns_;
  };

  void SetUpControls();
  void WireEvents();
  // Captions and boxes for the trend's instrument.
  void ShowInstrument();
  // The log could not go on: it stops, and the error box says why.
  void LogFailed(const shell::LogError& error);
  bool AskFile(const char* filter);

  shell::TFormMain& main_;
  shell::Trend trend_;
  std::optional<PassLog> log_;
};

}  // namespace dialogs
