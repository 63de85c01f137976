#include "dialogs/UnitCuts.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <stdexcept>

#include "catalog/Instruments.h"
#include "dialogs/SequenceRun.h"
#include "dialogs/WithPortOpen.h"
#include "platform/DecimalSeparator.h"
#include "shell/MeasurementPanel.h"

namespace dialogs {

namespace {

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
  // The largest 16-bit number, so the casts to uint16_t in the write methods lose nothing.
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

// The guard lives until the sequence returns or throws, so the running mark covers the whole
// exchange and is cleared either way.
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
      if (const auto snapshot = main_.Service().ReadSnapshot()) {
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
    WithPortOpen(link, [&] { main_.Service().WriteSnapshot(uint16_t(SpinEditNumCuts.Value())); });
  });
}

// The click can arrive while an exchange is still waiting, so the exchange is stopped; the
// button's modal result closes the dialog.
void TFormCuts::ButtonExitCutsClick() { main_.Link().StopExchange(); }

void TFormCuts::FormClose(ui::CloseAction& action) { action = ui::CloseAction::Free; }

// K is stored, shown and filled only by an instrument whose version is not 0.
void TFormCuts::ShowSnapshot(const serial::Snapshot& snapshot) {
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
