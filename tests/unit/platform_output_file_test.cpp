// Files the user names for the program to write: a regular file or a new one is opened, to be
// emptied or written on at its end; a folder is refused with the reason; "-" is standard output
// only where the caller offers it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/OutputFile.h"
#include "support/LinkFixture.h"

namespace {

using platform::Dash;
using platform::OutputMode;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes text through a file opened so, then closes it; what the file then holds.
std::string WriteThrough(const std::filesystem::path& path, OutputMode mode, const std::string& text) {
  platform::OutputFile out = platform::OpenOutputFile(path.string(), mode);
  EXPECT_NE(out.File, nullptr) << out.Error;
  if (!out.File) return "";
  EXPECT_FALSE(out.Standard);
  std::fputs(text.c_str(), out.File);
  EXPECT_TRUE(platform::CloseOutputFile(out));
  EXPECT_EQ(out.File, nullptr);
  return Read(path);
}

TEST(OutputFile, RegularOrNewFileIsEmptiedOrWrittenOnAtItsEnd) {
  testing_support::TestDirectory dir;
  EXPECT_EQ(WriteThrough(dir / "new.csv", OutputMode::Append, "a\r\n"), "a\r\n");
  EXPECT_EQ(WriteThrough(dir / "new.csv", OutputMode::Append, "b\r\n"), "a\r\nb\r\n");
  EXPECT_EQ(WriteThrough(dir / "new.csv", OutputMode::Replace, "c"), "c");
  EXPECT_EQ(WriteThrough(dir / "made.pcap", OutputMode::Replace, "d"), "d");
}

TEST(OutputFile, FolderIsRefusedWithTheReason) {
  testing_support::TestDirectory dir;
  std::filesystem::create_directories(dir / "folder");
  for (const OutputMode mode : {OutputMode::Replace, OutputMode::Append}) {
    platform::OutputFile out = platform::OpenOutputFile((dir / "folder").string(), mode);
    EXPECT_EQ(out.File, nullptr);
    EXPECT_EQ(out.Error, "a folder, not a regular file");
  }
  const platform::OutputFile missing = platform::OpenOutputFile((dir / "no" / "such.csv").string(), OutputMode::Append);
  EXPECT_EQ(missing.File, nullptr);
  EXPECT_NE(missing.Error, "");
}

TEST(OutputFile, DashIsStandardOutputOnlyWhereOffered) {
  platform::OutputFile out = platform::OpenOutputFile("-", OutputMode::Append, Dash::StandardOutput);
  EXPECT_EQ(out.File, stdout);
  EXPECT_TRUE(out.Standard);
  EXPECT_TRUE(platform::CloseOutputFile(out));
  EXPECT_GE(std::fputs("", stdout), 0) << "standard output stays open";

  testing_support::TestDirectory dir;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir / "");
  platform::OutputFile named = platform::OpenOutputFile("-", OutputMode::Replace);
  EXPECT_FALSE(named.Standard);
  EXPECT_NE(named.File, stdout);
  platform::CloseOutputFile(named);
  EXPECT_TRUE(std::filesystem::is_regular_file("-"));
  std::filesystem::current_path(previous);
}

}  // namespace
