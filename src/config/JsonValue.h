// JSON text (RFC 8259) as the configuration files hold it: a strict reader that takes one
// value and nothing else, and the quoting of strings for the writers.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace config {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind Type = Kind::Null;
  bool Boolean = false;
  std::string Text;  // a string's UTF-8 text, or a number as it stands in the file
  std::vector<JsonValue> Items;
  std::vector<std::pair<std::string, JsonValue>> Members;  // in the order of the file
};

// What a text that is not one JSON value breaks, and where (line and column from 1).
struct JsonSyntaxError : std::runtime_error {
  JsonSyntaxError(int line, int column, const std::string& what);
  int Line;
  int Column;
};

// The one value of the text, with blanks around it. Refused: anything after it, a key twice
// in one object, a string that is not UTF-8, NaN and infinities (which JSON lacks), nesting
// deeper than 32.
JsonValue ParseJson(std::string_view text);

// A string as a JSON string: quotes, backslash and control characters escaped; UTF-8 as is.
std::string JsonString(std::string_view text);

}  // namespace config
