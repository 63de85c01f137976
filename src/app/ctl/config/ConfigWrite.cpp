#include "app/ctl/config/ConfigWrite.h"

#include <iostream>

#include "app/ctl/commands/SettingsWrite.h"
#include "app/ctl/commands/VerifiedWrite.h"
#include "catalog/BaudRates.h"
#include "shell/ModelTable.h"

namespace app {

namespace {

struct PlanRow {
  std::string Key;
  std::string Now;  // "-" when the pass did not bring it
  std::string InFile;
};

struct Plan {
  SettingsRequest Settings;
  std::optional<std::string> UserText;
  std::vector<PlanRow> Rows;
};

// As the dialog takes it: the shortest decimal of the single, with a decimal comma.
std::string TypedText(float value) {
  std::string text = config::ShortestSingle(value);
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

void PlanLink(Plan& plan, const config::Configuration& c, const LinkSettings& at) {
  const int baud = *catalog::BaudItemIndex(std::to_string(c.Baud));
  if (c.Protocol != at.Protocol) {
    plan.Settings.Protocol = c.Protocol;
    plan.Rows.push_back({"protocol", config::ProtocolKey(at.Protocol), config::ProtocolKey(c.Protocol)});
  }
  if (c.Address != at.Address) {
    plan.Settings.Address = c.Address;
    plan.Rows.push_back({"address", std::to_string(at.Address), std::to_string(c.Address)});
  }
  if (baud != at.Baud) {
    plan.Settings.Baud = baud;
    plan.Rows.push_back({"baud", std::to_string(*catalog::BaudOfItem(at.Baud)), std::to_string(c.Baud)});
  }
}

// The fields that differ, in the settings dialog's order, the user text last.
Plan PlanWrites(const config::Configuration& c, const PassReading& now, const LinkSettings& at, bool withLink) {
  Plan plan;
  if (withLink) PlanLink(plan, c, at);
  for (const config::SettingValue& v : c.Settings) {
    const std::optional<float> held = ValueIn(now, v.In);
    if (SameSingle(v.Value, held)) continue;
    plan.Settings.Numbers.push_back({&NumberFieldOf(v.In), TypedText(v.Value)});
    plan.Rows.push_back({config::SettingKey(v.In), held ? SingleText(*held) : "-", SingleText(v.Value)});
  }
  const std::optional<std::string> text =
      now.Values.UserText ? std::optional(config::UserTextOf(*now.Values.UserText)) : std::nullopt;
  if (text != config::UserTextOf(c.UserText)) {
    plan.UserText = c.UserText;
    plan.Rows.push_back({"user_text", text ? "\"" + EscapeControls(*text) + "\"" : "-", "\"" + c.UserText + "\""});
  }
  return plan;
}

void PrintPlan(const Plan& plan) {
  std::cout << "field\tnow\tin the file\n";
  for (const PlanRow& row : plan.Rows) std::cout << row.Key << "\t" << row.Now << "\t" << row.InFile << "\n";
}

std::optional<RecordValue> TextValue(const std::optional<std::string>& shown) {
  if (!shown) return std::nullopt;
  return StringValue(config::UserTextOf(*shown));
}

RecordField UserTextField(const std::string& sent, const Readings* v, std::optional<bool> acknowledged) {
  RecordField f{"user text", {}, StringValue(sent), {}, {}, acknowledged};
  if (!v) return f;
  f.Before = TextValue(v->Before.Values.UserText);
  if (v->AnsweredAfter()) f.After = TextValue(v->After.Values.UserText);
  f.Verified = f.After && f.After->Text == config::UserTextOf(sent);
  return f;
}

std::vector<std::string> Keys(const Plan& plan) {
  std::vector<std::string> keys;
  for (const PlanRow& row : plan.Rows) keys.push_back(row.Key);
  return keys;
}

// The writes of the plan; false when the dialog refused a value or an error box ended them.
bool RunWrites(CtlSession& s, const Plan& plan, std::optional<bool>& acknowledged) {
  if (!plan.Settings.Empty() && !RunSettingsDialog(s, plan.Settings, "config write")) return false;
  if (s.Report.ErrorShown) return false;
  if (plan.UserText) {
    RunUserTextDialog(s, *plan.UserText);
    acknowledged = s.Form.Service().LastWriteAcknowledged();
  }
  return !s.Report.ErrorShown;
}

std::vector<RecordField> WrittenFields(const Plan& plan, const Readings* readings, std::optional<bool> acknowledged) {
  std::vector<RecordField> fields = SettingsFields(plan.Settings, readings);
  if (plan.UserText) fields.push_back(UserTextField(*plan.UserText, readings, acknowledged));
  return fields;
}

bool AllVerified(const std::vector<RecordField>& fields) {
  for (const RecordField& f : fields)
    if (!f.Verified.value_or(false)) return false;
  return true;
}

}  // namespace

std::vector<std::string> SubcommandWords(const CtlOptions& o) {
  return {o.Arguments.begin() + (o.Arguments.empty() ? 0 : 1), o.Arguments.end()};
}

std::optional<config::Configuration> ConfigurationRead(CtlSession& s, const PassReading& pass,
                                                       std::vector<std::string>& missing) {
  if (!pass.Found) return std::nullopt;
  std::map<shell::Box, float> values;
  for (size_t box = 0; box < pass.Values.Quantities.size(); ++box)
    if (const auto& value = pass.Values.Quantities[box]) values[shell::Box(box)] = value->Value;
  return config::ConfigurationOf(
      {pass.DeviceType, pass.DeviceVersion, s.Form.ComboBoxProtocol.ItemIndex(), s.Form.SpinEditAdr.Value(),
       s.Form.Link().SelectedBaud(), values, pass.Values.UserText},
      missing);
}

WriteResult WriteConfiguration(CtlSession& s, const config::Configuration& c, const WriteOptions& o,
                               RunRecord* record) {
  WriteResult result;
  if (!Identify(s)) return result;
  const serial::MainState& state = s.Form.State();
  result.FoundType = state.DeviceType;
  if (record) record->Model = shell::ModelLine(state.DeviceType, state.DeviceVersion);
  if (state.DeviceType != c.Type) return {WriteOutcome::OtherType, result.FoundType, {}};
  Readings readings{LinkSettingsOf(s.Form), ReadOnePass(s), {}, {}};
  if (!readings.Before.Found) return result;
  const Plan plan = PlanWrites(c, readings.Before, readings.BeforeAt, o.WithLink);
  result.Fields = Keys(plan);
  if (plan.Rows.empty()) return {WriteOutcome::NothingToWrite, result.FoundType, {}};
  if (o.Print) PrintPlan(plan);
  if (o.DryRun) return {WriteOutcome::Planned, result.FoundType, result.Fields};
  std::optional<bool> acknowledged;
  const bool written = RunWrites(s, plan, acknowledged);
  if (record) record->Fields = WrittenFields(plan, nullptr, acknowledged);
  if (!written) return {WriteOutcome::Refused, result.FoundType, result.Fields};
  if (!o.Verify) return {WriteOutcome::Written, result.FoundType, result.Fields};
  readings.AfterAt = LinkSettingsOf(s.Form);
  readings.After = ReadOnePass(s);
  const std::vector<RecordField> fields = WrittenFields(plan, &readings, acknowledged);
  if (record) record->Fields = fields;
  if (o.Print) PrintVerification(fields);
  result.Outcome = AllVerified(fields) ? WriteOutcome::Verified : WriteOutcome::NotVerified;
  return result;
}

}  // namespace app
