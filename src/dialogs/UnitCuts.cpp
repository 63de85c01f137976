#include "dialogs/UnitCuts.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "dialogs/SequenceRun.h"
#include "dialogs/WithPortOpen.h"
#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"
#include "modbus/ModbusLink.h"
#include "modbus/ModbusRegisters.h"
#include "platform/DecimalSeparator.h"
#include "shell/MeasurementPanel.h"

namespace dialogs {

namespace {

using serial::Quantity;

constexpr uint16_t ObjectSnapshot = 202;
// FT1.2 reply: the number at 12 and 13, then the type's values from 14, four bytes each.
constexpr int Ft12NumberOffset = 12;
constexpr int Ft12FirstValueOffset = 14;
// Modbus: the number in register 61, then the stored values laid out like the live
// registers 12 to 43, each 50 registers further on.
constexpr uint16_t SnapshotRegisterCount = 33;
constexpr uint16_t SnapshotRegisterShift = 50;
constexpr int ModbusCrcLength = 2;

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

// The bytes stand before the CRC of a Modbus reply with a good CRC (RxCount is 0 otherwise).
bool ModbusBrought(const serial::MainState& state, int offset, int length) {
  return state.RxCount >= offset + length + ModbusCrcLength;
}

int ModbusValueOffset(Quantity quantity) {
  return modbus::ReplyOffset(modbus::RegisterSnapshotNumber,
                             uint16_t(modbus::QuantityRegister(quantity) + SnapshotRegisterShift));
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
      const bool ft12 = link.ProtocolIsFt12();
      // A read that brought no number changes nothing: no number, no layout, no value.
      if (const auto number = ft12 ? Ft12ReadSnapshot() : ModbusReadSnapshot()) {
        SpinEditNumCuts.SetValue(*number);
        ShowSnapshot(ft12);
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

std::optional<uint16_t> TFormCuts::Ft12ReadSnapshot() {
  serial::Exchange& link = main_.Link();
  const serial::MainState& state = link.State();
  ft12::ParameterRead(link.State(), link.Address(), ObjectSnapshot);
  ft12::Ft12RoundTrip(link);
  if (!ft12::Brought(state, Ft12NumberOffset, 2)) return std::nullopt;
  return ft12::DecodeUint16(state, Ft12NumberOffset);
}

std::optional<uint16_t> TFormCuts::ModbusReadSnapshot() {
  serial::Exchange& link = main_.Link();
  const serial::MainState& state = link.State();
  modbus::ReadInputRegisters(link.State(), link.Address(), modbus::RegisterSnapshotNumber, SnapshotRegisterCount);
  modbus::ModbusRoundTrip(link);
  const int offset = modbus::ReplyOffset(modbus::RegisterSnapshotNumber, modbus::RegisterSnapshotNumber);
  if (!ModbusBrought(state, offset, 2)) return std::nullopt;
  return modbus::DecodeSnapshotNumber(state.RxBuffer.data(), offset);
}

void TFormCuts::Ft12WriteSnapshot() {
  serial::Exchange& link = main_.Link();
  const auto number = uint16_t(SpinEditNumCuts.Value());
  const std::array<uint8_t, 2> value{uint8_t(number), uint8_t(number >> 8)};
  ft12::ParameterWrite(link.State(), ft12::BroadcastAddress, ObjectSnapshot, value);
  ft12::Ft12Send(link);
}

void TFormCuts::ModbusWriteSnapshot() {
  serial::Exchange& link = main_.Link();
  modbus::SnapshotCommand(link.State(), uint16_t(SpinEditNumCuts.Value()));
  modbus::ModbusSend(link);
}

void TFormCuts::ShowSnapshot(bool ft12) {
  const serial::MainState& state = main_.State();
  const SnapshotLayout* layout = LayoutFor(state.DeviceType);
  if (!layout) return;
  GroupBoxCuts.SetCaption(layout->Caption);
  const std::vector<SnapshotItem> items = ShownItems(*layout, state.DeviceVersion);
  for (ui::Edit* box : ValueBoxes())
    box->SetVisible(
        std::any_of(items.begin(), items.end(), [&](const SnapshotItem& i) { return &(this->*i.Box) == box; }));
  for (size_t k = 0; k < items.size(); ++k)
    if (const auto value = StoredValue(ft12, int(k), items[k].Shown))
      (this->*items[k].Box).SetText(shell::QuantityText(items[k].Shown, *value, decimalSeparator_));
}

std::optional<float> TFormCuts::StoredValue(bool ft12, int k, Quantity quantity) const {
  const serial::MainState& state = main_.State();
  if (ft12) {
    const int offset = Ft12FirstValueOffset + 4 * k;
    if (!ft12::Brought(state, offset, 4)) return std::nullopt;
    return ft12::DecodeSingle(state, offset);
  }
  const int offset = ModbusValueOffset(quantity);
  if (!ModbusBrought(state, offset, 4)) return std::nullopt;
  return modbus::DecodeFloat(state.RxBuffer.data(), offset);
}

}  // namespace dialogs
