#include "dialogs/UnitSettings.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "catalog/BaudRates.h"
#include "catalog/Instruments.h"
#include "dialogs/NumberKeyFilter.h"
#include "dialogs/SequenceRun.h"
#include "dialogs/WithPortOpen.h"
#include "platform/NumberParse.h"

namespace dialogs {

using serial::Quantity;

namespace {

// The rows of ratios and setpoints, each named by the box of the main window that shows its
// value.
struct SettingRow {
  catalog::Box In;
  ChangedField Bit;
  ui::Label TFormSettings::*Label;
  ui::Edit TFormSettings::*Edit;
};

constexpr SettingRow SettingRows[] = {
    {catalog::Box::Kt, ChangedKt, &TFormSettings::LabelKt, &TFormSettings::EditKt},
    {catalog::Box::Kn, ChangedKn, &TFormSettings::LabelKn, &TFormSettings::EditKn},
    {catalog::Box::Max1, ChangedMax1, &TFormSettings::LabelMax1, &TFormSettings::EditMax1},
    {catalog::Box::Min1, ChangedMin1, &TFormSettings::LabelMin1, &TFormSettings::EditMin1},
    {catalog::Box::Max2, ChangedMax2, &TFormSettings::LabelMax2, &TFormSettings::EditMax2},
    {catalog::Box::Min2, ChangedMin2, &TFormSettings::LabelMin2, &TFormSettings::EditMin2},
};

const SettingRow& RowOf(catalog::Box box) {
  for (const SettingRow& row : SettingRows)
    if (row.In == box) return row;
  throw std::logic_error("the settings dialog has no row for this box");
}

// The type's ratio or setpoint shown in the box; none when it has none there.
const catalog::Setting* SettingIn(const catalog::InstrumentType& type, catalog::Box box) {
  for (const std::span<const catalog::Setting> settings : {type.Ratios, type.Setpoints})
    for (const catalog::Setting& setting : settings)
      if (setting.In == box) return &setting;
  return nullptr;
}

void HideRow(ui::Label& label, ui::Edit& edit) {
  label.SetCaption("");
  edit.SetVisible(false);
}

}  // namespace

TFormSettings::TFormSettings(shell::TFormMain& main) : ui::Form(main.App(), "FormSettings", 424, 310), main_(main) {
  SetUpControls();
  WireEvents();
  DoCreate();
}

void TFormSettings::SetUpControls() {
  SetCaption("Изменение установок прибора");
  Border = ui::BorderStyle::Dialog;
  SystemMenu = false;
  Position = ui::FormPosition::MainFormCenter;

  Label3.SetCaption("Протокол");
  ComboBoxSetProtocol.Style = ui::ComboStyle::DropDown;
  ComboBoxSetProtocol.SetHint("Установить протокол");
  ComboBoxSetProtocol.SetItems({"FT1.2", "MODBUS"});
  ComboBoxSetProtocol.SetItemIndex(0);
  Label1.SetCaption("Адрес прибора:");
  Label1.RightAligned = true;
  SpinEditNewAddr.SetHint("Новый адрес прибора");
  SpinEditNewAddr.MinValue = 0;
  SpinEditNewAddr.MaxValue = 255;
  SpinEditNewAddr.MaxLength = 3;
  Label2.SetCaption("Скорость обмена:");
  ComboBoxBaudRate.SetHint("Новая скорость обмена");
  ComboBoxBaudRate.SetItems(catalog::BaudItems());
  for (ui::Control* input :
       std::initializer_list<ui::Control*>{&ComboBoxSetProtocol, &SpinEditNewAddr, &ComboBoxBaudRate})
    input->SetShowHint(true);

  LabelKt.SetCaption("Коэффициент трансформации тока:");
  LabelKn.SetCaption("Коэффициент трансформации напряжения:");
  LabelMax1.SetCaption("Верхняяя уставка:");
  LabelMin1.SetCaption("Нижняя уставка:");
  LabelMax2.SetCaption("Верхняяя уставка Qmax:");
  LabelMin2.SetCaption("Нижняя уставка Qmin:");

  ButtonOK.SetCaption("OK");
  ButtonOK.Default = true;
  ButtonOK.ButtonModalResult = ui::ModalResult::Ok;
  ButtonCansel.SetCaption("Выход");
  ButtonCansel.ButtonModalResult = ui::ModalResult::Cancel;
  ButtonLoad.SetCaption("Из файла...");
  ButtonLoad.SetHint("Заполнить установки из файла конфигурации");
  ButtonLoad.SetShowHint(true);

  int order = 0;
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&ButtonOK, &ButtonCansel, &SpinEditNewAddr, &ComboBoxBaudRate, &EditMax1,
                                           &EditMin1, &EditKt, &EditKn, &EditMax2, &EditMin2, &ComboBoxSetProtocol})
    c->SetTabOrder(order++);
}

