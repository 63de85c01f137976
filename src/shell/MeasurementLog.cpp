#include "shell/MeasurementLog.h"

#include "catalog/Instruments.h"
#include "shell/CsvCells.h"
#include "shell/QuantityNames.h"

namespace shell {

namespace {

std::optional<std::string> ColumnName(uint8_t type, Box box) {
  switch (box) {
    case Box::Status:
      return "Status";
    case Box::UserText:
      return "UserText";
    case Box::Date:
      return "DeviceClock";
    case Box::Time:
      return std::nullopt;  // the clock has one column
    default:
      break;
  }
  const auto quantity = BoxQuantity(type, box);
  if (!quantity) return std::nullopt;
  return SymbolWithUnit(*quantity);
}

std::string LogCell(Box box, const PassValues& values) {
  switch (box) {
    case Box::Status:
      return values.Status ? CsvStatus(*values.Status) : "";
    case Box::UserText:
      return values.UserText ? CsvText(*values.UserText) : "";
    case Box::Date:
      return values.DeviceClock ? CsvDeviceClock(*values.DeviceClock) : "";
    default: {
      const auto& quantity = values.Quantities[size_t(box)];
      return quantity ? CsvNumber(quantity->Value) : "";
    }
  }
}

}  // namespace

std::vector<LogColumn> LogColumns(uint8_t type, uint8_t version, bool deviceClock) {
  const catalog::InstrumentType* model = catalog::FindType(type);
  std::vector<LogColumn> columns;
  if (!model) return columns;
  for (int b = 0; b < BoxCount; ++b) {
    const Box box = Box(b);
    if ((box == Box::Date && !deviceClock) || !catalog::BoxShown(*model, version, box)) continue;
    if (auto name = ColumnName(type, box)) columns.push_back({box, std::move(*name)});
  }
  return columns;
}

std::string LogHeader(const std::vector<LogColumn>& columns) {
  std::vector<std::string> names{"Time"};
  for (const LogColumn& column : columns) names.push_back(column.Name);
  return CsvRow(names);
}

std::string LogRow(const std::vector<LogColumn>& columns, const platform::LocalTime& time, const PassValues& values) {
  std::vector<std::string> cells{CsvLocalTime(time)};
  for (const LogColumn& column : columns) cells.push_back(LogCell(column.Box, values));
  return CsvRow(cells);
}

}  // namespace shell
