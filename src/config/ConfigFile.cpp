#include "config/ConfigFile.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "catalog/BaudRates.h"
#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace config {

namespace {

using Kind = JsonValue::Kind;

constexpr const char* ProtocolKeys[] = {"ft12", "modbus"};
constexpr size_t MaxFileBytes = 1 << 20;

// The members of one object, each checked as it is taken, by key.
class ObjectReader {
 public:
  ObjectReader(const JsonValue& object, const std::string& file, const std::string& where)
      : object_(object), file_(file), where_(where) {
    if (object.Type != Kind::Object)
      Fail(where.empty() ? "the file" : where.substr(0, where.size() - 1), "not a JSON object");
  }

  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    throw FileError(file_ + ": " + where_ + key + ": " + what);
  }

  const JsonValue& Need(const std::string& key, Kind kind, const char* kindName) const {
    for (const auto& [name, value] : object_.Members) {
      if (name != key) continue;
      if (value.Type != kind) Fail(key, std::string("must be ") + kindName);
      return value;
    }
    Fail(key, "missing");
  }

  std::string String(const std::string& key) const { return Need(key, Kind::String, "a string").Text; }

  int Integer(const std::string& key, int min, int max) const {
    const std::string& text = Need(key, Kind::Number, "a whole number").Text;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) Fail(key, "must be a whole number, not " + text);
    if (error != std::errc() || value < min || value > max)
      Fail(key, text + " is outside " + std::to_string(min) + "-" + std::to_string(max));
    return value;
  }

  float Single(const std::string& key) const {
    const std::string& text = Need(key, Kind::Number, "a number").Text;
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) Fail(key, text + " does not fit a single");
    return value;
  }

  // Every key is one of these.
  void OnlyKeys(const std::vector<std::string>& keys) const {
    for (const auto& member : object_.Members)
      if (std::find(keys.begin(), keys.end(), member.first) == keys.end()) Fail(member.first, "unknown key");
  }

 private:
  const JsonValue& object_;
  const std::string& file_;
  std::string where_;
};

const catalog::InstrumentType& TypeOf(const ObjectReader& r) {
  const std::string code = r.String("type");
  const catalog::InstrumentType* type = code.size() == 1 ? catalog::FindType(uint8_t(code[0])) : nullptr;
  if (!type) r.Fail("type", "\"" + code + "\" is not a type code of the catalogue");
  return *type;
}

std::vector<std::string> KeysOf(const catalog::InstrumentType& type) {
  std::vector<std::string> keys{"format", "type", "version", "model", "protocol", "address", "baud"};
  for (const catalog::Setting& s : SettingsOf(type)) keys.push_back(SettingKey(s.In));
  keys.push_back("user_text");
  return keys;
}

int ProtocolOf(const ObjectReader& r) {
  const std::string key = r.String("protocol");
  for (int i = 0; i < 2; ++i)
    if (key == ProtocolKeys[i]) return i;
  r.Fail("protocol", "must be \"ft12\" or \"modbus\", not \"" + key + "\"");
}

int BaudOf(const ObjectReader& r) {
  const int baud = r.Integer("baud", 0, 1 << 30);
  if (!catalog::BaudCode(baud)) r.Fail("baud", std::to_string(baud) + " is not one of " + catalog::BaudListText());
  return baud;
}

std::filesystem::path Utf8Path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string Indent(int n) { return std::string(size_t(n), ' '); }

}  // namespace

const char* SettingKey(catalog::Box box) {
  switch (box) {
    case catalog::Box::Kt:
      return "kt";
    case catalog::Box::Kn:
      return "kn";
    case catalog::Box::Min1:
      return "min1";
    case catalog::Box::Max1:
      return "max1";
    case catalog::Box::Min2:
      return "min2";
    case catalog::Box::Max2:
      return "max2";
    default:
      return "";
  }
}

std::vector<catalog::Setting> SettingsOf(const catalog::InstrumentType& type) {
  std::vector<catalog::Setting> all(type.Ratios.begin(), type.Ratios.end());
  all.insert(all.end(), type.Setpoints.begin(), type.Setpoints.end());
  return all;
}

const char* ProtocolKey(int protocol) { return ProtocolKeys[protocol == 0 ? 0 : 1]; }

bool SameSingle(float written, std::optional<float> readBack) {
  if (!readBack || std::isnan(*readBack)) return false;
  return std::bit_cast<uint32_t>(written) == std::bit_cast<uint32_t>(*readBack);
}

