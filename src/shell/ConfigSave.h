// The main window's save of the instrument's configuration: what the last poll read, as a
// configuration file the operator names in a save dialog.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/ConfigFile.h"
#include "shell/FormMain.h"

namespace shell {

inline constexpr const char* ConfigCaption = "Конфигурация прибора";
inline constexpr const char* ConfigFilter = "конфигурация прибора(*.json)|*.json";

// The configuration of the instrument the last poll read, at the main window's selections;
// none before a whole pass, or with the names of the values that did not come in missing.
std::optional<config::Configuration> PollConfiguration(TFormMain& form, std::vector<std::string>& missing);

// "Kt", "Imin", "текст": how the window names the field of a configuration key.
std::string FieldName(uint8_t type, const std::string& key);

// The file written whole, or std::runtime_error naming it.
void WriteConfigurationFile(const config::Configuration& configuration, const std::string& path);

}  // namespace shell
