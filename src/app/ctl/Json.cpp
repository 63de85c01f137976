#include "app/ctl/Json.h"

#include <charconv>
#include <cmath>

#include "config/JsonValue.h"

namespace app {

namespace {

template <class Number>
std::string Shortest(Number value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace

std::string JsonString(std::string_view text) { return config::JsonString(text); }

JsonObject& JsonObject::Add(std::string_view key, std::string_view text) { return AddRaw(key, JsonString(text)); }

JsonObject& JsonObject::AddNumber(std::string_view key, double value) {
  return std::isfinite(value) ? AddRaw(key, Shortest(value)) : AddNull(key);  // JSON has no NaN or infinity
}

JsonObject& JsonObject::AddSingle(std::string_view key, float value) {
  return std::isfinite(value) ? AddRaw(key, Shortest(value)) : AddNull(key);
}

JsonObject& JsonObject::AddInteger(std::string_view key, long long value) { return AddRaw(key, std::to_string(value)); }

JsonObject& JsonObject::AddBool(std::string_view key, bool value) { return AddRaw(key, value ? "true" : "false"); }

JsonObject& JsonObject::AddNull(std::string_view key) { return AddRaw(key, "null"); }

JsonObject& JsonObject::AddRaw(std::string_view key, std::string json) {
  // Keys are not compared, so a key added twice appears twice in the text.
  members_.emplace_back(JsonString(key), std::move(json));
  return *this;
}

std::string JsonObject::Text() const {
  std::string out = "{";
  // The opening brace alone has size 1; a larger size means that a member stands before this one
  // and a comma is due.
  for (const auto& [key, value] : members_) out += (out.size() > 1 ? "," : "") + key + ":" + value;
  return out + "}";
}

std::string JsonArray(const std::vector<std::string>& items) {
  std::string out = "[";
  for (const std::string& item : items) out += (out.size() > 1 ? "," : "") + item;
  return out + "]";
}

}  // namespace app
