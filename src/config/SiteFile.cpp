#include "config/SiteFile.h"

namespace config {

namespace {

using Kind = JsonValue::Kind;

const JsonValue* Member(const JsonValue& object, const std::string& key) {
  for (const auto& [name, value] : object.Members)
    if (name == key) return &value;
  return nullptr;
}

const JsonValue& Need(const JsonValue& object, const std::string& path, const std::string& key, Kind kind,
                      const char* kindName) {
  const JsonValue* value = Member(object, key);
  if (!value) throw FileError(path + ": " + key + ": missing");
  if (value->Type != kind) throw FileError(path + ": " + key + ": must be " + kindName);
  return *value;
}

bool SameLink(const Configuration& a, const Configuration& b) {
  return a.Protocol == b.Protocol && a.Address == b.Address && a.Baud == b.Baud;
}

}  // namespace

Site ReadSiteFile(const std::string& path) {
  const JsonValue root = ReadJsonFile(path);
  if (root.Type != Kind::Object) throw FileError(path + ": the file: not a JSON object");
  for (const auto& member : root.Members)
    if (member.first != "format" && member.first != "port" && member.first != "read" && member.first != "instruments")
      throw FileError(path + ": " + member.first + ": unknown key");
  const std::string& format = Need(root, path, "format", Kind::String, "a string").Text;
  if (format != SiteFormat)
    throw FileError(path + ": format: \"" + format + "\" is not a format this program reads (" + SiteFormat + ")");
  Site site;
  site.Port = Need(root, path, "port", Kind::String, "a string").Text;
  site.Read = Need(root, path, "read", Kind::String, "a string").Text;
  const JsonValue& items = Need(root, path, "instruments", Kind::Array, "an array");
  for (size_t i = 0; i < items.Items.size(); ++i) {
    const std::string where = "instruments[" + std::to_string(i) + "].";
    Configuration c = ConfigurationFrom(items.Items[i], path, where);
    for (size_t j = 0; j < site.Instruments.size(); ++j)
      if (SameLink(site.Instruments[j], c))
        throw FileError(path + ": " + where.substr(0, where.size() - 1) +
                        ": the same protocol, address and baud rate as instruments[" + std::to_string(j) + "]");
    site.Instruments.push_back(std::move(c));
  }
  return site;
}

std::string SiteJson(const Site& site) {
  std::string out = "{\n  \"format\": " + JsonString(SiteFormat) + ",\n  \"port\": " + JsonString(site.Port) +
                    ",\n  \"read\": " + JsonString(site.Read) + ",\n  \"instruments\": [";
  for (size_t i = 0; i < site.Instruments.size(); ++i)
    out += std::string(i ? "," : "") + "\n    " + ConfigurationJson(site.Instruments[i], 4);
  return out + (site.Instruments.empty() ? "]\n}" : "\n  ]\n}");
}

}  // namespace config
