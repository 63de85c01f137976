// JSON text for the machine-readable outputs of mv90ctl (RFC 8259): an object's members in
// the order they were added, strings escaped, numbers as the caller formats them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// A string as a JSON string: quotes, backslash and control characters escaped; UTF-8 as is.
std::string JsonString(std::string_view text);

class JsonObject {
 public:
  JsonObject& Add(std::string_view key, std::string_view text);  // a string member
  JsonObject& AddNumber(std::string_view key, double value);     // shortest text that reads back exact
  JsonObject& AddSingle(std::string_view key, float value);      // shortest text that reads back as the single
  JsonObject& AddInteger(std::string_view key, long long value);
  JsonObject& AddBool(std::string_view key, bool value);
  JsonObject& AddNull(std::string_view key);
  JsonObject& AddRaw(std::string_view key, std::string json);  // a value already JSON text
  std::string Text() const;

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

// Values that are already JSON text, as an array.
std::string JsonArray(const std::vector<std::string>& items);

}  // namespace app