void TFormSettings::WireEvents() {
  OnCreate = [this] { FormCreate(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
  SpinEditNewAddr.OnChange = [this] { SpinEditNewAddrChange(); };
  ComboBoxBaudRate.OnChange = [this] { ComboBoxBaudRateChange(); };
  ComboBoxSetProtocol.OnChange = [this] { ComboBoxSetProtocolChange(); };
  EditKt.OnChange = [this] { EditKtChange(); };
  EditKn.OnChange = [this] { EditKnChange(); };
  EditMax1.OnChange = [this] { EditMax1Change(); };
  EditMin1.OnChange = [this] { EditMin1Change(); };
  EditMax2.OnChange = [this] { EditMax2Change(); };
  EditMin2.OnChange = [this] { EditMin2Change(); };
  for (ui::Edit* edit : {&EditKt, &EditKn, &EditMax1, &EditMin1, &EditMax2, &EditMin2})
    edit->OnKeyPress = [this](ui::Control& sender, char16_t& key) { EditKeyPress(sender, key); };
  ButtonOK.OnClick = [this] { ButtonOKClick(); };
  ButtonLoad.OnClick = [this] { ButtonLoadClick(); };
}

void TFormSettings::FormCreate() {
  ComboBoxSetProtocol.SetItemIndex(main_.ComboBoxProtocol.ItemIndex());
  SpinEditNewAddr.SetValue(main_.SpinEditAdr.Value());
  ComboBoxBaudRate.SetItemIndex(main_.ComboBoxBaudRate.ItemIndex());
  AdaptRows();
  // Last, so that the values taken over above do not count as changes.
  ChangedFields = 0;
}

// A type outside the catalogue keeps every row with its design caption.
void TFormSettings::AdaptRows() {
  const catalog::InstrumentType* type = catalog::FindType(main_.State().DeviceType);
  if (!type) return;
  for (const SettingRow& row : SettingRows) {
    if (const catalog::Setting* setting = SettingIn(*type, row.In))
      (this->*row.Label).SetCaption(setting->Caption);
    else
      HideRow(this->*row.Label, this->*row.Edit);
  }
}

void TFormSettings::EditKeyPress(ui::Control&, char16_t& key) { NumberKeyFilter(App(), key); }

void TFormSettings::ButtonOKClick() {
  const SequenceRun run(writing_);
  if (!run.Started()) return;
  serial::Exchange& link = main_.Link();
  WithPortOpen(link, [&] {
    WriteSettings(main_.Service());
    link.ProcessMessages();
    ChangedFields = 0;
  });
}

// The service is that of the protocol selected at OK; a protocol change is its last message.
void TFormSettings::WriteSettings(serial::InstrumentService& service) {
  serial::ConnectionFollower& follower = main_.Follower();
  // Each value is read from its box when its message is built. A selector with no item
  // selected (a text typed that names none) names no value, so nothing is sent for it.
  SettingsSent ignored;
  SettingsSent& sent = Sent ? *Sent : ignored;
  if (ChangedFields & ChangedAddress) {
    service.WriteAddress(uint8_t(SpinEditNewAddr.Value()), follower);
    sent.Address = SpinEditNewAddr.Value();
  }
  if ((ChangedFields & ChangedBaudRate) && ComboBoxBaudRate.ItemIndex() >= 0) {
    service.WriteBaudRate(ComboBoxBaudRate.ItemIndex(), follower);
    sent.Baud = ComboBoxBaudRate.ItemIndex();
  }
  const auto single = [&](uint32_t bit, Quantity quantity, const ui::Edit& edit) {
    if (!(ChangedFields & bit)) return;
    const float value = platform::ParseTypedNumber(edit.Text());
    service.WriteSetting(quantity, value);
    sent.Singles.emplace_back(quantity, value);
  };
  // The ratio rows write Kt and Kn whatever the type; a setpoint row only the type's setpoint.
  single(ChangedKt, Quantity::Kt, EditKt);
  single(ChangedKn, Quantity::Kn, EditKn);
  if (const catalog::InstrumentType* type = catalog::FindType(main_.State().DeviceType)) {
    for (const catalog::Setting& setpoint : type->Setpoints) {
      const SettingRow& row = RowOf(setpoint.In);
      single(row.Bit, setpoint.Value, this->*row.Edit);
    }
  }
  // Last: the instrument speaks its new protocol from this message on, and every message
  // before it went out in the protocol it spoke then.
  if ((ChangedFields & ChangedProtocol) && ComboBoxSetProtocol.ItemIndex() >= 0) {
    service.WriteProtocol(uint8_t(ComboBoxSetProtocol.ItemIndex()), follower);
    sent.Protocol = ComboBoxSetProtocol.ItemIndex();
  }
}

void TFormSettings::FillFrom(const config::Configuration& c) {
  for (const config::SettingValue& v : c.Settings) {
    std::string text = config::ShortestSingle(v.Value);
    std::replace(text.begin(), text.end(), '.', ',');  // as the operator types it
    (this->*RowOf(v.In).Edit).SetText(text);
  }
}

void TFormSettings::FormClose(ui::CloseAction& action) { action = ui::CloseAction::Free; }

}  // namespace dialogs
