// mv90ctl's poll --csv on the simulated line and the virtual clock: a row for each pass with
// the values of that pass, rows kept apart by --interval exactly, empty cells for a reply that
// was not valid, another instrument's log refused before the poll sends anything, and a full
// disk that ends the command with the rows written whole.
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "app/ctl/Commands.h"
#include "shell/CsvCells.h"
#include "support/SimProgram.h"
#include "support/SmallTmpfs.h"

namespace {

using sim::Measured;
using sim::Setpoint;
using testing_support::ValueSource;

using Row = std::map<std::string, std::string>;  // cell by column name

float Number(const std::string& cell) {
  float value = 0;
  const auto result = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  EXPECT_EQ(result.ptr, cell.data() + cell.size()) << "'" << cell << "'";
  return value;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

class CtlPollLog : public testing_support::SimProgram {
 protected:
  // mv90ctl poll with the arguments; the exit code, also of a command ended unfinished.
  int Poll(const std::vector<std::string>& arguments) {
    app::CtlOptions options;
    options.Command = "poll";
    options.Arguments = arguments;
    app::CtlSession session{app, backend, form, report, {}};
    ::testing::internal::CaptureStdout();
    int code = -1;
    try {
      code = app::RunCommand(session, options);
    } catch (const app::CtlInterrupt& interrupt) {
      form.StopRule();
      ended = interrupt.Message;
      code = interrupt.ExitCode;
    }
    printed = ::testing::internal::GetCapturedStdout();
    return code;
  }

  // The header's names, then the rows of the log by name; every line has the header's cells
  // and ends with CR LF. The fixture's texts hold no commas, so a comma splits the cells.
  std::vector<Row> Rows(const std::string& path = "log.csv") {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    EXPECT_TRUE(text.ends_with("\r\n")) << text;
    std::vector<std::string> lines = Split(text, "\r\n");
    lines.pop_back();
    header = lines.empty() ? std::vector<std::string>{} : Split(lines.front(), ",");
    std::vector<Row> rows;
    for (size_t i = 1; i < lines.size(); ++i) {
      const std::vector<std::string> cells = Split(lines[i], ",");
      EXPECT_EQ(cells.size(), header.size()) << lines[i];
      Row row;
      for (size_t c = 0; c < cells.size() && c < header.size(); ++c) row[header[c]] = cells[c];
      rows.push_back(row);
    }
    return rows;
  }

  // The moment each pass of the poll ends, as the clock tells it then.
  void RecordPassEnds() {
    backend.When([this] { return state.PollPasses > passEnds.size(); },
                 [this] {
                   passEnds.push_back({clock.NowUs(), shell::CsvLocalTime(clock.Local())});
                   RecordPassEnds();
                 });
  }

  struct PassEnd {
    int64_t Us;
    std::string Local;
  };

  app::CtlReport report;
  std::string ended;  // the message of a command ended unfinished
  std::string printed;
  std::vector<std::string> header;
  std::vector<PassEnd> passEnds;
};

TEST_F(CtlPollLog, EachPassGivesARowOfTheValuesTheInstrumentSent) {
  const struct {
    char Type;
    uint8_t Version;
    sim::Protocol Protocol;
    std::map<std::string, ValueSource> Columns;  // some columns and where their values come from
  } cases[] = {
      {'K',
       1,
       sim::Protocol::Modbus,
       {{"Ua_V", {ValueSource::Measured, int(Measured::Ua)}},
        {"Ic_A", {ValueSource::Measured, int(Measured::Ic)}},
        {"P_W", {ValueSource::Measured, int(Measured::P)}},
        {"Qb_var", {ValueSource::Measured, int(Measured::Qb)}},
        {"K", {ValueSource::Measured, int(Measured::K)}},
        {"Kt", {ValueSource::Kt}},
        {"Kn", {ValueSource::Kn}},
        {"Qmax_var", {ValueSource::Setpoint, int(Setpoint::Qmax)}}}},
      {'a',
       3,
       sim::Protocol::Ft12,
       {{"Ia_A", {ValueSource::Measured, int(Measured::Ia)}},
        {"Ic_A", {ValueSource::Measured, int(Measured::Ic)}},
        {"Kt", {ValueSource::Kt}},
        {"Imin_A", {ValueSource::Setpoint, int(Setpoint::Imin)}}}},
  };
  uint8_t address = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Type);
    // An instrument of its own for each case, each with a log of its own.
    sim::Instrument& in = AddInstrument(c.Type, c.Version, c.Protocol);
    in.WriteAddress(++address);
    in.CommitSettings();
    form.SpinEditAdr.SetValue(address);
    const std::string path = std::string(1, c.Type) + ".csv";
    ASSERT_EQ(Poll({"--passes", "3", "--csv", path}), app::ExitOk) << ended;
    const std::vector<Row> rows = Rows(path);
    ASSERT_EQ(rows.size(), 3u);
    const bool ft12 = c.Protocol == sim::Protocol::Ft12;
    EXPECT_EQ(std::count(header.begin(), header.end(), "DeviceClock"), ft12 ? 1 : 0);
    for (size_t r = 0; r < rows.size(); ++r) {
      const Row& row = rows[r];
      for (const auto& [name, source] : c.Columns) EXPECT_EQ(Number(row.at(name)), ValueOf(in, source)) << name;
      EXPECT_EQ(row.at("Status"), "0x1A2B");
      EXPECT_EQ(row.at("UserText"), "\"" + testing_support::PanelUserText + "\"");
      if (ft12) {
        EXPECT_EQ(row.at("DeviceClock").size(), std::string("2017-07-04T09:05:03.042").size());
      }
      if (r > 0) {
        EXPECT_LT(rows[r - 1].at("Time"), row.at("Time"));
      }
    }
  }
}

