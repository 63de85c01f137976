/*
 * Runs the calibration dialog, from the choice of an input to the telegram that carries its true
 * value. The device type in the main window's state selects a list of items, and the chosen item's
 * place in that list gives the information object to write. ButtonOKClick lets one run through at
 * a time, settles the object and opens the port; Calibrate then asks for confirmation, converts
 * the typed number, sends it and waits for the reply.
 */
#include "dialogs/UnitCalibr.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "dialogs/NumberKeyFilter.h"
#include "dialogs/SequenceRun.h"
#include "dialogs/WithPortOpen.h"
#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"
#include "platform/NumberParse.h"

namespace dialogs {

namespace {

using ft12::ObjectCalibrationF;
using ft12::ObjectCalibrationIa;
using ft12::ObjectCalibrationUa;

constexpr int WriteReplyPauseMs = 200;

// The items a device type offers, calibrated by consecutive objects from the first.
struct CalibrationList {
  uint8_t Type;
  std::vector<std::string> Items;
  uint16_t FirstObject;
};

// Has to stand before Lists, which copies it while the file's globals are initialised in order of
// definition.
const std::vector<std::string> PhaseItems{"Ia", "Ib", "Ic", "Ua", "Ub", "Uc"};
// The fallback of ListFor; its type 0 is not used for matching, as this list is not part of Lists.
const CalibrationList DesignList{0, {"F"}, ObjectCalibrationF};

const std::vector<CalibrationList> Lists{
    {'A', {"I"}, ObjectCalibrationIa},
    {'B', {"U"}, ObjectCalibrationUa},
    {'C', {"F"}, ObjectCalibrationF},
    {'K', PhaseItems, ObjectCalibrationIa},
    {'P', PhaseItems, ObjectCalibrationIa},
    {'T', PhaseItems, ObjectCalibrationIa},
    {'a', {"Ia", "Ib", "Ic"}, ObjectCalibrationIa},
    {'b', {"Ua", "Ub", "Uc"}, ObjectCalibrationUa},
};

// The reference points into a global list, so callers may keep it.
const CalibrationList& ListFor(uint8_t type) {
  const auto it = std::find_if(Lists.begin(), Lists.end(), [type](const CalibrationList& l) { return l.Type == type; });
  return it == Lists.end() ? DesignList : *it;
}

}  // namespace

std::optional<uint16_t> CalibrationObject(uint8_t deviceType, int itemIndex) {
  const CalibrationList& list = ListFor(deviceType);
  if (itemIndex < 0 || itemIndex >= int(list.Items.size())) return std::nullopt;
  // Items map to consecutive objects: for 'b' and index 2, "Uc", the result is ObjectCalibrationUa
  // + 2. The order of the names in a list is therefore part of the protocol.
  return uint16_t(list.FirstObject + itemIndex);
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
  ComboBoxParam.SetItems(DesignList.Items);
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
  // Replaces the design list by that of the current device type. ButtonOKClick looks the type up
  // again, so the index is read against the type known at that moment.
  ComboBoxParam.SetItems(ListFor(main_.State().DeviceType).Items);
  ComboBoxParam.SetItemIndex(0);
}

void TFormCalibr::EditParamKeyPress(ui::Control&, char16_t& key) { NumberKeyFilter(App(), key); }

void TFormCalibr::ButtonOKClick() {
  const SequenceRun run(running_);
  if (!run.Started()) return;
  // A text typed into the list that names no item calibrates nothing: nothing is sent.
  const auto object = CalibrationObject(main_.State().DeviceType, ComboBoxParam.ItemIndex());
  if (!object) {
    App().MessageBox(NoItemText, Caption());
    return;
  }
  WithPortOpen(main_.Link(), [&] { Calibrate(*object); });
}

void TFormCalibr::Calibrate(uint16_t object) {
  // Anything but Yes, closing the box included, leaves before a telegram is built.
  if (App().MessageBox(ConfirmText, ConfirmCaption, ui::MessageButtons::YesNo, ui::MessageIcon::Warning) !=
      ui::ModalResult::Yes)
    return;
  // Converted before the transmit buffer is touched, so a conversion that throws sends nothing.
  const float value = platform::ParseTypedNumber(EditParam.Text());
  serial::Exchange& link = main_.Link();
  link.State().TxLength =
      ft12::ParameterWrite(link.State().TxBuffer, link.Address(), object, ft12::EncodeSingle(value));
  ft12::Ft12Send(link);
  // The pause gives the instrument time to act on the write before the wait for its reply begins.
  link.Sleep(WriteReplyPauseMs);
  link.WaitReply();
  ft12::Ft12Receive(link);
}

void TFormCalibr::FormClose(ui::CloseAction& action) { action = ui::CloseAction::Free; }

}  // namespace dialogs
