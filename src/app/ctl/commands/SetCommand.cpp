#include <iostream>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "app/ctl/commands/RunRecord.h"
#include "app/ctl/commands/SettingsWrite.h"
#include "catalog/BaudRates.h"
#include "shell/ModelTable.h"

namespace app {

namespace {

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
  for (const NumberField& field : NumberFields) {
    if (auto v = a.Value(field.Option)) {
      r.Numbers.push_back({&field, DialogNumber(std::string("set: ") + field.Option, *v)});
    }
  }
  if (r.Empty()) throw std::invalid_argument("set: nothing to change");
  return r;
}

std::optional<std::string> ModelOf(bool found, const serial::MainState& state) {
  if (!found) return std::nullopt;
  return shell::ModelLine(state.DeviceType, state.DeviceVersion);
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
  } else if (!request.Numbers.empty()) {
    foundBefore = Identify(s);  // the rows the dialog offers follow the instrument's type
  }
  if (record) record->Model = ModelOf(foundBefore, s.Form.State());
  if (!RunSettingsDialog(s, request, "set")) return ExitUsage;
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
  if (!verify && !found)
    std::cerr << "mv90ctl: set: no instrument answers at address " << s.Form.SpinEditAdr.Value()
              << " at the new settings\n";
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
    "      port (as given, and port_path: the device it opened, symbolic links resolved), baud\n"
    "      rate, protocol, address, model line, each field's before, sent, after and\n"
    "      verified, and the exit code, also when the run fails. A FILE that cannot be opened for\n"
    "      appending ends the run before anything is sent (exit 2). Also taken by text, calibrate\n"
    "      and snapshot write.\n",
    CheckSet, Set};

}  // namespace app
