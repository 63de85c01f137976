#include "dialogs/UnitCalibr.h"

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "catalog/Instruments.h"
#include "dialogs/NumberKeyFilter.h"
#include "dialogs/SequenceRun.h"
#include "dialogs/WithPortOpen.h"
#include "platform/NumberParse.h"

namespace dialogs {

namespace {

using serial::Quantity;

// The design list, kept for a type outside the catalogue: the frequency input.
constexpr Quantity DesignItems[] = {Quantity::F};

std::span<const Quantity> ItemsOf(uint8_t type) {
  const catalog::InstrumentType* found = catalog::FindType(type);
  return found ? found->Calibration : DesignItems;
}

std::vector<std::string> ItemNames(std::span<const Quantity> items) {
  std::vector<std::string> names;
  for (const Quantity item : items) names.emplace_back(catalog::Facts(item).Symbol);
  return names;
}

}  // namespace

std::optional<Quantity> CalibrationItem(uint8_t deviceType, int itemIndex) {
  const std::span<const Quantity> items = ItemsOf(deviceType);
  if (itemIndex < 0 || itemIndex >= int(items.size())) return std::nullopt;
  return items[size_t(itemIndex)];
}

TFormCalibr::TFormCalibr(shell::TFormMain& main) : ui::Form(main.App(), "FormCalibr", 239, 192), main_(main) {
  SetUpControls();
  WireEvents();
  // Comes after WireEvents, so that the OnCreate handler is already set.
  DoCreate();
}

void TFormCalibr::SetUpControls() {
  SetCaption("Калибровка прибора");
  Border = ui::BorderStyle::Dialog;
  SystemMenu = false;
  Position = ui::FormPosition::MainFormCenter;

  Label1.SetCaption("Введите установленное значение");
  EditParam.SetHint("Установленное значение тока");
  EditParam.SetShowHint(true);
  Label2.SetCaption("Параметр");
  ComboBoxParam.Style = ui::ComboStyle::DropDown;
  ComboBoxParam.SetItems(ItemNames(DesignItems));
  ComboBoxParam.SetItemIndex(0);
  ButtonOK.SetCaption("OK");
  ButtonOK.Default = true;
  ButtonCansel.SetCaption("Выход");
  ButtonCansel.ButtonModalResult = ui::ModalResult::Cancel;

  int order = 0;
  for (ui::Control* c : std::initializer_list<ui::Control*>{&ButtonOK, &ButtonCansel, &EditParam, &ComboBoxParam})
    c->SetTabOrder(order++);
  ActiveControl = &ButtonOK;
}

void TFormCalibr::WireEvents() {
  OnCreate = [this] { FormCreate(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  EditParam.OnKeyPress = [this](ui::Control& sender, char16_t& key) { EditParamKeyPress(sender, key); };
  ButtonOK.OnClick = [this] { ButtonOKClick(); };
}

void TFormCalibr::FormCreate() {
  ComboBoxParam.SetItems(ItemNames(ItemsOf(main_.State().DeviceType)));
  ComboBoxParam.SetItemIndex(0);
}

void TFormCalibr::EditParamKeyPress(ui::Control&, char16_t& key) { NumberKeyFilter(App(), key); }

void TFormCalibr::ButtonOKClick() {
  const SequenceRun run(running_);
  if (!run.Started()) return;
  // A text typed into the list that names no item calibrates nothing: nothing is sent.
  const auto input = CalibrationItem(main_.State().DeviceType, ComboBoxParam.ItemIndex());
  if (!input) {
    App().MessageBox(NoItemText, Caption());
    return;
  }
  WithPortOpen(main_.Link(), [&] { Calibrate(*input); });
}

void TFormCalibr::Calibrate(Quantity input) {
  if (App().MessageBox(ConfirmText, ConfirmCaption, ui::MessageButtons::YesNo, ui::MessageIcon::Warning) !=
      ui::ModalResult::Yes)
    return;
  main_.Service().Calibrate(input, platform::ParseTypedNumber(EditParam.Text()));
}

void TFormCalibr::FormClose(ui::CloseAction& action) { action = ui::CloseAction::Free; }

}  // namespace dialogs
