// Configuration and site files as a field engineer uses them: mv90ctl against mv90sim lines,
// one instrument's configuration cloned into another, a whole line read, changed, applied and
// read again, and files refused before anything goes over the line. Real pseudo-terminals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CtlRun.h"

namespace {

using e2e::Ctl;
using e2e::HasLine;
using e2e::RunResult;
using e2e::SimProcess;
using e2e::TempDir;

// The requests the trace shows sent.
size_t Sent(const TempDir& dir) {
  const std::vector<std::string> lines = e2e::TraceLines(dir.Read("io_debug.txt"));
  return size_t(std::count_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return e2e::AfterTime(l).starts_with("--> "); }));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from << " in\n" << text;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

void Write(const TempDir& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir.Path() + "/" + name, std::ios::binary) << text;
}

TEST(CtlConfig, AnMv94IsClonedIntoASecondOneAtItsOwnAddressAndVerified) {
  SimProcess sim({"--device", "K:1:1:ft12:19200", "--device", "K:1:7:ft12:19200"});
  TempDir dir;
  const std::vector<std::string> at1{"--port", sim.Ports()[0], "--address", "1"};
  const std::vector<std::string> at7{"--port", sim.Ports()[0], "--address", "7"};
  const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  ASSERT_EQ(Ctl(dir, with(at1, {"set", "--kt", "150", "--max1", "1234,5"}), "").ExitCode, 0);
  ASSERT_EQ(Ctl(dir, with(at1, {"text", "Щит 3, ввод 1"}), "").ExitCode, 0);
  const RunResult read = Ctl(dir, with(at1, {"config", "read", dir.Path() + "/mv94.json"}), "");
  ASSERT_EQ(read.ExitCode, 0) << read.Err;
  const std::string file = dir.Read("mv94.json");
  EXPECT_NE(file.find("\"kt\": 150,\n  \"kn\": 1,\n  \"min1\": 100,\n  \"max1\": 1234.5,"), std::string::npos) << file;

  const RunResult dry = Ctl(dir, with(at7, {"config", "write", dir.Path() + "/mv94.json", "--dry-run"}), "");
  EXPECT_EQ(dry.ExitCode, 0) << dry.Err;
  EXPECT_EQ(
      dry.Out,
      "field\tnow\tin the file\nkt\t1\t150\nmax1\t3000\t1234.5\nuser_text\t\"MV90 simulator\"\t\"Щит 3, ввод 1\"\n");

  const RunResult clone = Ctl(dir, with(at7, {"config", "write", dir.Path() + "/mv94.json", "--verify"}), "");
  EXPECT_EQ(clone.ExitCode, 0) << clone.Err;
  for (const char* row : {"Kt\t1\t150\t150\tyes", "Max1\t3000\t1234.5\t1234.5\tyes",
                          "user text\tMV90 simulator\tЩит 3, ввод 1\tЩит 3, ввод 1\tyes"})
    EXPECT_TRUE(HasLine(clone.Out, row)) << row << "\n" << clone.Out;
  const RunResult again = Ctl(dir, with(at7, {"config", "write", dir.Path() + "/mv94.json", "--verify"}), "");
  EXPECT_EQ(again.ExitCode, 0) << again.Err;
  EXPECT_EQ(again.Out, "nothing to write\n");
  const RunResult back = Ctl(dir, with(at7, {"config", "read"}), "");
  EXPECT_EQ(back.Out, Replaced(file, "\"address\": 1,", "\"address\": 7,")) << "the clone keeps its own address";
}

TEST(CtlConfig, AFileThatIsRefusedSendsNothing) {
  SimProcess sim({"--device", "K:1:1:ft12:19200"});
  TempDir dir;
  ASSERT_EQ(
      Ctl(dir, {"--port", sim.Ports()[0], "--address", "1", "config", "read", dir.Path() + "/good.json"}, "").ExitCode,
      0);
  const std::string good = dir.Read("good.json");
  const struct {
    const char* Name;
    std::string Text;
    std::string Message;
    size_t Sent;
  } cases[] = {
      {"broken", good.substr(0, good.find("\"baud\"")),
       "f.json:8:3: not JSON: expected a key in quotes (the text ends early)", 0},
      {"a number that does not fit a single", Replaced(good, "\"kt\": 1,", "\"kt\": 1e39,"),
       "f.json: kt: 1e39 does not fit a single", 0},
      {"an address out of range", Replaced(good, "\"address\": 1,", "\"address\": 256,"),
       "f.json: address: 256 is outside 0-255", 0},
      {"a user text too long", Replaced(good, "MV90 simulator", "Щит 3, ввод 1, фидер 12, ячейка 4"),
       "f.json: user_text: 33 characters, more than the 32 the instrument holds", 0},
      {"another type",
       R"({"format": "mv90cfg-config/1", "type": "A", "version": 2, "model": "Амперметр MV91, версия 2",
           "protocol": "ft12", "address": 1, "baud": 19200, "kt": 5, "min1": 1, "max1": 2, "user_text": ""})",
       "f.json is for type A (Амперметр MV91, версия 2), the instrument at address 1 is Ватт-варметр MV94, версия 1; "
       "nothing written",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove(dir.Path() + "/io_debug.txt");
    Write(dir, "f.json", c.Text);
    const RunResult r =
        Ctl(dir, {"--port", sim.Ports()[0], "--address", "1", "config", "write", dir.Path() + "/f.json"}, "");
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_EQ(Sent(dir), c.Sent) << "only the identification, if anything";
    EXPECT_EQ(std::filesystem::exists(dir.Path() + "/io_debug.txt"), c.Sent > 0)
        << "a file refused before the window is made leaves no trace";
  }
}

