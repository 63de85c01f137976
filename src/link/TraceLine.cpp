/*
 * Reads one trace line back into its time, direction and bytes by consuming a string_view from the
 * front. Each helper removes what it recognised, so the calls must follow the order of the line:
 * minute, second, millisecond, marker, bytes. Any mismatch rejects the whole line.
 */
#include "link/TraceLine.h"

#include <algorithm>
#include <utility>

namespace serial {

namespace {

// A decimal number of one to three digits at the front of text, no greater than max;
// consumed from text.
std::optional<int> TakeNumber(std::string_view& text, int max) {
  size_t digits = 0;
  int value = 0;
  while (digits < text.size() && digits < 3 && text[digits] >= '0' && text[digits] <= '9')
    value = value * 10 + (text[digits++] - '0');
  // On failure text is left as it was. A fourth digit is not read: "1000" gives 100 and leaves
  // "0", which then fails as a marker.
  if (digits == 0 || value > max) return std::nullopt;
  text.remove_prefix(digits);
  return value;
}

bool Take(std::string_view& text, std::string_view expected) {
  if (text.substr(0, expected.size()) != expected) return false;
  text.remove_prefix(expected.size());
  return true;
}

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// "HH HH ... HH " to the end of the text.
std::optional<std::vector<uint8_t>> TakeBytes(std::string_view text) {
  std::vector<uint8_t> bytes;
  while (!text.empty()) {
    const auto high = HexDigit(text[0]);
    const auto low = text.size() > 1 ? HexDigit(text[1]) : std::nullopt;
    // A lone digit or a separator other than a blank rejects everything; "68 08" passes because
    // the last pair needs no blank after it.
    if (!high || !low || (text.size() > 2 && text[2] != ' ')) return std::nullopt;
    bytes.push_back(uint8_t(*high << 4 | *low));
    text.remove_prefix(std::min<size_t>(3, text.size()));
  }
  return bytes;
}

}  // namespace

std::optional<TraceLine> ParseTraceLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  TraceLine parsed;
  const auto minute = TakeNumber(line, 59);
  // An empty result carries down the chain, so the single test of millisecond covers all three
  // numbers.
  const auto second = minute && Take(line, ":") ? TakeNumber(line, 59) : std::nullopt;
  const auto millisecond = second && Take(line, ":") ? TakeNumber(line, 999) : std::nullopt;
  if (!millisecond) return std::nullopt;
  // A failed Take consumes nothing, so the second marker is tried on the same text.
  if (Take(line, TraceMarker(FrameDirection::Sent)))
    parsed.Direction = FrameDirection::Sent;
  else if (Take(line, TraceMarker(FrameDirection::Received)))
    parsed.Direction = FrameDirection::Received;
  else
    return std::nullopt;
  auto bytes = TakeBytes(line);
  if (!bytes) return std::nullopt;
  parsed.Minute = *minute;
  parsed.Second = *second;
  parsed.Millisecond = *millisecond;
  parsed.Bytes = std::move(*bytes);
  return parsed;
}

}  // namespace serial
