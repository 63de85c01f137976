// mv90ctl plot: a log read back (quoted cells, times, empty cells), drawn with the trend's
// colours, and written as a PNG file; wrong columns and files refused.
#ifdef MV90_WITH_PNG
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "app/ctl/Commands.h"
#include "app/ctl/plot/LogTable.h"
#include "app/ctl/plot/Picture.h"
#include "shell/TrendColors.h"
#include "support/ProgramFixture.h"

namespace {

std::string Log() {
  return "Time,Ua_V,Ia_A,Status,UserText\r\n"
         "2027-01-02T17:00:00.000,220.5,1.25,0x00A5,\"a, \"\"b\"\"\"\r\n"
         "2027-01-02T17:00:01.000,,1.5,0x00A5,\"\"\r\n"
         "2027-01-02T17:00:02.500,221,1.75,0x00A5,\"\"\r\n";
}

int RunPlot(std::vector<std::string> arguments) {
  app::CtlOptions options;
  options.Command = "plot";
  options.Arguments = std::move(arguments);
  return app::PlotTool.Run(options);
}

TEST(CtlPlotLog, CellsTimesAndEmptyCellsReadBack) {
  EXPECT_EQ(app::CsvCellsOf("1,\"a, \"\"b\"\"\",,x"), (std::vector<std::string>{"1", "a, \"b\"", "", "x"}));
  EXPECT_EQ(app::CsvTimeSeconds("1970-01-01T00:01:02.500"), 62.5);
  EXPECT_FALSE(app::CsvTimeSeconds("1970-01-01 00:01:02.500"));
  EXPECT_FALSE(app::CsvTimeSeconds("1970-01-01T00:01:02.5"));
  testing_support::ScratchDirectory scratch;
  std::ofstream("log.csv", std::ios::binary) << Log();
  const app::LogTable table = app::ReadLogTable("log.csv");
  EXPECT_EQ(table.Columns, (std::vector<std::string>{"Ua_V", "Ia_A", "Status", "UserText"}));
  ASSERT_EQ(table.Times.size(), 3u);
  EXPECT_EQ(table.Times[2] - table.Times[0], 2.5);
  EXPECT_EQ(table.Cells[0], 220.5f);
  EXPECT_TRUE(std::isnan(table.Cells[4])) << "an empty cell is no value";
  std::ofstream("other.csv", std::ios::binary) << "When,Ua_V\r\n";
  EXPECT_THROW(app::ReadLogTable("other.csv"), std::runtime_error);
  std::ofstream("bad.csv", std::ios::binary) << "Time,Ua_V\r\nyesterday,1\r\n";
  EXPECT_THROW(app::ReadLogTable("bad.csv"), std::runtime_error);
}

TEST(CtlPlotLog, APngOfTheLogAndTheRefusals) {
  testing_support::ScratchDirectory scratch;
  std::ofstream("log.csv", std::ios::binary) << Log();
  ASSERT_EQ(RunPlot({"log.csv", "--out", "log.png"}), app::ExitOk);
  std::ifstream png("log.png", std::ios::binary);
  const std::string head(std::istreambuf_iterator<char>(png), {});
  ASSERT_GT(head.size(), 8u);
  EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_EQ(RunPlot({"log.csv", "--out", "one.png", "--columns", "Ia_A"}), app::ExitOk);
  EXPECT_THROW(RunPlot({"log.csv", "--out", "x.png", "--columns", "Status"}), std::invalid_argument)
      << "not a column of values";
  EXPECT_THROW(RunPlot({"log.csv"}), std::invalid_argument) << "no --out";
  EXPECT_EQ(RunPlot({"missing.csv", "--out", "x.png"}), app::ExitUsage);
  EXPECT_EQ(RunPlot({"log.csv", "--out", "no/such/folder/x.png"}), app::ExitUsage);
}

TEST(CtlPlotLog, ThePictureDrawsTheScenesLinesAndTexts) {
  app::Picture picture(40, 20);
  ui::PlotScene scene;
  scene.Lines.push_back({shell::TrendColor(serial::Quantity::Ua), {{2, 2}, {30, 2}}, 2});
  scene.Texts.push_back({2, 8, "1", 0x000000});
  picture.Draw(scene);
  EXPECT_EQ(picture.At(16, 2), shell::TrendColor(serial::Quantity::Ua));
  EXPECT_EQ(picture.At(16, 5), 0xFFFFFFu);
  int ink = 0;
  for (int y = 8; y < 8 + app::Picture::Metrics.LineHeight; ++y)
    for (int x = 2; x < 2 + app::Picture::Metrics.CharWidth; ++x) ink += picture.At(x, y) == 0;
  EXPECT_EQ(ink, 10) << "the pixels of the font's 1";
}

}  // namespace
#endif
