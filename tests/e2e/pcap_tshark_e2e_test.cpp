// mv90ctl --pcap read back by Wireshark's own dissectors (tshark): one poll pass of each
// protocol against mv90sim, every frame decoded in the protocol's dissector, with its
// direction, no malformed packet, and every Modbus CRC verified.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "CtlRun.h"

namespace {

using e2e::Ctl;
using e2e::RunResult;
using e2e::SimProcess;
using e2e::TempDir;

// tshark on the PATH, or "".
std::string TsharkPath() {
  // An unset PATH gives a null pointer, which becomes an empty stream, so the loop never runs and
  // the result is "".
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && std::filesystem::exists(dir + "/tshark")) return dir + "/tshark";
  return "";
}

// One line per record: event type, protocols, the malformed mark, the Modbus CRC status.
std::vector<std::vector<std::string>> Records(const std::string& out) {
  std::vector<std::vector<std::string>> records;
  std::stringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    // getline yields no cell after a final tab, so a record with two values and two empty columns
    // splits into three cells. Padding to four keeps r[0] to r[3] valid in the test.
    fields.resize(4);
    records.push_back(fields);
  }
  return records;
}

struct Line {
  const char* Name;
  std::vector<std::string> Sim;
  std::vector<std::string> Connection;
  const char* Dissector;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a parameter instead of
// its raw bytes.
void PrintTo(const Line& line, std::ostream* os) { *os << line.Name; }

class PcapTshark : public ::testing::TestWithParam<Line> {};

TEST_P(PcapTshark, OnePollPassDecodesFrameByFrameWithItsDirection) {
  const std::string tshark = TsharkPath();
  if (tshark.empty()) GTEST_SKIP() << "tshark is not installed (Debian package tshark): the capture is not read back";
  const Line& line = GetParam();
  SimProcess sim(line.Sim);
  TempDir dir;
  std::vector<std::string> args = line.Connection;
  args.insert(args.end(), {"--pcap", "line.pcap", "poll"});
  const RunResult poll = Ctl(dir, args, sim.Ports()[0]);
  ASSERT_EQ(poll.ExitCode, 0) << poll.Err;

  // The -d rule hands the rtacser payload to this parameter's dissector. The order of the -e
  // fields fixes the columns that the loop below reads as r[0] to r[3].
  const RunResult read =
      e2e::Run({tshark, "-r", dir.Path() + "/line.pcap", "-d", std::string("rtacser.data,") + line.Dissector, "-o",
                "mbrtu.crc_verification:TRUE", "-T", "fields", "-e", "rtacser.eventtype", "-e", "frame.protocols", "-e",
                "_ws.malformed", "-e", "mbrtu.crc16.status"},
               dir.Path());
  ASSERT_EQ(read.ExitCode, 0) << read.Err;
  const auto records = Records(read.Out);
  std::vector<std::string> frames;
  // AfterTime gives "" for a line without a time, so the length test drops such lines as well as
  // those with at most four characters after the time.
  for (const std::string& l : e2e::TraceLines(dir.Read("io_debug.txt")))
    if (e2e::AfterTime(l).size() > 4) frames.push_back(e2e::AfterTime(l));
  // Fatal on a mismatch, because the loop below uses one index for both lists and could otherwise
  // read past the end of frames.
  ASSERT_EQ(records.size(), frames.size()) << "one record for every frame of the trace\n" << read.Out;
  // The CRC column belongs to the mbrtu dissector, where "1" is the status expected of a good
  // checksum; for the other parameter it must stay empty.
  const std::string modbus = std::string(line.Dissector) == "mbrtu" ? "1" : "";
  for (size_t k = 0; k < records.size(); ++k) {
    const auto& r = records[k];
    EXPECT_EQ(r[0], frames[k].substr(0, 3) == "-->" ? "0x01" : "0x02") << "direction of " << frames[k];
    EXPECT_NE(r[1].find(std::string("rtacser:") + line.Dissector), std::string::npos) << r[1] << "\n" << frames[k];
    EXPECT_EQ(r[2], "") << "malformed: " << frames[k];
    EXPECT_EQ(r[3], modbus) << "CRC status of " << frames[k];
  }
}

// The last argument turns Name into the test's suffix, so a new entry needs a unique name of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Protocols, PcapTshark,
                         ::testing::Values(Line{"Ft12",
                                                {"--device", "K:1:1:ft12:19200", "--device", "A:2:3:ft12:19200"},
                                                {"--address", "1"},
                                                "iec60870_101"},
                                           Line{"Modbus",
                                                {"--device", "b:3:2:modbus:9600", "--device", "P:1:5:modbus:9600"},
                                                {"--address", "2", "--baud", "9600", "--protocol", "modbus"},
                                                "mbrtu"}),
                         [](const ::testing::TestParamInfo<Line>& info) { return std::string(info.param.Name); });

}  // namespace
