// The trend window over the simulated line on the virtual clock: a row of the plot per poll
// pass with the values the instrument sent, a gap for a pass without replies or an outage the
// poll waited through, a fresh trend for another instrument, the points saved as CSV and the
// passes logged as poll --csv logs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/UnitTrend.h"
#include "shell/CsvCells.h"
#include "shell/MeasurementLog.h"
#include "support/SimProgram.h"

namespace {

using sim::Measured;

class TrendWindow : public testing_support::SimProgram {
 protected:
  dialogs::TFormTrend& OpenWithAltG() {
    uint16_t key = 'G';
    form.FormKeyDown(key, ui::ShiftAlt);
    EXPECT_NE(dialogs.Trend(), nullptr);
    return *dialogs.Trend();
  }
  static size_t SeriesOf(const dialogs::TFormTrend& trend, serial::Quantity q) {
    const auto& all = trend.Curves().Quantities();
    return size_t(std::find(all.begin(), all.end(), q) - all.begin());
  }
  static std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::vector<std::string> lines;
    std::string text = s.str(), line;
    for (size_t at; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2))
      lines.push_back(text.substr(0, at));
    EXPECT_EQ(text, "") << "every line ends with CR LF";
    return lines;
  }
};

TEST_F(TrendWindow, OpenedBesideThePollItPlotsEachPassAndClosingItLeavesThePollRunning) {
  sim::Instrument& in = AddInstrument('K', 1, sim::Protocol::Modbus);
  backend.When([this] { return state.ExchangeRunning && state.PollPasses == 1; }, [this] { OpenWithAltG(); });
  backend.When([this] { return state.PollPasses == 3; }, [this] { dialogs.Trend()->ButtonClose.Click(); });
  RunPasses(5);
  ASSERT_NE(dialogs.Trend(), nullptr);
  dialogs::TFormTrend& trend = *dialogs.Trend();
  EXPECT_EQ(state.PollPasses, 5u) << "neither opening nor closing the trend stopped the poll";
  EXPECT_EQ(trend.Caption(), "Тренд: Ватт-варметр MV94, версия 1");
  EXPECT_FALSE(trend.Modal());
  ASSERT_EQ(trend.Plot1.RowCount(), 4u) << "the passes after the opening, the closed window's too";
  using Q = serial::Quantity;
  const std::pair<Q, Measured> values[] = {
      {Q::Ua, Measured::Ua}, {Q::Ic, Measured::Ic}, {Q::Q, Measured::Q}, {Q::K, Measured::K}};
  for (const auto& [q, m] : values) EXPECT_EQ(trend.Plot1.Value(3, SeriesOf(trend, q)), in.Value(m, 0));
  EXPECT_EQ(trend.CheckBoxes[0]->Caption(), "Ua, B");
  EXPECT_TRUE(trend.CheckBoxes[0]->Checked()) << "the voltages are drawn at first";
  EXPECT_FALSE(trend.CheckBoxes[3]->Checked());
  EXPECT_FALSE(trend.CheckBoxes[15]->Visible()) << "15 quantities, 15 boxes";
  EXPECT_EQ(trend.Plot1.Span(), 300);
  trend.CheckBoxes[3]->Click();
  EXPECT_EQ(trend.Plot1.AxisTitles, (std::array<std::string, 2>{"B", "A"})) << "two units, an axis each";
}

TEST_F(TrendWindow, APassWithoutRepliesLeavesAGapAndAnotherRunStartsItsCurvesAfresh) {
  AddInstrument('K', 1, sim::Protocol::Modbus);
  OpenWithAltG();
  backend.When([this] { return state.PollPasses == 2; }, [this] { line.Faults.NoAnswer = true; });
  backend.When([this] { return state.PollPasses == 3; }, [this] { line.Faults.NoAnswer = false; });
  RunPasses(5);
  const dialogs::TFormTrend& trend = *dialogs.Trend();
  const ui::Plot& plot = trend.Plot1;
  ASSERT_EQ(plot.RowCount(), 5u);
  EXPECT_TRUE(std::isnan(plot.Value(2, 0))) << "the pass without replies holds no Ua";
  EXPECT_FALSE(std::isnan(plot.Value(1, 0)));
  EXPECT_FALSE(std::isnan(plot.Value(3, 0)));
  RunPasses(2);
  ASSERT_EQ(plot.RowCount(), 8u) << "a row with no value parts the second run from the first";
  EXPECT_TRUE(std::isnan(plot.Value(5, 0)));
  EXPECT_EQ(trend.Curves().CsvRows().size(), 7u) << "the CSV holds the passes, not the parting row";
}

