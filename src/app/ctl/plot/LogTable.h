// A measurement log written by poll --csv (or the trend window), read back: the times of its
// rows as the local calendar's seconds, and each column's cells as numbers.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct LogTable {
  std::vector<std::string> Columns;  // after Time
  std::vector<double> Times;         // of the rows, in the local calendar's seconds
  std::vector<float> Cells;          // a row after another, a cell per column; NaN: empty or no number
};

// The cells of one CSV line (RFC 4180: quoted cells, doubled quotes).
std::vector<std::string> CsvCellsOf(const std::string& line);
// "2026-12-24T11:40:05.123" as seconds since 1970-01-01 of the local calendar; none when it is
// not such a time.
std::optional<double> CsvTimeSeconds(const std::string& cell);
// std::runtime_error saying what is wrong: no such file, no Time column first, a row whose
// time cannot be read (with its line number).
LogTable ReadLogTable(const std::string& path);

}  // namespace app
