// mv90ctl plot: a PNG picture of a measurement log, drawn as the window's trend draws it (the
// same axes, ticks and colours), for reports. A tool: it needs no port and no window.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ctl/Commands.h"
#include "app/ctl/plot/LogTable.h"
#include "app/ctl/plot/Picture.h"
#include "catalog/Quantities.h"
#include "platform/DecimalSeparator.h"
#include "shell/QuantityNames.h"
#include "shell/TrendColors.h"
#include "ui/Plot.h"
#include "ui/PlotScene.h"

namespace app {

namespace {

constexpr int PictureWidth = 900;
constexpr int PictureHeight = 520;

std::optional<serial::Quantity> QuantityOfColumn(const std::string& name) {
  for (size_t q = 0; q < catalog::Quantities.size(); ++q)
    if (shell::SymbolWithUnit(serial::Quantity(q)) == name) return serial::Quantity(q);
  return std::nullopt;
}

struct Curve {
  size_t Column;
  serial::Quantity Quantity;
};

// The columns asked for, or else every measured quantity's column of the log.
std::vector<Curve> CurvesOf(const LogTable& table, const std::optional<std::string>& asked) {
  std::vector<Curve> curves;
  if (!asked) {
    for (size_t c = 0; c < table.Columns.size(); ++c)
      if (const auto q = QuantityOfColumn(table.Columns[c]); q && *q <= serial::Quantity::K) curves.push_back({c, *q});
    return curves;
  }
  std::string rest = *asked + ",";
  for (size_t at; (at = rest.find(',')) != std::string::npos; rest.erase(0, at + 1)) {
    const std::string name = rest.substr(0, at);
    const auto column = std::find(table.Columns.begin(), table.Columns.end(), name);
    const auto q = QuantityOfColumn(name);
    if (column == table.Columns.end() || !q)
      throw std::invalid_argument("plot: --columns: the log has no column of values named \"" + name + "\"");
    curves.push_back({size_t(column - table.Columns.begin()), *q});
  }
  return curves;
}

void Fill(ui::Plot& plot, const LogTable& table, const std::vector<Curve>& curves) {
  std::vector<ui::PlotSeries> series;
  std::vector<std::string> units;
  for (const Curve& c : curves) {
    const catalog::QuantityFacts& facts = catalog::Facts(c.Quantity);
    series.push_back({table.Columns[c.Column], shell::TrendColor(c.Quantity), 0, facts.Decimals});
    units.push_back(*facts.LogUnit ? facts.LogUnit : facts.Symbol);
  }
  plot.XAxis = ui::PlotXAxis::LocalTime;
  plot.DecimalSeparator = platform::DecimalSeparator();
  plot.SetSeries(std::move(series));
  plot.ArrangeAxesByUnit(units);
  plot.SetCapacity(std::max<size_t>(table.Times.size(), 1));
  std::vector<float> row(curves.size());
  for (size_t r = 0; r < table.Times.size(); ++r) {
    for (size_t i = 0; i < curves.size(); ++i) row[i] = table.Cells[r * table.Columns.size() + curves[i].Column];
    plot.AddRow(std::max(table.Times[r], r ? plot.X(plot.RowCount() - 1) : table.Times[r]), row);
  }
}

int PlotLog(const CtlOptions& options) {
  const CommandArguments args = ParseCommandArguments("plot", options.Arguments, {"--out", "--columns"}, {}, 1);
  const auto out = args.Value("--out");
  if (args.Words.empty() || !out) throw std::invalid_argument("plot: give the log and --out FILE.png");
  LogTable table;
  try {
    table = ReadLogTable(args.Words[0]);
  } catch (const std::runtime_error& e) {
    std::cerr << "mv90ctl: plot: " << e.what() << "\n";
    return ExitUsage;
  }
  const std::vector<Curve> curves = CurvesOf(table, args.Value("--columns"));
  if (curves.empty()) throw std::invalid_argument("plot: " + args.Words[0] + " has no column of measured values");
  ui::Plot plot(nullptr, "Plot", 0, 0, PictureWidth, PictureHeight);
  Fill(plot, table, curves);
  Picture picture(PictureWidth, PictureHeight);
  picture.Draw(ui::MakePlotScene(plot, PictureWidth, PictureHeight, Picture::Metrics));
  try {
    picture.WritePng(*out);
  } catch (const std::runtime_error& e) {
    std::cerr << "mv90ctl: plot: " << e.what() << "\n";
    return ExitUsage;
  }
  return ExitOk;
}

}  // namespace

const CtlTool PlotTool{"plot",
                       "  plot FILE.csv --out FILE.png [--columns Ua_V,Ia_A]\n"
                       "      Draws a log of poll --csv (or of the window's trend) as a PNG picture of 900 x 520\n"
                       "      pixels, as the trend window draws it: the measured values (or the columns named\n"
                       "      with --columns) against the local time of the rows, a colour per quantity, one\n"
                       "      value axis per unit when there are one or two, one for all when more; an empty cell\n"
                       "      is a gap. Needs no port and does not touch the trace.\n",
                       PlotLog};

}  // namespace app