// An FT1.2 poll asks for class 2 data until it comes: a silent instrument holds its pass, which
// ends only after the outage with the values sent after it. The curves break there all the
// same; the passes around it, each as long as the one before, are joined.
TEST_F(TrendWindow, AnOutageTheFt12PollWaitsThroughPartsTheCurves) {
  AddInstrument('K', 1, sim::Protocol::Ft12);
  OpenWithAltG();
  int64_t silentUntilUs = INT64_MAX;
  backend.When([this] { return state.PollPasses == 2; },
               [&] {
                 line.Faults.NoAnswer = true;
                 silentUntilUs = clock.NowUs() + 20'000'000;
               });
  backend.When([&] { return clock.NowUs() >= silentUntilUs; }, [this] { line.Faults.NoAnswer = false; });
  RunPasses(5);
  const ui::Plot& plot = dialogs.Trend()->Plot1;
  ASSERT_EQ(plot.RowCount(), 6u) << "five passes and the row that parts them at the outage";
  const size_t series = dialogs.Trend()->Curves().Quantities().size();
  // The poll's first pass is its clock step alone, which brings no quantity.
  for (size_t row = 1; row < plot.RowCount(); ++row) {
    size_t values = 0;
    for (size_t s = 0; s < series; ++s) values += !std::isnan(plot.Value(row, s));
    EXPECT_EQ(values == 0, row == 2) << "row " << row;
  }
  EXPECT_EQ(plot.X(2), plot.X(3)) << "the gap ends where the pass after the outage stands";
  EXPECT_GE(plot.X(3) - plot.X(1), 20.0);
  EXPECT_EQ(dialogs.Trend()->Curves().CsvRows().size(), 5u);
}

TEST_F(TrendWindow, AnotherInstrumentStartsTheTrendAgain) {
  AddInstrument('K', 1, sim::Protocol::Modbus);
  dialogs::TFormTrend& trend = OpenWithAltG();
  RunPasses(2);
  sim::Instrument& other =
      line.Add({.Type = 'a', .Version = 3, .Address = 7, .LinkProtocol = sim::Protocol::Modbus, .DriftFraction = 0});
  form.SpinEditAdr.SetValue(7);
  RunPasses(3);
  EXPECT_EQ(trend.Caption(), "Тренд: Амперметр MV91-3, версия 3");
  EXPECT_EQ(trend.Curves().CsvHeader(), "Time,Ia_A,Ib_A,Ic_A");
  ASSERT_EQ(trend.Plot1.RowCount(), 3u) << "only the new instrument's passes";
  EXPECT_EQ(trend.Plot1.Value(2, 0), other.Value(Measured::Ia, 0));
  EXPECT_TRUE(trend.CheckBoxes[2]->Visible());
  EXPECT_FALSE(trend.CheckBoxes[3]->Visible());
}

TEST_F(TrendWindow, SaveCsvWritesThePointsHeldInTheLogsFormat) {
  sim::Instrument& in = AddInstrument('a', 3, sim::Protocol::Ft12);
  dialogs::TFormTrend& trend = OpenWithAltG();
  RunPasses(3);
  backend.AnswerSaveDialog("trend.csv");
  trend.ButtonSave.Click();
  const auto lines = Lines("trend.csv");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Time,Ia_A,Ib_A,Ic_A");
  EXPECT_EQ(lines[3].substr(0, 11), "2017-07-04T");
  EXPECT_EQ(lines[3].substr(23), "," + shell::CsvNumber(in.Value(Measured::Ia, 0)) + "," +
                                     shell::CsvNumber(in.Value(Measured::Ib, 0)) + "," +
                                     shell::CsvNumber(in.Value(Measured::Ic, 0)));
}

TEST_F(TrendWindow, TheLogAppendsEveryPassAsPollCsvAndRefusesAnotherInstrumentsFile) {
  AddInstrument('K', 1, sim::Protocol::Ft12);
  dialogs::TFormTrend& trend = OpenWithAltG();
  backend.AnswerSaveDialog("log.csv");
  trend.CheckBoxLog.Click();
  EXPECT_TRUE(trend.CheckBoxLog.Checked());
  RunPasses(3);
  auto lines = Lines("log.csv");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], shell::LogHeader(shell::LogColumns('K', 1, true)));
  EXPECT_NE(lines[3].find(",0x1A2B,"), std::string::npos) << lines[3];
  trend.CheckBoxLog.Click();
  EXPECT_FALSE(trend.CheckBoxLog.Checked());
  RunPasses(1);
  EXPECT_EQ(Lines("log.csv").size(), 4u) << "unchecked, the log takes no more rows";

  std::ofstream("other.csv", std::ios::binary) << "Time,Ia_A\r\n";
  backend.AnswerSaveDialog("other.csv");
  trend.CheckBoxLog.Click();
  RunPasses(2);
  EXPECT_EQ(state.PollPasses, 2u) << "the refusal does not stop the poll";
  EXPECT_FALSE(trend.CheckBoxLog.Checked());
  ASSERT_FALSE(backend.MessageBoxes().empty());
  EXPECT_NE(backend.MessageBoxes().back().Text.find("other columns"), std::string::npos);
  EXPECT_EQ(Lines("other.csv"), (std::vector<std::string>{"Time,Ia_A"})) << "left as it was";
}

}  // namespace
