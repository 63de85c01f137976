// What a row of the measurement log holds: the local time of the pass, then one column for
// each box the instrument shows, with what the instrument sent in that pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "shell/MeasurementPanel.h"
#include "shell/PassRecord.h"

namespace shell {

struct LogColumn {
  shell::Box Box;  // EditDate stands for the instrument's whole clock
  std::string Name;
};

// The columns of an instrument in the order of the window's boxes, each named by quantity
// with its unit ("Ua_V", "Pmax_W", "K"), then Status, UserText and, when the poll reads the
// clock (FT1.2), DeviceClock. None for an unknown type.
std::vector<LogColumn> LogColumns(uint8_t type, uint8_t version, bool deviceClock);
// "Time," then the column names.
std::string LogHeader(const std::vector<LogColumn>& columns);

// The time, then a cell per column: empty where the pass brought no value.
std::string LogRow(const std::vector<LogColumn>& columns, const platform::LocalTime& time, const PassValues& values);

}  // namespace shell
