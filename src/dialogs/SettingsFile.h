// The settings dialog's additions: its boxes filled from a configuration file, and the
// read-back that confirms what OK wrote, naming in a message box each field not taken.
#pragma once

#include <string>
#include <vector>

#include "dialogs/UnitSettings.h"
#include "shell/FormMain.h"

namespace dialogs {

inline constexpr const char* NotTakenCaption = "Проверка записи";

// The fields of what was sent that the instrument does not hold after one poll pass at the
// main window's new selections, each as "Kt: записано 150, прочитано 1"; every field when
// no instrument answers there. decimalSeparator writes the numbers.
std::vector<std::string> FieldsNotTaken(shell::TFormMain& main, const SettingsSent& sent, bool answered,
                                        char decimalSeparator);

// One poll pass at the new settings, then the message box when a field was not taken.
void ConfirmSettings(shell::TFormMain& main, const SettingsSent& sent);

}  // namespace dialogs
