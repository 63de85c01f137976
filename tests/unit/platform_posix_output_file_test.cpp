// What a path names that is no regular file, on POSIX: refused without waiting (a FIFO nobody
// reads would hold open() for ever), and without touching it (a FIFO someone reads, a device),
// also behind a symbolic link; a link to a regular file is followed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/OutputFile.h"
#include "support/LinkFixture.h"

namespace {

using platform::OutputMode;

TEST(PosixOutputFile, WhatIsNoRegularFileIsRefusedAtOnceWithWhatItIs) {
  testing_support::TestDirectory dir;
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink(fifo, dir / "to-fifo");
  const struct {
    std::string Path;
    const char* Error;
  } cases[] = {
      {fifo, "a FIFO, not a regular file"},
      {(dir / "to-fifo").string(), "a FIFO, not a regular file"},
      {"/dev/null", "a device, not a regular file"},
      {(dir / "").string(), "a folder, not a regular file"},
  };
  for (const auto& c : cases) {
    for (const OutputMode mode : {OutputMode::Replace, OutputMode::Append}) {
      const platform::OutputFile out = platform::OpenOutputFile(c.Path, mode);
      EXPECT_EQ(out.File, nullptr) << c.Path;
      EXPECT_EQ(out.Error, c.Error) << c.Path;
    }
  }

  // Someone reads the FIFO: it is refused all the same, and nothing reaches the reader.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(platform::OpenOutputFile(fifo, OutputMode::Append).File, nullptr);
  char byte;
  EXPECT_EQ(read(reader, &byte, 1), 0) << "no writer ever came";
  close(reader);
}

TEST(PosixOutputFile, SymbolicLinkToARegularFileIsFollowed) {
  testing_support::TestDirectory dir;
  std::filesystem::create_symlink(dir / "log.csv", dir / "today.csv");
  platform::OutputFile out = platform::OpenOutputFile((dir / "today.csv").string(), OutputMode::Append);
  ASSERT_NE(out.File, nullptr) << out.Error;
  std::fputs("row\n", out.File);
  EXPECT_TRUE(platform::CloseOutputFile(out));
  EXPECT_EQ(std::filesystem::file_size(dir / "log.csv"), 4u);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "today.csv"));
}

}  // namespace
