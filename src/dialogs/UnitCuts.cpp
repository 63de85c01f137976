#include "dialogs/UnitCuts.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "dialogs/SequenceRun.h"
#include "dialogs/WithPortOpen.h"
#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"
#include "modbus/ModbusLink.h"
#include "modbus/ModbusMessages.h"
#include "platform/DecimalSeparator.h"
#include "shell/MeasurementPanel.h"

namespace dialogs {

namespace {

using serial::Quantity;

// FT1.2 value: the number, then the type's stored values, four bytes each.
constexpr size_t Ft12FirstStoredValue = 2;

struct SnapshotItem {
  Quantity Shown;
  ui::Edit TFormCuts::*Box;
};

struct SnapshotLayout {
  uint8_t Type;
  const char* Caption;
  std::vector<SnapshotItem> Items;  // in the order of the type's FT1.2 reply
};

const std::vector<SnapshotItem> PhaseAndTotalItems{
    {Quantity::Ia, &TFormCuts::EditIa}, {Quantity::Ib, &TFormCuts::EditIb}, {Quantity::Ic, &TFormCuts::EditIc},
    {Quantity::Ua, &TFormCuts::EditUa}, {Quantity::Ub, &TFormCuts::EditUb}, {Quantity::Uc, &TFormCuts::EditUc},
    {Quantity::Pa, &TFormCuts::EditPa}, {Quantity::Pb, &TFormCuts::EditPb}, {Quantity::Pc, &TFormCuts::EditPc},
    {Quantity::P, &TFormCuts::EditP},   {Quantity::Qa, &TFormCuts::EditQa}, {Quantity::Qb, &TFormCuts::EditQb},
    {Quantity::Qc, &TFormCuts::EditQc}, {Quantity::Q, &TFormCuts::EditQ},   {Quantity::K, &TFormCuts::EditK},
};
constexpr const char* PhaseAndTotalCaption = "MV94, MV95, MV96, срезы";

const std::vector<SnapshotLayout> Layouts{
    {'A', "Амперметр MV91, срезы", {{Quantity::I, &TFormCuts::EditUa}}},
    {'B', "Вольтметр MV92, срезы", {{Quantity::U, &TFormCuts::EditUa}}},
    {'C', "Частотомер MV93, срезы", {{Quantity::F, &TFormCuts::EditUa}}},
    {'K', PhaseAndTotalCaption, PhaseAndTotalItems},
    {'P', PhaseAndTotalCaption, PhaseAndTotalItems},
    {'T', PhaseAndTotalCaption, PhaseAndTotalItems},
    {'a',
     "Амперметр MV91-3, срезы",
     {{Quantity::Ia, &TFormCuts::EditUa}, {Quantity::Ib, &TFormCuts::EditUb}, {Quantity::Ic, &TFormCuts::EditUc}}},
    {'b',
     "Вольтметр MV92-3, срезы",
     {{Quantity::Ua, &TFormCuts::EditUa}, {Quantity::Ub, &TFormCuts::EditUb}, {Quantity::Uc, &TFormCuts::EditUc}}},
};

const SnapshotLayout* LayoutFor(uint8_t type) {
  const auto it =
      std::find_if(Layouts.begin(), Layouts.end(), [type](const SnapshotLayout& l) { return l.Type == type; });
  return it == Layouts.end() ? nullptr : &*it;
}

// K is stored, shown and filled only by an instrument whose version is not 0; it is last
// in the list, so the other values keep their places.
std::vector<SnapshotItem> ShownItems(const SnapshotLayout& layout, uint8_t version) {
  std::vector<SnapshotItem> items = layout.Items;
  if (version == 0) std::erase_if(items, [](const SnapshotItem& i) { return i.Shown == Quantity::K; });
  return items;
}

}  // namespace

TFormCuts::TFormCuts(shell::TFormMain& main)
    : ui::Form(main.App(), "FormCuts", 533, 283), main_(main), decimalSeparator_(platform::DecimalSeparator()) {
  SetUpControls();
  WireEvents();
  DoCreate();
}

void TFormCuts::SetUpControls() {
  SetCaption("Срезы");
  SetBounds(437, 362, 533, 283);
  Border = ui::BorderStyle::Sizeable;
  SystemMenu = true;
  Position = ui::FormPosition::Designed;

  LabelNumCuts.SetCaption("Номер среза");
  SpinEditNumCuts.MinValue = 0;
  SpinEditNumCuts.MaxValue = 65535;
  SpinEditNumCuts.SetValue(0);
  GroupBoxCuts.SetCaption("Срезы");
  for (ui::Edit* box : ValueBoxes()) box->SetReadOnly(true);
  ButtonReadCuts.SetCaption("Прочитать");
  ButtonWriteCuts.SetCaption("Записать");
  ButtonExitCuts.SetCaption("Выход");
  ButtonExitCuts.ButtonModalResult = ui::ModalResult::Cancel;

  int order = 0;
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&SpinEditNumCuts, &ButtonReadCuts, &ButtonWriteCuts, &ButtonExitCuts})
    c->SetTabOrder(order++);
}

void TFormCuts::WireEvents() {
  ButtonReadCuts.OnClick = [this] { ButtonReadCutsClick(); };
  ButtonWriteCuts.OnClick = [this] { ButtonWriteCutsClick(); };
  ButtonExitCuts.OnClick = [this] { ButtonExitCutsClick(); };
  OnClose = [this](ui::CloseAction& action) { FormClose(action); };
}

