#include <iostream>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "app/ctl/commands/PollPass.h"
#include "app/ctl/commands/RunRecord.h"
#include "app/ctl/commands/VerifiedWrite.h"
#include "catalog/BaudRates.h"
#include "dialogs/UnitSettings.h"
#include "platform/NumberParse.h"
#include "shell/ModelTable.h"

namespace app {

namespace {

using F = dialogs::TFormSettings;

// A number box of the dialog and the box of the main window that shows the value read
// back: the main window shows each ratio and setpoint in the box of the dialog's row of the
// same name (the upper setpoint 1 of an ammeter, Imax, in EditMax1 of both).
struct NumberField {
  const char* Option;
  const char* Name;
  ui::Edit F::*Box;
  shell::Box Shown;
};
const NumberField kNumberFields[] = {
    {"--kt", "Kt", &F::EditKt, shell::Box::Kt},         {"--kn", "Kn", &F::EditKn, shell::Box::Kn},
    {"--min1", "Min1", &F::EditMin1, shell::Box::Min1}, {"--max1", "Max1", &F::EditMax1, shell::Box::Max1},
    {"--min2", "Min2", &F::EditMin2, shell::Box::Min2}, {"--max2", "Max2", &F::EditMax2, shell::Box::Max2},
};

struct TypedNumber {
  const NumberField* Field;
  std::string Text;
};

// The settings a set command asks for, each checked before the dialog opens.
struct SettingsRequest {
  std::optional<int> Protocol;  // item index
  std::optional<int> Address;
  std::optional<int> Baud;  // item index
  std::vector<TypedNumber> Numbers;
  bool NeedsType() const { return !Numbers.empty(); }
};

SettingsRequest CheckSettings(const CommandArguments& a) {
  SettingsRequest r;
  if (auto p = a.Value("--new-protocol")) {
    if (*p != "ft12" && *p != "modbus") throw std::invalid_argument("set: --new-protocol must be ft12 or modbus");
    r.Protocol = *p == "ft12" ? 0 : 1;
  }
  if (auto n = a.Value("--new-address")) r.Address = ParseWholeNumber("set: --new-address", *n, 0, 255);
  if (auto b = a.Value("--new-baud")) {
    r.Baud = catalog::BaudItemIndex(*b);
    if (!r.Baud)
      throw std::invalid_argument("set: --new-baud must be one of " + std::to_string(catalog::SlowestBaud) + " ... " +
                                  std::to_string(catalog::FastestBaud) + ", not " + *b);
  }
  for (const NumberField& field : kNumberFields) {
    if (auto v = a.Value(field.Option)) {
      r.Numbers.push_back({&field, DialogNumber(std::string("set: ") + field.Option, *v)});
    }
  }
  if (!r.Protocol && !r.Address && !r.Baud && r.Numbers.empty()) throw std::invalid_argument("set: nothing to change");
  return r;
}

// Fills the dialog as the user would; false when it refused a value (a box this type lacks,
// a character the box does not take).
bool ApplySettings(dialogs::TFormSettings& f, const SettingsRequest& r, CtlSession& s) {
  if (r.Protocol) f.ComboBoxSetProtocol.UserSelect(*r.Protocol);
  if (r.Address) f.SpinEditNewAddr.SetValue(*r.Address);
  if (r.Baud) f.ComboBoxBaudRate.UserSelect(*r.Baud);
  for (const TypedNumber& number : r.Numbers) {
    ui::Edit& edit = f.*number.Field->Box;
    if (!edit.Showing() || !TypeText(s, edit, number.Text)) return false;
  }
  return true;
}

// The main window's connection: protocol and baud rate as item indexes.
struct LinkSettings {
  int Protocol;
  int Address;
  int Baud;
};

LinkSettings LinkSettingsOf(shell::TFormMain& form) {
  return {form.ComboBoxProtocol.ItemIndex(), form.SpinEditAdr.Value(), form.ComboBoxBaudRate.ItemIndex()};
}

RecordValue ProtocolValue(int index) { return StringValue(index == 0 ? "FT1.2" : "MODBUS"); }
RecordValue AddressValue(int address) { return NumberValue(address); }
RecordValue BaudValue(int index) { return NumberValue(*catalog::BaudOfItem(index)); }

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

std::optional<float> ValueIn(const PassReading& pass, shell::Box box) {
  const auto& value = pass.Values.Quantities[size_t(box)];
  return value ? std::optional<float>(value->Value) : std::nullopt;
}

// The fields the dialog writes, in the order of its rows; before, read back and verified
// when there are readings.
std::vector<RecordField> SettingsFields(const SettingsRequest& r, const Readings* v) {
  std::vector<RecordField> fields;
  const auto link = [&](const char* name, std::optional<int> sent, int LinkSettings::*at, RecordValue (*value)(int)) {
    if (!sent) return;
    RecordField f{name, {}, value(*sent), {}, {}, {}};
    if (v) {
      if (v->Before.Found) f.Before = value(v->BeforeAt.*at);
      if (v->AnsweredAfter()) f.After = value(v->AfterAt.*at);
      f.Verified = v->AnsweredAfter() && v->AfterAt.*at == *sent;
    }
    fields.push_back(f);
  };
  link("protocol", r.Protocol, &LinkSettings::Protocol, ProtocolValue);
  link("address", r.Address, &LinkSettings::Address, AddressValue);
  link("baud", r.Baud, &LinkSettings::Baud, BaudValue);
  for (const TypedNumber& number : r.Numbers) {
    const float sent = platform::ParseTypedNumber(number.Text);
    RecordField f{number.Field->Name, {}, SingleValue(sent), {}, {}, {}};
    if (v) {
      if (const auto before = ValueIn(v->Before, number.Field->Shown)) f.Before = SingleValue(*before);
      const auto read = v->AnsweredAfter() ? ValueIn(v->After, number.Field->Shown) : std::nullopt;
      if (read) f.After = SingleValue(*read);
      f.Verified = SameSingle(sent, read);
    }
    fields.push_back(f);
  }
  return fields;
}

// Prints each field as verified or not; exit 0 only when every one is.
int PrintVerification(const std::vector<RecordField>& fields) {
  const auto shown = [](const std::optional<RecordValue>& value) { return value ? value->Text : "-"; };
  std::cout << "field\tbefore\tsent\tread back\tverified\n";
  bool all = true;
  for (const RecordField& f : fields) {
    const bool verified = f.Verified.value_or(false);
    std::cout << f.Name << "\t" << shown(f.Before) << "\t" << shown(f.Sent) << "\t" << shown(f.After) << "\t"
              << (verified ? "yes" : "no") << "\n";
    all &= verified;
  }
  return all ? ExitOk : ExitNoAnswer;
}

std::optional<std::string> ModelOf(bool found, const serial::MainState& state) {
  if (!found) return std::nullopt;
  return shell::ModelLine(state.DeviceType, state.DeviceVersion);
}

// The settings dialog with the request, then OK; false when the dialog refused a value.
bool RunDialog(CtlSession& s, const SettingsRequest& request) {
  bool refused = false;
  WhenShown<dialogs::TFormSettings>(s, [&](dialogs::TFormSettings& f) {
    refused = !ApplySettings(f, request, s);
    if (refused)
      f.ButtonCansel.Click();
    else
      ClickAsUser(s, f.ButtonOK);
  });
  s.Form.ButtonSettinds.Click();
  if (refused)
    std::cerr
        << "mv90ctl: set: a value was refused by the dialog (a box this type lacks, or a character it does not take)\n";
  return !refused;
}

CommandArguments SetArguments(const CtlOptions& o) {
  return ParseCommandArguments("set", o.Arguments,
                               {"--new-protocol", "--new-address", "--new-baud", "--kt", "--kn", "--min1", "--max1",
                                "--min2", "--max2", "--report"},
                               {"--verify"}, 0);
}

void CheckSet(const CtlOptions& o) { CheckSettings(SetArguments(o)); }

int Set(CtlSession& s, const CtlOptions& o) {
  const CommandArguments a = SetArguments(o);
  const SettingsRequest request = CheckSettings(a);
  const std::shared_ptr<RunRecord> record = StartRecord(s, "set", a);
  const bool verify = a.Has("--verify");
  Readings readings{LinkSettingsOf(s.Form), {}, {}, {}};
  bool foundBefore = false;
  if (verify) {
    readings.Before = ReadOnePass(s);
    foundBefore = readings.Before.Found;
  } else if (request.NeedsType()) {
    foundBefore = Identify(s);  // the rows the dialog offers follow the instrument's type
  }
  if (record) record->Model = ModelOf(foundBefore, s.Form.State());
  if (!RunDialog(s, request)) return ExitUsage;
  if (record) record->Fields = SettingsFields(request, nullptr);
  if (s.Report.ErrorShown) return ExitUsage;
  readings.AfterAt = LinkSettingsOf(s.Form);
  if (verify) readings.After = ReadOnePass(s);
  const bool found = verify ? readings.After.Found : Identify(s);
  std::cout << "ComboBoxProtocol\t" << s.Form.ComboBoxProtocol.Text() << "\n"
            << "SpinEditAdr\t" << s.Form.SpinEditAdr.Value() << "\n"
            << "ComboBoxBaudRate\t" << s.Form.ComboBoxBaudRate.Text() << "\n";
  if (found) std::cout << "Label1\t" << *ModelOf(found, s.Form.State()) << "\n";
  if (record && !record->Model) record->Model = ModelOf(found, s.Form.State());
  if (!verify) return found ? ExitOk : ExitNoAnswer;
  const std::vector<RecordField> fields = SettingsFields(request, &readings);
  if (record) record->Fields = fields;
  return PrintVerification(fields);
}

}  // namespace

const CtlCommand SetCommand{
    "set",
    "  set [--new-protocol ft12|modbus] [--new-address N] [--new-baud N] [--kt V] [--kn V]\n"
    "      [--min1 V] [--max1 V] [--min2 V] [--max2 V] [--verify] [--report FILE]\n"
    "      The settings dialog with those boxes changed, then OK. A number takes a decimal point or\n"
    "      the dialog's decimal comma and an optional exponent (\"123.4567\", \"+123,4567\",\n"
    "      \"-1.234567e2\"); it is typed into the dialog with the comma. Then identifies the\n"
    "      instrument at its new settings and prints the main window's selectors and model line.\n"
    "      --verify: a poll pass before the writes reads what each field held, and one at the new\n"
    "      settings reads each written field back; each is printed as field, before, sent, read\n"
    "      back, verified yes/no (a number is verified when the single read back is the single\n"
    "      sent; a protocol, address or baud rate when the instrument answers with it). Exit 0\n"
    "      only when every field is verified, 1 otherwise.\n"
    "      --report FILE: appends the run's record to FILE as one line of JSON (JSON Lines): time,\n"
    "      port, baud rate, protocol, address, model line, each field's before, sent, after and\n"
    "      verified, and the exit code, also when the run fails. A FILE that cannot be opened for\n"
    "      appending ends the run before anything is sent (exit 2). Also taken by text, calibrate\n"
    "      and snapshot write.\n",
    CheckSet, Set};

}  // namespace app