// Prints the site file's instruments as ADDRESS TYPE KEY=VALUE..., after changing some.
const char* const kChangeSite = R"(
import json, sys
site = json.load(open(sys.argv[1], encoding="utf-8"))
by = {i["address"]: i for i in site["instruments"]}
by[1]["kt"] = 200; by[1]["user_text"] = "Ввод 1"
by[3]["min1"] = 0.25
by[4]["max1"] = 245.25
json.dump(site, open(sys.argv[2], "w", encoding="utf-8"), ensure_ascii=False, indent=2)
)";

TEST(CtlSite, ALineIsReadChangedAppliedAndReadAgain) {
  SimProcess sim({"--device", "K:1:1:ft12:19200", "--device", "K:1:2:ft12:19200", "--device", "A:2:3:modbus:9600",
                  "--device", "b:3:4:ft12:19200"});
  TempDir dir;
  const std::string port = sim.Ports()[0];
  const std::vector<std::string> sweep{"--addresses", "0-5", "--bauds", "19200,9600"};
  std::vector<std::string> read{"--port", port, "site", "read", dir.Path() + "/site.json"};
  read.insert(read.end(), sweep.begin(), sweep.end());
  const RunResult first = Ctl(dir, read, "");
  ASSERT_EQ(first.ExitCode, 0) << first.Err;
  EXPECT_EQ(first.Out,
            "1\tft12\t19200\tK\t1\tВатт-варметр MV94, версия 1\tread\n"
            "2\tft12\t19200\tK\t1\tВатт-варметр MV94, версия 1\tread\n"
            "4\tft12\t19200\tb\t3\tВольтметр MV92-3, версия 3\tread\n"
            "3\tmodbus\t9600\tA\t2\tАмперметр MV91, версия 2\tread\n");
  std::ofstream(dir.Path() + "/change.py") << kChangeSite;
  ASSERT_EQ(e2e::Run({"/usr/bin/env", "python3", dir.Path() + "/change.py", dir.Path() + "/site.json",
                      dir.Path() + "/changed.json"},
                     dir.Path())
                .ExitCode,
            0);
  const RunResult apply = Ctl(
      dir, {"--port", port, "site", "apply", dir.Path() + "/changed.json", "--report", dir.Path() + "/r.jsonl"}, "");
  EXPECT_EQ(apply.ExitCode, 0) << apply.Err;
  EXPECT_EQ(apply.Out,
            "address\ttype\tfields\tresult\n"
            "1\tK\tkt,user_text\tverified\n"
            "2\tK\t-\tnothing to write\n"
            "4\tb\tmax1\tverified\n"
            "3\tA\tmin1\tverified\n");
  const std::string records = dir.Read("r.jsonl");
  EXPECT_EQ(std::count(records.begin(), records.end(), '\n'), 4) << records;

  read[4] = dir.Path() + "/again.json";
  ASSERT_EQ(Ctl(dir, read, "").ExitCode, 0);
  const std::string changed = dir.Read("changed.json");
  const std::string again = dir.Read("again.json");
  EXPECT_EQ(again.substr(again.find("\"instruments\"")), changed.substr(changed.find("\"instruments\"")) + "\n");
}

TEST(CtlSite, AnAbsentInstrumentOrOneOfAnotherTypeIsSaidAndTheRestGoOn) {
  SimProcess sim({"--device", "K:1:1:ft12:19200", "--device", "A:2:2:ft12:19200"});
  TempDir dir;
  const std::string port = sim.Ports()[0];
  ASSERT_EQ(Ctl(dir, {"--port", port, "--address", "1", "config", "read", dir.Path() + "/k.json"}, "").ExitCode, 0);
  const std::string k = dir.Read("k.json");
  Write(dir, "site.json",
        "{\"format\": \"mv90cfg-site/1\", \"port\": \"x\", \"read\": \"t\", \"instruments\": [" +
            Replaced(k, "\"address\": 1,", "\"address\": 9,") + "," +
            Replaced(k, "\"address\": 1,", "\"address\": 2,") + "," + Replaced(k, "\"kt\": 1,", "\"kt\": 2,") + "]}");
  const RunResult apply = Ctl(dir, {"--port", port, "site", "apply", dir.Path() + "/site.json"}, "");
  EXPECT_EQ(apply.ExitCode, 1) << apply.Err;
  EXPECT_EQ(apply.Out,
            "address\ttype\tfields\tresult\n"
            "9\tK\t-\tabsent\n"
            "2\tK\t-\tother type\n"
            "1\tK\tkt\tverified\n");
}

}  // namespace
