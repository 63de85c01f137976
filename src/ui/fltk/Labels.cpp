/*
 * Rewrites texts in single passes, each function returning a new string. A file filter is split at
 * '|' and taken in pairs, and the patterns of each pair are split again at ';'.
 */
#include "ui/fltk/Labels.h"

#include <vector>

namespace ui::fltk {

namespace {

// Empty parts are kept, so "a||b" gives three and an empty pattern cannot shift the pairs after
// it.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

std::string Pattern(const std::string& patterns) {
  const auto alternatives = Split(patterns, ';');
  if (alternatives.size() == 1) return patterns;
  std::string joined;
  for (const auto& p : alternatives) joined += (joined.empty() ? "" : ",") + p;
  return "{" + joined + "}";
}

std::string ChooserEntry(const std::string& description, const std::string& patterns) {
  const std::string shown = "(" + Pattern(patterns) + ")";
  // The size test comes first because the subtraction would wrap: "Text" (4) is shorter than
  // "(*.txt)" (7).
  const bool endsInPattern = description.size() >= shown.size() &&
                             description.compare(description.size() - shown.size(), shown.size(), shown) == 0;
  return endsInPattern ? description : description + " " + shown;
}

}  // namespace

std::string TextLines(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else {
      out += '\n';
      // Skips the LF of a CR LF, which would otherwise add a second line break.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return out;
}

std::string MenuLabel(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

std::string FileChooserFilter(const std::string& filter) {
  if (filter.empty()) return {};
  const auto parts = Split(filter, '|');
  std::string out;
  // A last part without a partner is dropped, as after the closing '|' of "a|b|".
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    out += (out.empty() ? "" : "\t") + ChooserEntry(parts[i], parts[i + 1]);
  return out;
}

}  // namespace ui::fltk