std::vector<ui::Edit*> TFormCuts::ValueBoxes() {
  return {&EditUa, &EditUb, &EditUc, &EditK,  &EditIa, &EditIb, &EditIc, &EditPa,
          &EditPb, &EditPc, &EditP,  &EditQa, &EditQb, &EditQc, &EditQ};
}

template <class Sequence>
void TFormCuts::RunAlone(Sequence&& sequence) {
  const SequenceRun run(running_);
  if (!run.Started()) return;
  sequence();
}

void TFormCuts::ButtonReadCutsClick() {
  RunAlone([this] {
    serial::Exchange& link = main_.Link();
    WithPortOpen(link, [&] {
      // A read that brought no number changes nothing: no number, no layout, no value.
      if (const auto snapshot = link.ProtocolIsFt12() ? Ft12ReadSnapshot() : ModbusReadSnapshot()) {
        SpinEditNumCuts.SetValue(snapshot->Number);
        ShowSnapshot(*snapshot);
      }
      link.ProcessMessages();
    });
  });
}

void TFormCuts::ButtonWriteCutsClick() {
  RunAlone([this] {
    serial::Exchange& link = main_.Link();
    WithPortOpen(link, [&] {
      if (link.ProtocolIsFt12())
        Ft12WriteSnapshot();
      else
        ModbusWriteSnapshot();
    });
  });
}

void TFormCuts::ButtonExitCutsClick() { main_.Link().StopExchange(); }

void TFormCuts::FormClose(ui::CloseAction& action) { action = ui::CloseAction::Free; }

std::optional<Snapshot> TFormCuts::Ft12ReadSnapshot() {
  serial::Exchange& link = main_.Link();
  const uint8_t address = link.Address();
  link.State().TxLength = ft12::ParameterRead(link.State().TxBuffer, address, ft12::ObjectSnapshot);
  const auto value = ft12::ParameterReply(ft12::Ft12RoundTrip(link), address, ft12::ObjectSnapshot);
  const auto number = value ? ft12::Uint16At(*value, 0) : std::nullopt;
  if (!number) return std::nullopt;
  Snapshot snapshot{*number, {}};
  const SnapshotLayout* layout = LayoutFor(main_.State().DeviceType);
  if (!layout) return snapshot;
  for (size_t k = 0; k < layout->Items.size(); ++k)
    if (const auto stored = ft12::SingleAt(*value, Ft12FirstStoredValue + 4 * k))
      snapshot.Values[layout->Items[k].Shown] = *stored;
  return snapshot;
}

std::optional<Snapshot> TFormCuts::ModbusReadSnapshot() {
  serial::Exchange& link = main_.Link();
  const modbus::RegisterRead read{link.Address(), modbus::RegisterSnapshotNumber, modbus::SnapshotRegisterCount};
  link.State().TxLength = modbus::ReadInputRegisters(link.State().TxBuffer, read);
  const auto block = modbus::InputRegistersReply(modbus::ModbusRoundTrip(link), read);
  const auto number = block ? block->SnapshotNumber(modbus::RegisterSnapshotNumber) : std::nullopt;
  if (!number) return std::nullopt;
  Snapshot snapshot{*number, {}};
  const SnapshotLayout* layout = LayoutFor(main_.State().DeviceType);
  if (!layout) return snapshot;
  for (const SnapshotItem& item : layout->Items)
    if (const auto stored = block->Float(modbus::SnapshotRegister(item.Shown))) snapshot.Values[item.Shown] = *stored;
  return snapshot;
}

void TFormCuts::Ft12WriteSnapshot() {
  serial::Exchange& link = main_.Link();
  const auto number = uint16_t(SpinEditNumCuts.Value());
  const std::array<uint8_t, 2> value{uint8_t(number), uint8_t(number >> 8)};
  link.State().TxLength =
      ft12::ParameterWrite(link.State().TxBuffer, ft12::BroadcastAddress, ft12::ObjectSnapshot, value);
  ft12::Ft12Send(link);
}

void TFormCuts::ModbusWriteSnapshot() {
  serial::Exchange& link = main_.Link();
  link.State().TxLength = modbus::SnapshotCommand(link.State().TxBuffer, uint16_t(SpinEditNumCuts.Value()));
  modbus::ModbusSend(link);
}

void TFormCuts::ShowSnapshot(const Snapshot& snapshot) {
  const serial::MainState& state = main_.State();
  const SnapshotLayout* layout = LayoutFor(state.DeviceType);
  if (!layout) return;
  GroupBoxCuts.SetCaption(layout->Caption);
  const std::vector<SnapshotItem> items = ShownItems(*layout, state.DeviceVersion);
  for (ui::Edit* box : ValueBoxes())
    box->SetVisible(
        std::any_of(items.begin(), items.end(), [&](const SnapshotItem& i) { return &(this->*i.Box) == box; }));
  shown_.clear();
  for (const SnapshotItem& item : items) {
    const auto stored = snapshot.Values.find(item.Shown);
    ui::Edit& box = this->*item.Box;
    if (stored == snapshot.Values.end()) {
      box.SetText("");
      continue;
    }
    box.SetText(shell::QuantityText(item.Shown, stored->second, decimalSeparator_));
    shown_.push_back({&box, item.Shown, stored->second});
  }
}

}  // namespace dialogs
