// Verified writes and the commissioning record: the comparison of a value read back with the
// single sent, the acknowledgement of a write, and the record's JSON line of a whole run of
// set against the simulated line on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/ctl/Commands.h"
#include "app/ctl/commands/RunRecord.h"
#include "app/ctl/commands/VerifiedWrite.h"
#include "ft12/Ft12FrameCodec.h"
#include "modbus/ModbusCrc.h"
#include "modbus/ModbusMessages.h"
#include "platform/NumberParse.h"
#include "support/SimProgram.h"

namespace {

// Tests the path of a verified write from single values up to a whole run of the set command. The
// first tests take the helpers one by one: comparing and printing singles, formatting the time,
// and judging the reply left in a MainState. The CtlRecord fixture then runs set against a
// simulated instrument and compares both the printed table and the JSON line appended to
// site.json. The expected lines are exact, so field order and number format are part of what is
// held fixed.
TEST(CtlVerify, AValueIsVerifiedWhenItIsTheSingleSent) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float nearest = platform::ParseTypedNumber("+123,4567");  // 123.4567 has no single of its own
  const struct {
    const char* Name;
    float Sent;
    std::optional<float> Read;
    bool Verified;
  } cases[] = {
      {"equal singles", 150.0f, 150.0f, true},
      {"the nearest single of a typed value", nearest, 123.4567f, true},
      {"one step away", nearest, std::nextafter(nearest, 200.0f), false},
      {"a different value", 100.0f, 150.0f, false},
      {"a NaN read back", 100.0f, nan, false},
      {"a NaN read back for a NaN", nan, nan, false},
      {"nothing read back", 100.0f, std::nullopt, false},
      {"a zero of the other sign", 0.0f, -0.0f, false},
  };
  for (const auto& c : cases) EXPECT_EQ(app::SameSingle(c.Sent, c.Read), c.Verified) << c.Name;
  // The literal is a double, so the comparison is made in double. If the two were equal, the
  // "nearest single" case would no longer show that rounding is tolerated.
  EXPECT_NE(double(nearest), 123.4567) << "the case above needs a value that is not a single";
}

TEST(CtlVerify, SinglesArePrintedAsTheShortestTextThatReadsBack) {
  // The typed text has a decimal comma and a plus sign; the printed text has a point and no plus.
  EXPECT_EQ(app::SingleText(platform::ParseTypedNumber("+123,4567")), "123.4567");
  EXPECT_EQ(app::SingleText(platform::ParseTypedNumber("0,1")), "0.1");
  EXPECT_EQ(app::SingleText(-150.0f), "-150");
  // JSON has no way to write infinity, so null stands in its place.
  EXPECT_EQ(app::SingleValue(std::numeric_limits<float>::infinity()).Json, "null");
}