TEST_F(CtlPollLog, APassWithABadReplyLeavesItsCellsEmpty) {
  sim::Instrument& in = AddInstrument('K', 1, sim::Protocol::Modbus);
  // The second pass's first read, of the status and the measurements, comes back with a bad CRC.
  backend.When([this] { return state.ExchangeRunning && state.PollPasses == 1; },
               [&in] { in.Faults.BadChecksum = true; });
  onExchange = [&in](const sim::Exchange&) { in.Faults.BadChecksum = false; };
  ASSERT_EQ(Poll({"--passes", "3", "--csv", "log.csv"}), app::ExitOk) << ended;
  const std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 4u) << "three passes answered in full, and the one that was not";
  for (size_t r = 0; r < rows.size(); ++r) {
    const bool bad = r == 1;
    for (const char* measured : {"Ua_V", "Ib_A", "Pc_W", "P_W", "Q_var", "K", "Status"})
      EXPECT_EQ(rows[r].at(measured).empty(), bad) << "row " << r << " " << measured;
    EXPECT_EQ(Number(rows[r].at("Kt")), 150.0f) << "row " << r << ": the other reads of the pass are kept";
    EXPECT_EQ(Number(rows[r].at("Pmin_W")), in.Setpoints[size_t(Setpoint::Pmin)]) << "row " << r;
    EXPECT_FALSE(rows[r].at("UserText").empty()) << "row " << r;
  }
}

// poll --json keeps the boxes' texts and gives the numbers beside them: those of the last pass,
// and none for a box whose read that pass was refused, though its text stays from the pass before.
TEST_F(CtlPollLog, JsonGivesTheNumbersTheLastPassBroughtBesideTheTexts) {
  sim::Instrument& in = AddInstrument('K', 1, sim::Protocol::Modbus);
  // The second pass's read of the status and the measurements is refused with an exception,
  // a sound reply, so that pass counts and is the last.
  backend.When([this] { return state.ExchangeRunning && state.PollPasses == 1; },
               [&in] { in.Faults.ExceptionCode = 0x02; });
  onExchange = [&in](const sim::Exchange&) { in.Faults.ExceptionCode.reset(); };
  ASSERT_EQ(Poll({"--passes", "2", "--json"}), app::ExitOk) << ended;
  const auto number = [](float value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
  };
  EXPECT_NE(printed.find("\"EditUa\":\"Ua = "), std::string::npos) << "the text of the first pass stays: " << printed;
  for (const char* refused : {"\"EditUa\":{", "\"EditK\":{", "\"EditStatus\":{"})
    EXPECT_EQ(printed.find(refused), std::string::npos) << refused << " " << printed;
  const std::string kept[] = {
      R"("EditKt":{"quantity":"Kt","value":150,"unit":""})",
      R"("EditKn":{"quantity":"Kn","value":60,"unit":""})",
      "\"EditMin1\":{\"quantity\":\"Pmin\",\"value\":" + number(in.Setpoints[size_t(Setpoint::Pmin)]) +
          ",\"unit\":\"W\"}",
      "\"EditMax2\":{\"quantity\":\"Qmax\",\"value\":" + number(in.Setpoints[size_t(Setpoint::Qmax)]) +
          ",\"unit\":\"var\"}",
  };
  for (const std::string& k : kept) EXPECT_NE(printed.find(k), std::string::npos) << k << "\n" << printed;
}

