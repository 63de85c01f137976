// The cells of the measurement log as CSV text (RFC 4180) that spreadsheets and scripts read
// alike, whatever the user's locale: numbers with a decimal point, times in ISO 8601.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"

namespace shell {

// The shortest text that reads back as the same single ("nan", "inf" and "-inf" too).
std::string CsvNumber(float value);
// A text in double quotes, each quote inside doubled; commas and line breaks stay as they are.
std::string CsvText(std::string_view text);
// "2026-12-24T11:40:05.123".
std::string CsvLocalTime(const platform::LocalTime& time);
// The instrument's 7-byte time in the same form, its bytes read as the clock boxes read them.
std::string CsvDeviceClock(const std::array<uint8_t, 7>& time);
// "0x00A5": hexadecimal as the status box shows it, with a prefix so no reader takes it for a number.
std::string CsvStatus(uint16_t value);
// The cells joined by commas, without the line end.
std::string CsvRow(const std::vector<std::string>& cells);

}  // namespace shell
