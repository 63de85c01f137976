// An instrument's configuration as a file: its type, version and model line, its connection
// (protocol, address, baud rate), the ratios and setpoints its type has, named as mv90ctl set
// names them, and its user text. One JSON object (docs/config-files.md). The reader checks the
// whole file before anything is sent; the writer prints each single as the shortest decimal
// that reads back as that single.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/Instruments.h"
#include "config/JsonValue.h"

namespace config {

inline constexpr const char* ConfigFormat = "mv90cfg-config/1";
inline constexpr size_t UserTextLength = 32;

// A ratio or setpoint: the box of the main window and of the settings dialog that holds it.
struct SettingValue {
  catalog::Box In;
  float Value;
  bool operator==(const SettingValue&) const = default;
};

struct Configuration {
  uint8_t Type = 0;
  uint8_t Version = 0;
  std::string Model;
  int Protocol = 0;  // as the protocol selectors number it: 0 FT1.2, 1 Modbus RTU
  int Address = 0;
  int Baud = 0;
  std::vector<SettingValue> Settings;  // the type's ratios, then its setpoints, as the catalogue lists them
  std::string UserText;                // UTF-8, without the blanks that fill it up to 32
};

// A file that cannot be read or does not hold what it must; the text names the file and the key.
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "kt", "kn", "min1", "max1", "min2", "max2": the key of the setting a box holds.
const char* SettingKey(catalog::Box box);
// The type's ratios, then its setpoints.
std::vector<catalog::Setting> SettingsOf(const catalog::InstrumentType& type);
// "ft12" or "modbus".
const char* ProtocolKey(int protocol);

// Whether the single read back is the single that was written: the same 32 bits, never
// compared as printed texts. A NaN read back, or nothing, matches nothing.
bool SameSingle(float written, std::optional<float> readBack);
// The shortest decimal that reads back as the same single: "1234.5", "0.1", "1e+10".
std::string ShortestSingle(float value);
// Why the text cannot be the user text (longer than 32 characters, a character CP866 lacks or
// a control character), or none when it can.
std::optional<std::string> UserTextFault(const std::string& text);
// The user text as the instrument's 32 bytes show it: up to the first zero byte, without the
// blanks at its end.
std::string UserTextOf(const std::string& shown);

// What one poll pass read from an instrument, at the connection it was read on.
struct ReadValues {
  uint8_t Type = 0;
  uint8_t Version = 0;
  int Protocol = 0;
  int Address = 0;
  int Baud = 0;
  std::map<catalog::Box, float> Values;  // each box's value as its reply brought it
  std::optional<std::string> UserText;   // as the main window shows it
};
// The configuration of those values; none when the type is not in the catalogue, or when a
// value of its type did not come or cannot stand in a file (not finite, a user text the file
// cannot hold), each such key then in missing.
std::optional<Configuration> ConfigurationOf(const ReadValues& read, std::vector<std::string>& missing);
// "MV94_adr1.json": the default name of a configuration's file.
std::string DefaultFileName(const Configuration& configuration);

// The configuration held by a JSON object; where prefixes each key in the messages
// ("instruments[2]."). Throws FileError naming file and key.
Configuration ConfigurationFrom(const JsonValue& object, const std::string& file, const std::string& where);
// The one JSON value of a file's text, or FileError naming the file, line and column.
JsonValue JsonOfFile(std::string text, const std::string& file);
// The whole file read and parsed; FileError otherwise.
JsonValue ReadJsonFile(const std::string& path);
// The whole file read, parsed and checked; FileError otherwise.
Configuration ReadConfigurationFile(const std::string& path);

// The configuration as a JSON object, one key a line, indented by indent blanks; no line end after it.
std::string ConfigurationJson(const Configuration& configuration, int indent = 0);

}  // namespace config
