#include "app/ctl/commands/SettingsWrite.h"

#include <iostream>

#include "app/ctl/commands/VerifiedWrite.h"
#include "catalog/BaudRates.h"
#include "dialogs/UnitUserText.h"
#include "platform/NumberParse.h"

namespace app {

namespace {

using F = dialogs::TFormSettings;

// Fills the dialog as the user would; false when it refused a value.
bool ApplySettings(F& f, const SettingsRequest& r, CtlSession& s) {
  if (r.Protocol) f.ComboBoxSetProtocol.UserSelect(*r.Protocol);
  if (r.Address) f.SpinEditNewAddr.SetValue(*r.Address);
  if (r.Baud) f.ComboBoxBaudRate.UserSelect(*r.Baud);
  for (const TypedNumber& number : r.Numbers) {
    ui::Edit& edit = f.*number.Field->Box;
    if (!edit.Showing() || !TypeText(s, edit, number.Text)) return false;
  }
  return true;
}

RecordValue ProtocolValue(int index) { return StringValue(index == 0 ? "FT1.2" : "MODBUS"); }
RecordValue AddressValue(int address) { return NumberValue(address); }
RecordValue BaudValue(int index) { return NumberValue(*catalog::BaudOfItem(index)); }

}  // namespace

const NumberField NumberFields[6] = {
    {"--kt", "Kt", &F::EditKt, shell::Box::Kt},         {"--kn", "Kn", &F::EditKn, shell::Box::Kn},
    {"--min1", "Min1", &F::EditMin1, shell::Box::Min1}, {"--max1", "Max1", &F::EditMax1, shell::Box::Max1},
    {"--min2", "Min2", &F::EditMin2, shell::Box::Min2}, {"--max2", "Max2", &F::EditMax2, shell::Box::Max2},
};

const NumberField& NumberFieldOf(shell::Box box) {
  for (const NumberField& field : NumberFields)
    if (field.Shown == box) return field;
  throw std::logic_error("no settings row shows this box");
}

LinkSettings LinkSettingsOf(shell::TFormMain& form) {
  return {form.ComboBoxProtocol.ItemIndex(), form.SpinEditAdr.Value(), form.ComboBoxBaudRate.ItemIndex()};
}

std::optional<float> ValueIn(const PassReading& pass, shell::Box box) {
  const auto& value = pass.Values.Quantities[size_t(box)];
  return value ? std::optional<float>(value->Value) : std::nullopt;
}

bool RunSettingsDialog(CtlSession& s, const SettingsRequest& request, const std::string& what) {
  bool refused = false;
  WhenShown<F>(s, [&](F& f) {
    refused = !ApplySettings(f, request, s);
    if (refused)
      f.ButtonCansel.Click();
    else
      ClickAsUser(s, f.ButtonOK);
  });
  s.Form.ButtonSettinds.Click();
  if (refused)
    std::cerr << "mv90ctl: " << what
              << ": a value was refused by the dialog (a box this type lacks, or a character it does not take)\n";
  return !refused;
}

void RunUserTextDialog(CtlSession& s, const std::string& text) {
  WhenShown<dialogs::TFormUserText>(s, [&](dialogs::TFormUserText& f) {
    f.EditNewUserText.SetText(text);
    ClickAsUser(s, f.ButtonOK);
  });
  s.Form.ButtonUserMsg.Click();
}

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

}  // namespace app
