#include "shell/ConfigSave.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ui/Dialogs.h"

namespace shell {

namespace {

std::filesystem::path Utf8Path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string Listed(uint8_t type, const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + FieldName(type, key);
  return text;
}

}  // namespace

std::optional<config::Configuration> PollConfiguration(TFormMain& form, std::vector<std::string>& missing) {
  const serial::MainState& state = form.State();
  if (state.PollPasses == 0) return std::nullopt;
  return config::ConfigurationOf(
      {state.DeviceType, state.DeviceVersion, form.ComboBoxProtocol.ItemIndex(), form.SpinEditAdr.Value(),
       form.Link().SelectedBaud(), form.Panel().Values(), form.Panel().UserText()},
      missing);
}

std::string FieldName(uint8_t type, const std::string& key) {
  if (key == "user_text") return "пользовательский текст";
  if (const catalog::InstrumentType* t = catalog::FindType(type))
    for (const catalog::Setting& s : config::SettingsOf(*t))
      if (key == config::SettingKey(s.In)) return catalog::Facts(s.Value).Symbol;
  return key;
}

void WriteConfigurationFile(const config::Configuration& c, const std::string& path) {
  std::ofstream file(Utf8Path(path), std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("Не удалось создать файл \"" + path + "\"");
  file << config::ConfigurationJson(c) << "\n";
  file.close();
  if (!file) throw std::runtime_error("Не удалось записать файл \"" + path + "\"");
}

void TFormMain::ButtonSaveConfigClick() {
  StopRule();
  std::vector<std::string> missing;
  const std::optional<config::Configuration> c = PollConfiguration(*this, missing);
  if (!c) {
    App().MessageBox(missing.empty() ? "Установки прибора ещё не прочитаны.\r\n"
                                       "Нажмите \"Старт\" и дождитесь конца цикла опроса."
                                     : "Не прочитаны: " + Listed(State().DeviceType, missing) +
                                           ".\r\nНажмите \"Старт\" и дождитесь конца цикла опроса.",
                     ConfigCaption);
    return;
  }
  ui::SaveDialog dialog(App());
  dialog.DefaultExt = "json";
  dialog.Filter = ConfigFilter;
  dialog.FileName = config::DefaultFileName(*c);
  if (!dialog.Execute()) return;
  WriteConfigurationFile(*c, dialog.FileName);
}

}  // namespace shell
