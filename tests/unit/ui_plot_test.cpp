// The plot control: its ring of rows, and the scene every backend draws from it (axes, ticks,
// legend, curves cut at gaps and thinned to the pixel columns).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Clock.h"
#include "ui/Controls.h"
#include "ui/Plot.h"
#include "ui/PlotScene.h"

namespace {

using ui::Plot;
using ui::PlotScene;

std::vector<std::string> TextsOf(const PlotScene& scene) {
  std::vector<std::string> texts;
  for (const auto& t : scene.Texts) texts.push_back(t.Text);
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The lines of a colour: the curve of a series.
std::vector<ui::PlotLine> LinesOf(const PlotScene& scene, uint32_t color) {
  std::vector<ui::PlotLine> lines;
  for (const auto& line : scene.Lines)
    if (line.Color == color) lines.push_back(line);
  return lines;
}

struct PlotFixture : ::testing::Test {
  Plot plot{nullptr, "Plot1", 0, 0, 400, 300};
  void SetTwoSeries() {
    plot.SetSeries({{"Ua, B", 0xFF0000, 0, 2}, {"Ia, A", 0x0000FF, 1, 3}});
    plot.SetAxisTitles({"B", "A"});
  }
};

TEST_F(PlotFixture, TheRingKeepsTheNewestRowsOldestFirst) {
  plot.SetSeries({{"x"}});
  plot.SetCapacity(3);
  for (int i = 0; i < 5; ++i) {
    const float v = float(i * 10);
    plot.AddRow(i, {&v, 1});
  }
  ASSERT_EQ(plot.RowCount(), 3u);
  EXPECT_EQ(plot.X(0), 2);
  EXPECT_EQ(plot.X(2), 4);
  EXPECT_EQ(plot.Value(0, 0), 20);
  EXPECT_EQ(plot.Value(2, 0), 40);
  EXPECT_EQ(plot.FirstRowFrom(3), 1u);
  EXPECT_EQ(plot.FirstRowFrom(9), 3u);
  plot.SetCapacity(2);
  EXPECT_EQ(plot.RowCount(), 2u);
  EXPECT_EQ(plot.X(0), 3) << "a smaller ring drops the oldest rows";
  plot.SetSeries({{"y"}});
  EXPECT_EQ(plot.RowCount(), 0u) << "new series start with no rows";
}

TEST_F(PlotFixture, ARowWithoutAValueCutsTheCurve) {
  SetTwoSeries();
  const std::vector<std::vector<float>> rows{{220, 1}, {221, NAN}, {NAN, 1.5f}, {222, 2}, {223, 2.5f}};
  for (size_t i = 0; i < rows.size(); ++i) plot.AddRow(double(i), rows[i]);
  const PlotScene scene = ui::MakePlotScene(plot, 400, 300, {});
  const auto ua = LinesOf(scene, 0xFF0000);
  ASSERT_EQ(ua.size(), 2u) << "Ua: rows 0-1, then rows 3-4";
  EXPECT_EQ(ua[0].Points.size(), 2u);
  const auto ia = LinesOf(scene, 0x0000FF);
  ASSERT_EQ(ia.size(), 2u) << "Ia: row 0 alone (a dot), then rows 2-4";
  EXPECT_EQ(ia[0].Points.size(), 1u);
  EXPECT_EQ(ia[1].Points.size(), 3u);
}

TEST_F(PlotFixture, AxesAndLegendInTheGivenDecimalsWithTheDecimalComma) {
  SetTwoSeries();
  plot.AddRow(0, std::vector<float>{220, 1});
  plot.AddRow(1, std::vector<float>{230, 2});
  const auto texts = TextsOf(ui::MakePlotScene(plot, 400, 300, {}));
  EXPECT_TRUE(Has(texts, "Ua, B"));
  EXPECT_TRUE(Has(texts, "Ia, A"));
  EXPECT_TRUE(Has(texts, "220,00")) << "the left axis in Ua's two decimals";
  EXPECT_TRUE(Has(texts, "1,000")) << "the right axis in Ia's three";
  EXPECT_TRUE(Has(texts, "B"));
  EXPECT_TRUE(Has(texts, "A"));
  plot.SetShown(1, false);
  const auto one = TextsOf(ui::MakePlotScene(plot, 400, 300, {}));
  EXPECT_FALSE(Has(one, "Ia, A")) << "a series not shown leaves the legend";
  EXPECT_FALSE(Has(one, "1,000")) << "and its axis, when no other series is on it";
}

TEST_F(PlotFixture, AnHourOfRowsIsThinnedToThePixelColumns) {
  plot.SetSeries({{"P", 0x00FF00}});
  for (int i = 0; i < 3600 * 5; ++i) plot.AddRow(i / 5.0, std::vector<float>{float(std::sin(i / 7.0) * 100)});
  const auto lines = LinesOf(ui::MakePlotScene(plot, 400, 300, {}), 0x00FF00);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LE(lines[0].Points.size(), 4u * 400);
  EXPECT_GE(lines[0].Points.size(), 300u);
}

TEST_F(PlotFixture, TheSpanShowsTheNewestRowsAgainstTheLocalTime) {
  plot.SetSeries({{"F", 0x123456, 0, 4}});
  plot.XAxis = ui::PlotXAxis::LocalTime;
  plot.SetSpan(60);
  const double start = double(platform::WallMsFromLocal({2027, 1, 2, 17, 0, 0, 0})) / 1000;
  for (int i = 0; i <= 300; ++i) plot.AddRow(start + i, std::vector<float>{50.0f + float(i % 2) / 100});
  const PlotScene scene = ui::MakePlotScene(plot, 400, 300, {});
  const auto texts = TextsOf(scene);
  EXPECT_TRUE(Has(texts, "17:05:00")) << "the newest row's time";
  EXPECT_FALSE(Has(texts, "17:03:00")) << "rows before the span are not shown";
  const auto curve = LinesOf(scene, 0x123456);
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_LE(curve[0].Points.size(), 61u * 2);
}

TEST(PlotTicks, NiceStepsAndTimeSteps) {
  EXPECT_EQ(ui::NiceTicks(0, 10, 5), (std::vector<double>{0, 2, 4, 6, 8, 10}));
  EXPECT_EQ(ui::NiceTicks(219.5, 230.5, 3), (std::vector<double>{215, 220, 225, 230, 235}));
  EXPECT_EQ(ui::NiceTicks(3, 3, 4), (std::vector<double>{3}));
  EXPECT_EQ(ui::TimeTickStep(60, 600, 60), 10);
  EXPECT_EQ(ui::TimeTickStep(3600, 600, 60), 600);
  EXPECT_EQ(ui::TimeTickStep(86400, 600, 60), 3600) << "no step longer than an hour";
}

TEST(CheckBox, AClickTogglesThenRunsOnClickAndCodeFiresNothing) {
  ui::CheckBox box{nullptr, "CheckBox1", 0, 0, 80, 17};
  std::vector<bool> seen;
  box.OnClick = [&] { seen.push_back(box.Checked()); };
  box.Click();
  box.Click();
  box.SetChecked(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(box.Checked());
}

}  // namespace