TEST_F(CtlPollLog, JsonNumbersOfAnFt12PassReadBackAsTheSinglesSent) {
  sim::Instrument& in = AddInstrument('a', 3, sim::Protocol::Ft12);
  ASSERT_EQ(Poll({"--json"}), app::ExitOk) << ended;
  const struct {
    const char* Box;
    const char* Quantity;
    float Value;
    const char* Unit;
  } cases[] = {
      {"EditUa", "Ia", in.Value(Measured::Ia, 0), "A"},
      {"EditUc", "Ic", in.Value(Measured::Ic, 0), "A"},
      {"EditKt", "Kt", 150.0f, ""},
      {"EditMax1", "Imax", in.Setpoints[size_t(Setpoint::Imax)], "A"},
  };
  for (const auto& c : cases) {
    char value[32];
    const std::string expected =
        std::string("\"") + c.Box + "\":{\"quantity\":\"" + c.Quantity +
        "\",\"value\":" + std::string(value, std::to_chars(value, value + sizeof value, c.Value).ptr) + ",\"unit\":\"" +
        c.Unit + "\"}";
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
  }
  EXPECT_NE(printed.find(R"("EditStatus":{"quantity":"Status","value":6699,"unit":""})"), std::string::npos)
      << "0x1A2B: " << printed;
}

TEST_F(CtlPollLog, IntervalWritesTheFirstPassThatEndsAtLeastSSecondsAfterTheLastRow) {
  AddInstrument('K', 1, sim::Protocol::Modbus);
  RecordPassEnds();
  ASSERT_EQ(Poll({"--passes", "12", "--csv", "log.csv", "--interval", "2"}), app::ExitOk) << ended;
  std::vector<std::string> expected;
  int64_t lastUs = 0;
  for (const PassEnd& end : passEnds) {
    if (!expected.empty() && end.Us - lastUs < 2'000'000) continue;
    expected.push_back(end.Local);
    lastUs = end.Us;
  }
  ASSERT_GE(passEnds.size(), 12u);
  ASSERT_GE(expected.size(), 3u);
  ASSERT_LT(expected.size(), passEnds.size()) << "the interval must leave passes out for the test to tell";
  std::vector<std::string> times;
  for (const Row& row : Rows()) times.push_back(row.at("Time"));
  EXPECT_EQ(times, expected);
}

TEST_F(CtlPollLog, AnotherInstrumentsLogIsRefusedBeforeThePollSendsAnything) {
  AddInstrument('K', 1, sim::Protocol::Modbus);
  const std::string other = "Time,I_A,Kt,Imin_A,Imax_A,Status,UserText\r\n2026-12-24T11:40:05.123,1.5,,,5,,\"\"\r\n";
  std::ofstream("log.csv", std::ios::binary) << other;
  EXPECT_EQ(Poll({"--csv", "log.csv"}), app::ExitUsage);
  EXPECT_NE(ended.find("log.csv"), std::string::npos) << ended;
  ASSERT_EQ(exchanges.size(), 1u) << "the identification only";
  EXPECT_EQ(exchanges[0].Request, (std::vector<uint8_t>{0x01, 0x04, 0x00, 0x0A, 0x00, 0x01, 0x11, 0xC8}));
  EXPECT_FALSE(state.PortOpen);
  std::ifstream in("log.csv", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), other);
}

TEST_F(CtlPollLog, AFullDiskEndsThePollWithTheRowsWrittenWhole) {
  testing_support::SmallTmpfs disk("pollcsv", 64);
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  const std::string path = (disk.Path() / "log.csv").string();
  AddInstrument('K', 1, sim::Protocol::Modbus);
  backend.When([this] { return state.PollPasses == 2; }, [&disk] { disk.Fill(); });
  EXPECT_EQ(Poll({"--passes", "0", "--csv", path}), app::ExitUsage);
  EXPECT_NE(ended.find("No space left on device"), std::string::npos) << ended;
  const std::vector<Row> rows = Rows(path);
  EXPECT_GE(rows.size(), 2u);
  for (const Row& row : rows) EXPECT_EQ(row.at("Status"), "0x1A2B") << "every row whole";
  EXPECT_FALSE(state.ExchangeRunning);
  EXPECT_FALSE(state.PortOpen);
}

}  // namespace
