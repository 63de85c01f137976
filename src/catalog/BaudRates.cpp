#include "catalog/BaudRates.h"

namespace catalog {

namespace {

constexpr int CodeOfFirstItem = 4;

}  // namespace

std::vector<std::string> BaudItems() {
  std::vector<std::string> items;
  for (const int baud : BaudRates) items.push_back(std::to_string(baud));
  return items;
}

std::optional<int> BaudItemIndex(const std::string& text) {
  for (size_t k = 0; k < BaudRates.size(); ++k)
    if (std::to_string(BaudRates[k]) == text) return int(k);
  return std::nullopt;
}

std::optional<int> BaudOfItem(int itemIndex) {
  if (itemIndex < 0 || itemIndex >= int(BaudRates.size())) return std::nullopt;
  return BaudRates[size_t(itemIndex)];
}

uint8_t BaudCodeOfItem(int itemIndex) { return uint8_t(itemIndex + CodeOfFirstItem); }

std::optional<uint8_t> BaudCode(int baud) {
  for (size_t k = 0; k < BaudRates.size(); ++k)
    if (BaudRates[k] == baud) return BaudCodeOfItem(int(k));
  return std::nullopt;
}

std::optional<int> BaudOfCode(uint8_t code) { return BaudOfItem(int(code) - CodeOfFirstItem); }

std::string BaudListText() {
  std::string text;
  for (const int baud : BaudRates) text += (text.empty() ? "" : " ") + std::to_string(baud);
  return text;
}

}  // namespace catalog
