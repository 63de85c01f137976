// The line mv90ctl adds after the error box of a port that cannot be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ctl/PortOpenCause.h"
#include "tests/doubles/SimulatedLine.h"
#include "tests/doubles/VirtualClock.h"

namespace {

using platform::OpenFailure;

TEST(CtlPortOpenCause, EachCauseSaysWhatToDo) {
  const struct {
    OpenFailure Cause;
    std::vector<std::string> Says;
  } cases[] = {
      {OpenFailure::NoSuchPort, {"no such port", "mv90ctl ports"}},
      {OpenFailure::PermissionDenied, {"permission denied", "'sudo usermod -aG dialout $USER', then log in again"}},
      {OpenFailure::Busy, {"busy: held by another program", "opened exclusively"}},
      {OpenFailure::BusyOrNotPermitted, {"busy or not permitted", "opened exclusively", "may not open"}},
      {OpenFailure::NotSerialPort, {"not a serial port"}},
      {OpenFailure::Other, {"cannot be opened: Input/output error"}},
  };
  for (const auto& c : cases) {
    const std::string line = app::OpenFailureLine("ttyUSB0", {c.Cause, "Input/output error"});
    EXPECT_EQ(line.rfind("mv90ctl: ttyUSB0: ", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    for (const std::string& part : c.Says) EXPECT_NE(line.find(part), std::string::npos) << line;
  }
  EXPECT_EQ(app::OpenFailureLine("a\nb", {OpenFailure::NoSuchPort, ""}).find('\n'), std::string::npos);
}

TEST(CtlPortOpenCause, LineOfAFailureIsTakenOnceAndAnOpenForgetsIt) {
  platform::VirtualClock clock;
  platform::SimulatedLine line{clock};
  platform::SimulatedPortOpener lines;
  lines.Add("COM2", line);
  app::CauseKeepingOpener opener(lines);

  EXPECT_EQ(opener.TakeCauseLine(), std::nullopt);
  EXPECT_EQ(opener.Open("COM9"), nullptr);
  EXPECT_EQ(opener.LastError().Cause, OpenFailure::NoSuchPort);
  const auto missing = opener.TakeCauseLine();
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->find("COM9: no such port"), std::string::npos) << *missing;
  EXPECT_EQ(opener.TakeCauseLine(), std::nullopt) << "a later error box is not this failure's";

  auto port = opener.Open("COM2");
  ASSERT_NE(port, nullptr);
  // COM2 is busy because the port opened above is still held.
  EXPECT_EQ(opener.Open("COM2"), nullptr);
  const auto busy = opener.TakeCauseLine();
  ASSERT_TRUE(busy);
  EXPECT_NE(busy->find("COM2: busy"), std::string::npos) << *busy;

  // Released first, or the next open would fail as busy instead of with the general cause.
  port.reset();
  line.FailOpen = true;
  EXPECT_EQ(opener.Open("COM2"), nullptr);
  EXPECT_NE(opener.TakeCauseLine().value_or("").find("COM2: cannot be opened: "), std::string::npos);

  line.FailOpen = false;
  EXPECT_EQ(opener.Open("COM9"), nullptr);
  // This success must discard the COM9 failure, which nobody has taken yet.
  EXPECT_NE(opener.Open("COM2"), nullptr);
  EXPECT_EQ(opener.TakeCauseLine(), std::nullopt) << "the open that followed the failure succeeded";
}

}  // namespace