std::string ShortestSingle(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::optional<std::string> UserTextFault(const std::string& text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count) {
    const size_t at = pos;
    const char32_t c = platform::NextUtf8(text, pos);
    const std::string one = text.substr(at, pos - at);
    if (c < 0x20 || c == 0x7F) return "a control character at position " + std::to_string(count + 1);
    const std::vector<uint8_t> oem = platform::Utf8ToOem(one);
    if (oem.size() != 1 || platform::OemToUtf8(oem.data(), 1) != one)
      return "the character \"" + one + "\" at position " + std::to_string(count + 1) + " is not in code page 866";
  }
  if (count > UserTextLength)
    return std::to_string(count) + " characters, more than the " + std::to_string(UserTextLength) +
           " the instrument holds";
  return std::nullopt;
}

std::string UserTextOf(const std::string& shown) {
  const size_t end = shown.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : shown.substr(0, end + 1);
}

std::optional<Configuration> ConfigurationOf(const ReadValues& read, std::vector<std::string>& missing) {
  const catalog::InstrumentType* type = catalog::FindType(read.Type);
  if (!type) return std::nullopt;
  Configuration c{
      read.Type, read.Version, catalog::ModelLine(read.Type, read.Version), read.Protocol, read.Address, read.Baud, {},
      {}};
  for (const catalog::Setting& setting : SettingsOf(*type)) {
    const auto it = read.Values.find(setting.In);
    if (it != read.Values.end() && std::isfinite(it->second))
      c.Settings.push_back({setting.In, it->second});
    else
      missing.push_back(SettingKey(setting.In));
  }
  if (read.UserText && !UserTextFault(UserTextOf(*read.UserText)))
    c.UserText = UserTextOf(*read.UserText);
  else
    missing.push_back("user_text");
  if (!missing.empty()) return std::nullopt;
  return c;
}

std::string DefaultFileName(const Configuration& c) {
  // The model's own name in its model line: "MV94" of "Ватт-варметр MV94, версия 1".
  const size_t start = c.Model.find("MV");
  const size_t end = start == std::string::npos ? start : c.Model.find_first_of(", ", start);
  const std::string model = start == std::string::npos ? "MV90" : c.Model.substr(start, end - start);
  return model + "_adr" + std::to_string(c.Address) + ".json";
}

Configuration ConfigurationFrom(const JsonValue& object, const std::string& file, const std::string& where) {
  const ObjectReader r(object, file, where);
  const std::string format = r.String("format");
  if (format != ConfigFormat)
    r.Fail("format", "\"" + format + "\" is not a format this program reads (" + ConfigFormat + ")");
  const catalog::InstrumentType& type = TypeOf(r);
  r.OnlyKeys(KeysOf(type));
  Configuration c;
  c.Type = type.Code;
  c.Version = uint8_t(r.Integer("version", 0, 255));
  c.Model = r.String("model");
  c.Protocol = ProtocolOf(r);
  c.Address = r.Integer("address", 0, 255);
  c.Baud = BaudOf(r);
  for (const catalog::Setting& s : SettingsOf(type)) c.Settings.push_back({s.In, r.Single(SettingKey(s.In))});
  c.UserText = r.String("user_text");
  if (const auto fault = UserTextFault(c.UserText)) r.Fail("user_text", *fault);
  return c;
}

JsonValue ReadJsonFile(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) throw FileError(path + ": cannot be opened for reading");
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, size_t(in.gcount()));
    if (text.size() > MaxFileBytes) throw FileError(path + ": larger than " + std::to_string(MaxFileBytes) + " bytes");
  }
  if (in.bad()) throw FileError(path + ": cannot be read");
  return JsonOfFile(std::move(text), path);
}

JsonValue JsonOfFile(std::string text, const std::string& file) {
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);  // the byte order mark some editors write
  try {
    return ParseJson(text);
  } catch (const JsonSyntaxError& e) {
    throw FileError(file + ":" + std::to_string(e.Line) + ":" + std::to_string(e.Column) + ": not JSON: " + e.what());
  }
}

Configuration ReadConfigurationFile(const std::string& path) { return ConfigurationFrom(ReadJsonFile(path), path, ""); }

std::string ConfigurationJson(const Configuration& c, int indent) {
  const std::string in = Indent(indent + 2);
  std::ostringstream out;
  out << "{\n"
      << in << "\"format\": " << JsonString(ConfigFormat) << ",\n"
      << in << "\"type\": " << JsonString(std::string(1, char(c.Type))) << ",\n"
      << in << "\"version\": " << int(c.Version) << ",\n"
      << in << "\"model\": " << JsonString(c.Model) << ",\n"
      << in << "\"protocol\": " << JsonString(ProtocolKey(c.Protocol)) << ",\n"
      << in << "\"address\": " << c.Address << ",\n"
      << in << "\"baud\": " << c.Baud << ",\n";
  for (const SettingValue& s : c.Settings)
    out << in << JsonString(SettingKey(s.In)) << ": " << ShortestSingle(s.Value) << ",\n";
  out << in << "\"user_text\": " << JsonString(c.UserText) << "\n" << Indent(indent) << "}";
  return out.str();
}

}  // namespace config
