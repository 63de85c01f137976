// A write through the settings dialog as set and config write run it: the request checked
// before the dialog opens, the dialog filled as the user would and OK pressed, and each
// written field compared with what the poll passes read before and after.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ctl/CtlSession.h"
#include "app/ctl/commands/PollPass.h"
#include "app/ctl/commands/RunRecord.h"
#include "dialogs/UnitSettings.h"

namespace app {

// A number box of the dialog and the box of the main window that shows the value read
// back: the main window shows each ratio and setpoint in the box of the dialog's row of the
// same name (the upper setpoint 1 of an ammeter, Imax, in EditMax1 of both).
struct NumberField {
  const char* Option;
  const char* Name;
  ui::Edit dialogs::TFormSettings::*Box;
  shell::Box Shown;
};
extern const NumberField NumberFields[6];
const NumberField& NumberFieldOf(shell::Box box);

struct TypedNumber {
  const NumberField* Field;
  std::string Text;  // as typed in the dialog: decimal comma, optional exponent
};

// The fields a write asks for.
struct SettingsRequest {
  std::optional<int> Protocol;  // item index
  std::optional<int> Address;
  std::optional<int> Baud;  // item index
  std::vector<TypedNumber> Numbers;
  bool Empty() const { return !Protocol && !Address && !Baud && Numbers.empty(); }
};

// The main window's connection: protocol and baud rate as item indexes.
struct LinkSettings {
  int Protocol;
  int Address;
  int Baud;
};
LinkSettings LinkSettingsOf(shell::TFormMain& form);

// What the poll passes read before the writes, at the old settings, and after them, at the
// settings the main window followed to.
struct Readings {
  LinkSettings BeforeAt;
  PassReading Before;
  LinkSettings AfterAt;
  PassReading After;
  // The instrument answered at its new settings: the same type, if it answered before.
  bool AnsweredAfter() const { return After.Found && (!Before.Found || After.DeviceType == Before.DeviceType); }
};

std::optional<float> ValueIn(const PassReading& pass, shell::Box box);

// The settings dialog with the request, then OK; false when the dialog refused a value (a
// box this type lacks, a character the box does not take), said on standard error as what.
bool RunSettingsDialog(CtlSession& s, const SettingsRequest& request, const std::string& what);

// The user text dialog with the text, then OK.
void RunUserTextDialog(CtlSession& s, const std::string& text);

// The fields the dialog writes, in the order of its rows; before, read back and verified
// when there are readings.
std::vector<RecordField> SettingsFields(const SettingsRequest& request, const Readings* readings);

// Prints each field as verified or not; exit 0 only when every one is.
int PrintVerification(const std::vector<RecordField>& fields);

}  // namespace app
