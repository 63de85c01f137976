#include "platform/NumberParse.h"

#include <charconv>
#include <stdexcept>

namespace platform {
namespace {

// The pieces of a typed number.
struct Pieces {
  bool Negative = false;
  std::string Whole;     // digits before the comma
  std::string Fraction;  // digits after the comma
  std::string Exponent;  // sign and digits after E, empty when there is none
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string TakeDigits(const std::string& s, size_t& pos) {
  const size_t start = pos;
  while (pos < s.size() && IsDigit(s[pos])) ++pos;
  return s.substr(start, pos - start);
}

bool TakeSign(const std::string& s, size_t& pos, bool& negative) {
  if (pos >= s.size() || (s[pos] != '+' && s[pos] != '-')) return false;
  negative = s[pos++] == '-';
  return true;
}

// Splits the text into its pieces; false when it is not a number of the typed form.
bool Split(const std::string& text, Pieces& pieces) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::string s = text.substr(first, text.find_last_not_of(' ') - first + 1);
  size_t pos = 0;
  TakeSign(s, pos, pieces.Negative);
  pieces.Whole = TakeDigits(s, pos);
  if (pos < s.size() && s[pos] == ',') pieces.Fraction = TakeDigits(s, ++pos);
  if (pieces.Whole.empty() && pieces.Fraction.empty()) return false;
  if (pos < s.size() && (s[pos] == 'E' || s[pos] == 'e')) {
    bool negativeExponent = false;
    const bool signed_ = TakeSign(s, ++pos, negativeExponent);
    const std::string digits = TakeDigits(s, pos);
    if (digits.empty()) return false;
    pieces.Exponent = (signed_ && negativeExponent ? "-" : "") + digits;
  }
  return pos == s.size();
}

// Position of the first significant digit as a power of ten, ignoring the exponent: 0 for
// 1,5, -2 for 0,01; 0 for zero.
long LeadingPower(const Pieces& pieces) {
  const size_t whole = pieces.Whole.find_first_not_of('0');
  if (whole != std::string::npos) return static_cast<long>(pieces.Whole.size() - whole) - 1;
  const size_t fraction = pieces.Fraction.find_first_not_of('0');
  return fraction == std::string::npos ? 0 : -static_cast<long>(fraction) - 1;
}

// The exponent as a number; beyond any power a single can reach it is held at +-100000.
long ExponentValue(const std::string& exponent) {
  if (exponent.empty()) return 0;
  const bool negative = exponent[0] == '-';
  long value = 0;
  for (size_t i = negative ? 1 : 0; i < exponent.size() && value < 100000; ++i)
    value = value * 10 + (exponent[i] - '0');
  return negative ? -value : value;
}

}  // namespace

float ParseTypedNumber(const std::string& text) {
  Pieces pieces;
  if (!Split(text, pieces)) throw std::runtime_error("'" + text + "' is not a valid floating point value");
  const std::string plain = (pieces.Negative ? "-" : "") + (pieces.Whole.empty() ? "0" : pieces.Whole) + "." +
                            pieces.Fraction + (pieces.Exponent.empty() ? "" : "e" + pieces.Exponent);
  float value = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Both overflow and underflow are out of range; the power of the leading digit tells which.
    if (LeadingPower(pieces) + ExponentValue(pieces.Exponent) >= 0) throw std::runtime_error("Floating point overflow");
    return pieces.Negative ? -0.0f : 0.0f;
  }
  return value;
}

}  // namespace platform
