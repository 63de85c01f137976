#include "app/ctl/plot/LogTable.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/Clock.h"

namespace app {

namespace {

float CellNumber(const std::string& cell) {
  float value = NAN;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return error == std::errc() && end == cell.data() + cell.size() ? value : NAN;
}

}  // namespace

std::vector<std::string> CsvCellsOf(const std::string& line) {
  std::vector<std::string> cells{""};
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
      cells.back() += line[++i];
    else if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      cells.emplace_back();
    else
      cells.back() += c;
  }
  return cells;
}

std::optional<double> CsvTimeSeconds(const std::string& cell) {
  platform::LocalTime t;
  int used = 0;
  if (cell.size() != 23 ||
      std::sscanf(cell.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%n", &t.Year, &t.Month, &t.Day, &t.Hour, &t.Minute,
                  &t.Second, &t.Millisecond, &used) != 7 ||
      used != 23)
    return std::nullopt;
  return double(platform::WallMsFromLocal(t)) / 1000;
}

LogTable ReadLogTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open \"" + path + "\"");
  std::string line;
  const auto next = [&in, &line] {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  std::vector<std::string> header;
  if (next()) header = CsvCellsOf(line);
  if (header.empty() || header[0] != "Time")
    throw std::runtime_error(path + " is no measurement log: no Time column first");
  LogTable table;
  table.Columns.assign(header.begin() + 1, header.end());
  for (int number = 2; next(); ++number) {
    if (line.empty()) continue;
    const std::vector<std::string> cells = CsvCellsOf(line);
    const auto time = CsvTimeSeconds(cells[0]);
    if (!time) throw std::runtime_error(path + ":" + std::to_string(number) + ": no time in the first cell");
    table.Times.push_back(*time);
    for (size_t c = 0; c < table.Columns.size(); ++c)
      table.Cells.push_back(c + 1 < cells.size() ? CellNumber(cells[c + 1]) : NAN);
  }
  return table;
}

}  // namespace app
