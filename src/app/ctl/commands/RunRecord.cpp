#include "app/ctl/commands/RunRecord.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/ctl/Json.h"
#include "app/ctl/commands/VerifiedWrite.h"
#include "platform/OutputFile.h"
#include "platform/PortList.h"

namespace app {

namespace {

std::string JsonValue(const std::optional<RecordValue>& value) { return value ? value->Json : "null"; }

std::string JsonBool(std::optional<bool> value) {
  if (!value) return "null";
  return *value ? "true" : "false";
}

std::string FieldJson(const RecordField& f) {
  return JsonObject()
      .Add("field", f.Name)
      .AddRaw("before", JsonValue(f.Before))
      .AddRaw("sent", JsonValue(f.Sent))
      .AddRaw("after", JsonValue(f.After))
      .AddRaw("verified", JsonBool(f.Verified))
      .AddRaw("acknowledged", JsonBool(f.Acknowledged))
      .Text();
}

// Appends the lines and closes the file; the exit code of the run, or ExitUsage when the
// record could not be written (a record lost is never reported as a success).
int AppendRecord(platform::OutputFile& file, const std::string& path, const std::string& lines, int exitCode) {
  const bool written = std::fwrite(lines.data(), 1, lines.size(), file.File) == lines.size();
  if (platform::CloseOutputFile(file) && written) return exitCode;
  std::cerr << "mv90ctl: the record of this run could not be written to " << path << "\n";
  return ExitUsage;
}

}  // namespace

RecordValue NumberValue(long long n) { return {std::to_string(n), std::to_string(n)}; }

// JSON has no NaN or infinity.
RecordValue SingleValue(float value) {
  const std::string text = SingleText(value);
  return {text, std::isfinite(value) ? text : "null"};
}

RecordValue StringValue(std::string text) { return {text, JsonString(text)}; }

std::string IsoLocalTime(const platform::LocalTime& t) {
  const int offset = std::abs(t.UtcOffsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute,
                t.Second, t.UtcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::string RecordLine(const RunRecord& r, int exitCode) {
  std::vector<std::string> fields;
  for (const RecordField& f : r.Fields) fields.push_back(FieldJson(f));
  JsonObject o;
  o.Add("time", IsoLocalTime(r.Time)).Add("command", r.Command).Add("port", r.Port).Add("port_path", r.PortPath);
  o.AddInteger("baud", r.Baud).Add("protocol", r.Protocol).AddInteger("address", r.Address);
  if (r.Model)
    o.Add("model", *r.Model);
  else
    o.AddNull("model");
  return o.AddRaw("fields", JsonArray(fields)).AddInteger("exit", exitCode).Text();
}

std::shared_ptr<RunRecords> StartRecords(CtlSession& s, const std::string& command, const CommandArguments& a) {
  const auto path = a.Value("--report");
  if (!path) return nullptr;
  auto file = std::make_shared<platform::OutputFile>(platform::OpenOutputFile(*path, platform::OutputMode::Append));
  if (!file->File)
    throw CtlInterrupt{
        ExitUsage, "cannot open the report file " + *path + " for appending: " + file->Error + "; nothing was sent"};
  RunRecord start;
  start.Command = command;
  auto records = std::make_shared<RunRecords>(start);
  s.AtExit = [records, file, path = *path](int exitCode) {
    std::string lines;
    for (const RunRecord& r : records->All()) lines += RecordLine(r, r.Exit.value_or(exitCode)) + "\n";
    return AppendRecord(*file, path, lines, exitCode);
  };
  return records;
}

std::shared_ptr<RunRecord> StartRecord(CtlSession& s, const std::string& command, const CommandArguments& a) {
  const std::shared_ptr<RunRecords> records = StartRecords(s, command, a);
  if (!records) return nullptr;
  return std::shared_ptr<RunRecord>(records, &records->Add(s));
}

RunRecord& RunRecords::Add(CtlSession& s) {
  shell::TFormMain& form = s.Form;
  RunRecord& r = records_.emplace_back(start_);
  r.Time = s.App.Clock().Local();
  // The port as typed when it is the one selected; the device that name opens.
  const std::string& item = form.ComboBoxNumCom.Text();
  const bool typed = !s.PortAsTyped.empty() && platform::PortItemName(s.PortAsTyped) == item;
  r.Port = typed ? s.PortAsTyped : item;
  r.PortPath = s.Opener ? s.Opener->DevicePath(item) : item;
  r.Baud = std::atoi(form.ComboBoxBaudRate.Text().c_str());
  r.Protocol = form.ComboBoxProtocol.Text();
  r.Address = form.SpinEditAdr.Value();
  return r;
}

}  // namespace app
