#include "dialogs/UnitSettings.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

#include "catalog/BaudRates.h"
#include "catalog/Instruments.h"
#include "dialogs/NumberKeyFilter.h"
#include "dialogs/SequenceRun.h"
#include "dialogs/WithPortOpen.h"
#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"
#include "modbus/ModbusLink.h"
#include "modbus/ModbusMessages.h"
#include "platform/NumberParse.h"

namespace dialogs {

using serial::Quantity;

namespace {

constexpr int SettlePauseMs = 200;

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

// One protocol's messages of the settings and the steps after each. The main window's
// selectors follow each change of protocol, address and baud rate, so the later messages
// and the next Start reach the instrument with its new settings.
class SettingsWriter {
 public:
  explicit SettingsWriter(shell::TFormMain& main) : main_(main), link_(main.Link()) {}
  virtual ~SettingsWriter() = default;
  virtual void Protocol(uint8_t index) = 0;
  virtual void Address(uint8_t address) = 0;
  virtual void BaudRate(int itemIndex) = 0;
  virtual void Single(Quantity quantity, float value) = 0;

 protected:
  // Selecting from code runs no change handler. The protocol message is the last of the
  // sequence, so nothing more goes out on the port's present line settings.
  void FollowProtocol(uint8_t index) {
    main_.ComboBoxProtocol.SetItemIndex(index);
    link_.ProcessMessages();
  }
  // Setting the address box runs its change handler, whose stop rule closes the port.
  void FollowAddress(uint8_t address) {
    main_.SpinEditAdr.SetValue(address);
    link_.ProcessMessages();
  }
  void FollowBaudRate(int itemIndex) {
    main_.ComboBoxBaudRate.SetItemIndex(itemIndex);
    link_.ProcessMessages();
    link_.ClosePort();
    link_.OpenPort();
  }
  serial::MainState& State() { return link_.State(); }

  shell::TFormMain& main_;
  serial::Exchange& link_;
};

namespace {

// ParameterWrite messages (type 160, cause 42).
class Ft12SettingsWriter final : public SettingsWriter {
 public:
  using SettingsWriter::SettingsWriter;
  void Protocol(uint8_t index) override {
    Send(ft12::ObjectProtocol, std::array{index});
    AwaitReply();
    FollowProtocol(index);
  }
  void Address(uint8_t address) override {
    Send(ft12::ObjectAddress, std::array{address});
    AwaitReply();
    FollowAddress(address);
    link_.OpenPort();
  }
  // The instrument answers at its new baud rate, so no reply is awaited.
  void BaudRate(int itemIndex) override {
    Send(ft12::ObjectBaudCode, std::array{catalog::BaudCodeOfItem(itemIndex)});
    FollowBaudRate(itemIndex);
    link_.Sleep(SettlePauseMs);
  }
  void Single(Quantity quantity, float value) override {
    Send(ft12::ParameterObject(quantity), ft12::EncodeSingle(value));
    AwaitReply();
  }

 private:
  void Send(uint16_t object, std::span<const uint8_t> value) {
    State().TxLength = ft12::ParameterWrite(State().TxBuffer, link_.Address(), object, value);
    ft12::Ft12Send(link_);
  }
  void AwaitReply() {
    link_.Sleep(SettlePauseMs);
    link_.WaitReply();
    ft12::Ft12Receive(link_);
  }
};

// ObjectWrite for the link settings, FloatWrite for ratios and setpoints.
class ModbusSettingsWriter final : public SettingsWriter {
 public:
  using SettingsWriter::SettingsWriter;
  void Protocol(uint8_t index) override {
    SendObject(modbus::ObjectProtocol, index);
    link_.Sleep(SettlePauseMs);
    FollowProtocol(index);
  }
  void Address(uint8_t address) override {
    SendObject(modbus::ObjectAddress, address);
    FollowAddress(address);
    link_.ClosePort();
    link_.OpenPort();
    AwaitReply();
  }
  void BaudRate(int itemIndex) override {
    SendObject(modbus::ObjectBaudCode, catalog::BaudCodeOfItem(itemIndex));
    FollowBaudRate(itemIndex);
    AwaitReply();
  }
  void Single(Quantity quantity, float value) override {
    State().TxLength = modbus::FloatWrite(State().TxBuffer, link_.Address(), modbus::QuantityRegister(quantity), value);
    modbus::ModbusSend(link_);
    AwaitReply();
  }

 private:
  void SendObject(uint16_t object, uint8_t value) {
    State().TxLength = modbus::ObjectWrite(State().TxBuffer, link_.Address(), object, std::array{value});
    modbus::ModbusSend(link_);
  }
  void AwaitReply() {
    link_.Sleep(SettlePauseMs);
    link_.WaitReply();
    modbus::ModbusReceive(link_);
  }
};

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
    if (link.ProtocolIsFt12())
      Ft12WriteSettings();
    else
      ModbusWriteSettings();
    link.ProcessMessages();
    ChangedFields = 0;
  });
}

void TFormSettings::Ft12WriteSettings() {
  Ft12SettingsWriter writer(main_);
  WriteSettings(writer);
}

void TFormSettings::ModbusWriteSettings() {
  ModbusSettingsWriter writer(main_);
  WriteSettings(writer);
}

void TFormSettings::WriteSettings(SettingsWriter& writer) {
  // Each value is read from its box when its message is built. A selector with no item
  // selected (a text typed that names none) names no value, so nothing is sent for it.
  SettingsSent ignored;
  SettingsSent& sent = Sent ? *Sent : ignored;
  if (ChangedFields & ChangedAddress) {
    writer.Address(uint8_t(SpinEditNewAddr.Value()));
    sent.Address = SpinEditNewAddr.Value();
  }
  if ((ChangedFields & ChangedBaudRate) && ComboBoxBaudRate.ItemIndex() >= 0) {
    writer.BaudRate(ComboBoxBaudRate.ItemIndex());
    sent.Baud = ComboBoxBaudRate.ItemIndex();
  }
  const auto single = [&](uint32_t bit, Quantity quantity, const ui::Edit& edit) {
    if (!(ChangedFields & bit)) return;
    const float value = platform::ParseTypedNumber(edit.Text());
    writer.Single(quantity, value);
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
    writer.Protocol(uint8_t(ComboBoxSetProtocol.ItemIndex()));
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