// The last number is the offset in minutes, sign included: -330 gives -05:30 and 345 gives +05:45.
// The 999 before the first offset does not round the seconds up, which stay at 05.
TEST(CtlVerify, TimeIsIsoLocalTimeWithItsUtcOffset) {
  const struct {
    platform::LocalTime Time;
    const char* Text;
  } cases[] = {
      {{2026, 12, 24, 11, 40, 5, 999, 180}, "2026-12-24T11:40:05+03:00"},
      {{2027, 1, 2, 3, 4, 5, 0, -330}, "2027-01-02T03:04:05-05:30"},
      {{2026, 7, 1, 0, 0, 0, 0, 0}, "2026-07-01T00:00:00+00:00"},
      {{2026, 3, 9, 23, 59, 59, 0, 345}, "2026-03-09T23:59:59+05:45"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::IsoLocalTime(c.Time), c.Text);
}

using Bytes = std::vector<uint8_t>;

// The frame grows by two bytes first because ModbusAppendCrc is given the full length, with the
// room for the CRC counted in.
Bytes WithCrc(Bytes frame) {
  frame.resize(frame.size() + 2);
  modbus::ModbusAppendCrc(frame.data(), int(frame.size()));
  return frame;
}

TEST(CtlVerify, AWriteIsAcknowledgedByThePositiveReplyOfItsProtocol) {
  const Bytes modbusWrite = WithCrc({0x01, 0x10, 0x00, 0x64, 0x00, 0x02, 0x04, 0, 0, 0xC8, 0x42});
  const struct {
    const char* Name;
    bool Ft12;
    Bytes Reply;
    bool Acknowledged;
  } cases[] = {
      {"single character", true, {0xE5}, true},
      {"fixed frame ACK", true, {0x10, 0x00, 0x01, 0x01, 0x16}, true},
      {"fixed frame ACK with access demand", true, {0x10, 0x20, 0x01, 0x21, 0x16}, true},
      {"fixed frame NACK", true, {0x10, 0x01, 0x01, 0x02, 0x16}, false},
      {"fixed frame with a bad checksum", true, {0x10, 0x00, 0x01, 0x02, 0x16}, false},
      {"refusal: user data with a negative cause",
       true,
       {0x68, 0x09, 0x09, 0x68, 0x08, 0x01, 0xA0, 0x01, 0x6A, 0x01, 0x47, 0x00, 0x00, 0x5C, 0x16},
       false},
      {"no reply", true, {}, false},
      {"echo of the write", false, WithCrc({0x01, 0x10, 0x00, 0x64, 0x00, 0x02}), true},
      {"exception", false, WithCrc({0x01, 0x90, 0x02}), false},
      {"from another address", false, WithCrc({0x02, 0x10, 0x00, 0x64, 0x00, 0x02}), false},
      {"no reply or a bad CRC", false, {}, false},
  };
  for (const auto& c : cases) {
    const bool acknowledged =
        c.Ft12 ? ft12::AcknowledgesWrite(c.Reply) : modbus::AcknowledgesWrite(c.Reply, modbusWrite);
    EXPECT_EQ(acknowledged, c.Acknowledged) << c.Name;
  }
}

// mv90ctl's set on the program headless against the simulated instrument, as main runs it.
class CtlRecord : public testing_support::SimProgram {
 protected:
  CtlRecord() {
    // The hook counts the boxes and keeps ErrorShown set once an error box has appeared, whatever
    // boxes follow.
    backend.OnMessageBox = [this](const ui::MessageBoxSpec& box) {
      ++report.MessageBoxes;
      report.ErrorShown |= box.Icon == ui::MessageIcon::Error;
    };
  }

  // The first argument is the command, so the list must not be empty. Standard output goes to
  // printed only while RunCommand runs; AtExit, if set, then receives the code, and its result is
  // what the caller gets.
  int Run(const std::vector<std::string>& args) {
    app::CtlOptions options;
    options.Command = args.front();
    options.Arguments.assign(args.begin() + 1, args.end());
    std::streambuf* out = std::cout.rdbuf(printed.rdbuf());
    const int code = app::RunCommand(session, options);
    std::cout.rdbuf(out);
    return session.AtExit ? session.AtExit(code) : code;
  }

  std::string Report() {
    std::ifstream in("site.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Stands ahead of session, whose initialiser uses it: members are initialised in the order of
  // declaration.
  app::CtlReport report;
  app::CtlSession session{app, backend, form, report, {}};
  std::stringstream printed;
};

TEST_F(CtlRecord, AVerifiedSetAppendsItsRecordAsOneJsonLine) {
  sim::Instrument& mv91 = AddInstrument('A', 2, sim::Protocol::Ft12);
  std::ofstream("site.json", std::ios::binary) << "{\"earlier\":true}\n";
  EXPECT_EQ(Run({"set", "--kt", "100", "--max1", "+123,4567", "--verify", "--report", "site.json"}), 0)
      << printed.str();
  EXPECT_EQ(mv91.Kt, 100.0f);
  EXPECT_EQ(Report(),
            "{\"earlier\":true}\n"
            R"({"time":"2017-07-04T09:05:03+00:00","command":"set","port":"COM2",)"
            R"("port_path":"COM2","baud":19200,"protocol":"FT1.2",)"
            R"("address":1,"model":"Амперметр MV91, версия 2","fields":[)"
            R"({"field":"Kt","before":150,"sent":100,"after":100,"verified":true,"acknowledged":null},)"
            R"({"field":"Max1","before":5.5,"sent":123.4567,"after":123.4567,"verified":true,"acknowledged":null}],)"
            R"("exit":0})"
            "\n");
  EXPECT_NE(printed.str().find("Max1\t5.5\t123.4567\t123.4567\tyes\n"), std::string::npos) << printed.str();
}

TEST_F(CtlRecord, AWriteTheInstrumentDoesNotKeepIsRecordedUnverified) {
  sim::Instrument& mv91 = AddInstrument('A', 2, sim::Protocol::Modbus);
  mv91.Faults.ReadOnly = true;
  EXPECT_EQ(Run({"set", "--kt", "100", "--new-address", "7", "--verify", "--report", "site.json"}), 1);
  EXPECT_EQ(Report(), R"({"time":"2017-07-04T09:05:03+00:00","command":"set","port":"COM2",)"
                      R"("port_path":"COM2","baud":19200,"protocol":"MODBUS",)"
                      R"("address":1,"model":"Амперметр MV91, версия 2","fields":[)"
                      R"({"field":"address","before":1,"sent":7,"after":null,"verified":false,"acknowledged":null},)"
                      R"({"field":"Kt","before":150,"sent":100,"after":null,"verified":false,"acknowledged":null}],)"
                      R"("exit":1})"
                      "\n");
  EXPECT_NE(printed.str().find("address\t1\t7\t-\tno\n"), std::string::npos) << printed.str();
}

}  // namespace
