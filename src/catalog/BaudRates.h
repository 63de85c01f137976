// The baud rates the instruments offer, in the order of the baud rate lists of the main
// window and the settings dialog, and the code an instrument takes for each: its position in
// the list plus 4 (1200 is 4, 115200 is 11).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace catalog {

inline constexpr std::array<int, 8> BaudRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
inline constexpr int SlowestBaud = BaudRates.front();
inline constexpr int FastestBaud = BaudRates.back();

// The items of a baud rate list: the rates in decimal.
std::vector<std::string> BaudItems();
// The position of a rate written in decimal in the list; none for another text.
std::optional<int> BaudItemIndex(const std::string& text);
// The rate of a list item; none outside the list.
std::optional<int> BaudOfItem(int itemIndex);
// The code of a list item, the one rule from item to code.
uint8_t BaudCodeOfItem(int itemIndex);
// The code of a rate of the list; none for another rate.
std::optional<uint8_t> BaudCode(int baud);
// The rate of a code; none for a code outside the list.
std::optional<int> BaudOfCode(uint8_t code);
// The rates in decimal, one blank between them, for messages.
std::string BaudListText();

}  // namespace catalog
