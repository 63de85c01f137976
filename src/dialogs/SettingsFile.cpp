#include "dialogs/SettingsFile.h"

#include <algorithm>

#include "catalog/BaudRates.h"
#include "platform/DecimalSeparator.h"
#include "shell/ConfigSave.h"
#include "shell/ModelTable.h"
#include "ui/Dialogs.h"

namespace dialogs {

namespace {

std::string Number(float value, char decimalSeparator) {
  std::string text = config::ShortestSingle(value);
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

std::string ProtocolText(int item) { return item == 0 ? "FT1.2" : "MODBUS"; }

}  // namespace

void TFormSettings::ButtonLoadClick() {
  const uint8_t type = main_.State().DeviceType;
  if (!catalog::FindType(type)) {
    App().MessageBox("Тип прибора не известен.\r\nНажмите \"Старт\", чтобы определить прибор.", shell::ConfigCaption);
    return;
  }
  ui::SaveDialog dialog(App());
  dialog.Purpose = ui::FileDialogPurpose::Open;
  dialog.DefaultExt = "json";
  dialog.Filter = shell::ConfigFilter;
  if (!dialog.Execute()) return;
  config::Configuration c;
  try {
    c = config::ReadConfigurationFile(dialog.FileName);
  } catch (const config::FileError& e) {
    App().MessageBox(std::string("Файл не принят:\r\n") + e.what(), shell::ConfigCaption);
    return;
  }
  if (c.Type != type) {
    App().MessageBox("Файл для другого прибора: " + c.Model +
                         ".\r\nПодключён: " + shell::ModelLine(type, main_.State().DeviceVersion) + ".",
                     shell::ConfigCaption);
    return;
  }
  FillFrom(c);
}

std::vector<std::string> FieldsNotTaken(shell::TFormMain& main, const SettingsSent& sent, bool answered,
                                        char decimalSeparator) {
  std::vector<std::string> fields;
  const uint8_t type = main.State().DeviceType;
  if (!answered) {
    if (sent.Protocol) fields.push_back("протокол " + ProtocolText(*sent.Protocol));
    if (sent.Address) fields.push_back("адрес " + std::to_string(*sent.Address));
    if (sent.Baud) fields.push_back("скорость " + std::to_string(*catalog::BaudOfItem(*sent.Baud)));
  }
  const auto& values = main.Panel().Values();
  for (const auto& [quantity, written] : sent.Singles) {
    const auto box = catalog::QuantityBox(type, quantity);
    const auto read = box ? values.find(*box) : values.end();
    const std::optional<float> held = answered && read != values.end() ? std::optional(read->second) : std::nullopt;
    if (config::SameSingle(written, held)) continue;
    fields.push_back(std::string(catalog::Facts(quantity).Symbol) + ": записано " + Number(written, decimalSeparator) +
                     ", прочитано " + (held ? Number(*held, decimalSeparator) : "нет ответа"));
  }
  return fields;
}

void ConfirmSettings(shell::TFormMain& main, const SettingsSent& sent) {
  const bool answered = main.PollOnePass();
  const std::vector<std::string> fields = FieldsNotTaken(main, sent, answered, platform::DecimalSeparator());
  if (fields.empty()) return;
  std::string text = answered ? "Прибор не принял:" : "Прибор не отвечает с новыми установками.\r\nНе подтверждены:";
  for (const std::string& field : fields) text += "\r\n- " + field;
  main.App().MessageBox(text, NotTakenCaption);
}

}  // namespace dialogs
