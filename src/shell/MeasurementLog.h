// What a row of the measurement log holds: the local time of the pass, then one column for
// each box the instrument shows, with what the instrument sent in that pass.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/MainState.h"
#include "link/Panel.h"
#include "platform/Clock.h"
#include "shell/MeasurementPanel.h"

namespace shell {

struct LogColumn {
  shell::Box Box;  // EditDate stands for the instrument's whole clock
  std::string Name;
};

// The columns of an instrument in the order of the window's boxes, each named by quantity
// with its unit ("Ua_V", "Pmax_W", "K"), then Status, UserText and, when the poll reads the
// clock (FT1.2), DeviceClock. None for an unknown type.
std::vector<LogColumn> LogColumns(uint8_t type, uint8_t version, bool deviceClock);
// The column of a quantity: its symbol, then "_" and its unit when it has one ("Ua_V", "K").
std::string QuantityColumn(serial::Quantity quantity);
// "Time," then the column names.
std::string LogHeader(const std::vector<LogColumn>& columns);

// Collects the values of one pass as the poll shows them, for the type identified.
class PassRecord final : public serial::Panel {
 public:
  explicit PassRecord(const serial::MainState& state) : state_(state) {}

  void ShowQuantity(serial::Quantity quantity, float value) override;
  void ShowStatus(uint16_t value) override;
  void ShowUserText(const std::array<uint8_t, 32>& oemBytes) override;
  void ShowDeviceClock(const std::array<uint8_t, 7>& time) override;

  // The time, then a cell per column: empty where the pass brought no value.
  std::string Row(const std::vector<LogColumn>& columns, const platform::LocalTime& time) const;
  // Forgets the values, for the next pass.
  void Clear() { cells_ = {}; }

 private:
  const serial::MainState& state_;
  std::array<std::string, BoxCount> cells_{};
};

}  // namespace shell
