#include "dialogs/UnitCuts.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <stdexcept>

#include "catalog/Instruments.h"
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

// The value boxes of the group, named as the main window's boxes that show the same values.
struct SnapshotBox {
  catalog::Box Role;
  ui::Edit TFormCuts::*Edit;
};
constexpr SnapshotBox SnapshotBoxes[] = {
    {catalog::Box::Ua, &TFormCuts::EditUa}, {catalog::Box::Ub, &TFormCuts::EditUb},
    {catalog::Box::Uc, &TFormCuts::EditUc}, {catalog::Box::K, &TFormCuts::EditK},
    {catalog::Box::Ia, &TFormCuts::EditIa}, {catalog::Box::Ib, &TFormCuts::EditIb},
    {catalog::Box::Ic, &TFormCuts::EditIc}, {catalog::Box::Pa, &TFormCuts::EditPa},
    {catalog::Box::Pb, &TFormCuts::EditPb}, {catalog::Box::Pc, &TFormCuts::EditPc},
    {catalog::Box::P, &TFormCuts::EditP},   {catalog::Box::Qa, &TFormCuts::EditQa},
    {catalog::Box::Qb, &TFormCuts::EditQb}, {catalog::Box::Qc, &TFormCuts::EditQc},
    {catalog::Box::Q, &TFormCuts::EditQ},
};

ui::Edit TFormCuts::*EditOf(catalog::Box role) {
  for (const SnapshotBox& box : SnapshotBoxes)
    if (box.Role == role) return box.Edit;
  throw std::logic_error("the snapshot dialog has no box for this value");
}

// The stored values of a snapshot are the type's measured values, in their order.
std::span<const catalog::Shown> StoredValues(uint8_t type) {
  const catalog::InstrumentType* found = catalog::FindType(type);
  return found ? found->Measured : std::span<const catalog::Shown>();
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
  std::vector<ui::Edit*> boxes;
  for (const SnapshotBox& box : SnapshotBoxes) boxes.push_back(&(this->*box.Edit));
  return boxes;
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
  const std::span<const catalog::Shown> stored = StoredValues(main_.State().DeviceType);
  for (size_t k = 0; k < stored.size(); ++k)
    if (const auto single = ft12::SingleAt(*value, Ft12FirstStoredValue + 4 * k))
      snapshot.Values[stored[k].Value] = *single;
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
  for (const catalog::Shown& item : StoredValues(main_.State().DeviceType))
    if (const auto stored = block->Float(modbus::SnapshotRegister(item.Value))) snapshot.Values[item.Value] = *stored;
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

// K is stored, shown and filled only by an instrument whose version is not 0.
void TFormCuts::ShowSnapshot(const Snapshot& snapshot) {
  const serial::MainState& state = main_.State();
  const catalog::InstrumentType* type = catalog::FindType(state.DeviceType);
  if (!type) return;
  GroupBoxCuts.SetCaption(type->SnapshotCaption);
  const std::span<const catalog::Shown> items = catalog::MeasuredAt(*type, state.DeviceVersion);
  for (const SnapshotBox& box : SnapshotBoxes)
    (this->*box.Edit).SetVisible(std::any_of(items.begin(), items.end(), [&](const catalog::Shown& i) {
      return i.In == box.Role;
    }));
  shown_.clear();
  for (const catalog::Shown& item : items) {
    const auto stored = snapshot.Values.find(item.Value);
    ui::Edit& box = this->*EditOf(item.In);
    if (stored == snapshot.Values.end()) {
      box.SetText("");
      continue;
    }
    box.SetText(shell::QuantityText(item.Value, stored->second, decimalSeparator_));
    shown_.push_back({&box, item.Value, stored->second});
  }
}

}  // namespace dialogs
