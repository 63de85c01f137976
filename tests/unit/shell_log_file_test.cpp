// The file of the measurement log: a header once, rows appended whole, another instrument's
// log left alone, and a full disk that keeps the rows written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/LogFile.h"
#include "support/ProgramFixture.h"
#include "support/SmallTmpfs.h"

namespace {

using shell::LogError;
using shell::LogFile;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class ShellLogFile : public ::testing::Test {
 protected:
  testing_support::ScratchDirectory scratch;
};

TEST_F(ShellLogFile, ANewOrEmptyFileGetsTheHeaderAndAnotherRunAppendsBelowIt) {
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists);
    std::filesystem::remove("log.csv");
    if (exists) Write("log.csv", "");
    {
      shell::LogFile log("log.csv");
      log.Begin("Time,I_A");
      log.Append("t1,1.5");
      EXPECT_EQ(Read("log.csv"), "Time,I_A\r\nt1,1.5\r\n") << "each row is in the file as soon as it is appended";
    }
    shell::LogFile again("log.csv");
    again.Begin("Time,I_A");
    again.Append("t2,");
    EXPECT_EQ(Read("log.csv"), "Time,I_A\r\nt1,1.5\r\nt2,\r\n");
  }
}

TEST_F(ShellLogFile, AFileOfOtherColumnsIsRefusedAndLeftAsItWas) {
  const struct {
    const char* Content;
  } cases[] = {
      {"Time,U_V\r\nt1,230\r\n"},
      {"Time,I_A,Kt\n"},     // one column more
      {"\r\nTime,I_A\r\n"},  // a first line that is empty is no header
  };
  for (const auto& c : cases) {
    Write("log.csv", c.Content);
    shell::LogFile log("log.csv");
    try {
      log.Begin("Time,I_A");
      ADD_FAILURE() << "accepted " << c.Content;
    } catch (const shell::LogError& e) {
      EXPECT_NE(std::string(e.what()).find("log.csv"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Read("log.csv"), c.Content);
  }
}

TEST_F(ShellLogFile, AFileThatCannotBeOpenedSaysWhy) {
  std::filesystem::create_directory("dir.csv");
  try {
    shell::LogFile log("dir.csv");
    FAIL() << "a directory was opened";
  } catch (const shell::LogError& e) {
    EXPECT_EQ(std::string(e.what()).find("cannot open dir.csv: "), 0u) << e.what();
  }
}

TEST(ShellLogFileFullDisk, AFullDiskEndsTheLogWithTheRowsWrittenWhole) {
  testing_support::SmallTmpfs disk("csvlog", 64);
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  const std::filesystem::path path = disk.Path() / "log.csv";
  shell::LogFile log(path.string());
  log.Begin("Time,I_A");
  log.Append("t1,1.5");
  disk.Fill();
  const std::string longRow = "t2," + std::string(8192, '9');  // more than any space left
  try {
    log.Append(longRow);
    FAIL() << "a row was written to a full disk";
  } catch (const shell::LogError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot write " + path.string() + ": No space left on device"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(Read(path), "Time,I_A\r\nt1,1.5\r\n") << "the part of the row that fitted is cut off again";
  disk.Free();
  log.Append("t3,2");
  EXPECT_EQ(Read(path), "Time,I_A\r\nt1,1.5\r\nt3,2\r\n");
}

}  // namespace
