#include "platform/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

// Every double is a multiple of 2^-1074, so its exact decimal expansion has at most 1074
// digits after the point, and at most 309 before it.
constexpr int kExactFractionDigits = 1074;
constexpr int kMaxWholeDigits = 309;

// Adds one unit in the last place to a string of decimal digits.
void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// |value| rounded to `decimals` places, half away from zero, as whole digits then fraction
// digits without separator.
std::string RoundedDigits(double magnitude, int decimals, size_t& wholeLength) {
  std::array<char, kMaxWholeDigits + 1 + kExactFractionDigits> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed,
                                    kExactFractionDigits);
  const std::string exact(buffer.data(), result.ptr);
  const size_t point = exact.find('.');
  std::string fraction = exact.substr(point + 1);
  fraction.resize(std::max<size_t>(fraction.size(), decimals + 1), '0');
  const bool roundUp = fraction[decimals] >= '5';
  std::string digits = exact.substr(0, point) + fraction.substr(0, decimals);
  if (roundUp) Increment(digits);
  wholeLength = digits.size() - decimals;
  return digits;
}

std::string FiniteText(double value, int decimals, char decimalSeparator) {
  size_t wholeLength = 0;
  const std::string digits = RoundedDigits(std::fabs(value), decimals, wholeLength);
  std::string text = std::signbit(value) ? "-" : "";
  text += digits.substr(0, wholeLength);
  if (decimals > 0) text += decimalSeparator + digits.substr(wholeLength);
  return text;
}

}  // namespace

std::string FormatFixed(double value, int decimals, int width, char decimalSeparator) {
  std::string text;
  if (std::isnan(value)) {
    text = "NAN";
  } else if (std::isinf(value)) {
    text = value > 0 ? "+INF" : "-INF";
  } else {
    text = FiniteText(value, std::max(decimals, 0), decimalSeparator);
  }
  if (static_cast<int>(text.size()) < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace platform
