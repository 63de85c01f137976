#include "shell/MeasurementLog.h"

#include "catalog/Instruments.h"
#include "shell/CsvCells.h"

namespace shell {

using serial::Quantity;

std::string QuantityColumn(Quantity quantity) {
  const catalog::QuantityFacts& facts = catalog::Facts(quantity);
  return *facts.LogUnit ? std::string(facts.Symbol) + "_" + facts.LogUnit : facts.Symbol;
}

namespace {

std::optional<Quantity> QuantityIn(uint8_t type, Box box) {
  for (size_t q = 0; q < catalog::Quantities.size(); ++q)
    if (catalog::QuantityBox(type, Quantity(q)) == box) return Quantity(q);
  return std::nullopt;
}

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
  const auto quantity = QuantityIn(type, box);
  if (!quantity) return std::nullopt;
  return QuantityColumn(*quantity);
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

void PassRecord::ShowQuantity(Quantity quantity, float value) {
  if (const auto box = QuantityBox(state_.DeviceType, quantity)) cells_[size_t(*box)] = CsvNumber(value);
}

void PassRecord::ShowStatus(uint16_t value) { cells_[size_t(Box::Status)] = CsvStatus(value); }

void PassRecord::ShowUserText(const std::array<uint8_t, 32>& oemBytes) {
  cells_[size_t(Box::UserText)] = CsvText(UserTextUtf8(oemBytes));
}

void PassRecord::ShowDeviceClock(const std::array<uint8_t, 7>& time) {
  cells_[size_t(Box::Date)] = CsvDeviceClock(time);
}

std::string PassRecord::Row(const std::vector<LogColumn>& columns, const platform::LocalTime& time) const {
  std::vector<std::string> cells{CsvLocalTime(time)};
  for (const LogColumn& column : columns) cells.push_back(cells_[size_t(column.Box)]);
  return CsvRow(cells);
}

}  // namespace shell
