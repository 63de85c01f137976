#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/LinkFixture.h"
#include "support/SmallTmpfs.h"
#include "tests/doubles/VirtualClock.h"

namespace {

using testing_support::LinkFixture;

class Trace : public LinkFixture {
 protected:
  void FillTraceTo(size_t bytes) {
    // The temporary stream is destroyed at the end of this statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(TracePath(), std::ios::binary | std::ios::trunc) << std::string(bytes, 'x');
  }
  uint8_t frame_[3]{0x01, 0xAB, 0x0F};
};

TEST_F(Trace, LineFormatIsUnpaddedTimeMarkerAndUpperCaseHex) {
  // The product is about 3.2 thousand million, too large for a 32-bit int.
  clock.AdvanceUs(int64_t{3175962} * 1000);  // 10:12:07.045 -> 11:05:03.007
  trace.SentLine(frame_, 3);
  trace.ReceivedLine(frame_, 0);
  const auto t = clock.Local();
  ASSERT_EQ(t.Minute, 5);
  ASSERT_EQ(t.Second, 3);
  ASSERT_EQ(t.Millisecond, 7);
  EXPECT_EQ(TraceText(), "5:3:7--> 01 AB 0F \r\n5:3:7<-- \r\n");
}

TEST_F(Trace, OnlyAFullBufferReachesTheDisk) {
  // At 12:7:45 a line is 7 + 4 + 9 + 2 = 22 bytes. Five make 110 and stay in the buffer; the sixth
  // makes 132, of which 128 are written and 4 wait.
  for (int i = 0; i < 5; ++i) trace.SentLine(frame_, 3);  // 5 lines of 22 bytes
  EXPECT_EQ(std::filesystem::file_size(TracePath()), 0u);
  trace.SentLine(frame_, 3);
  EXPECT_EQ(std::filesystem::file_size(TracePath()), 128u);
}

TEST_F(Trace, SizeCheckEmptiesTheFileOnlyPastFiveThousandBlocks) {
  // Whole blocks of 128 bytes are counted: 640127 bytes hold 5000 of them, which is still allowed,
  // and one byte more makes 5001.
  FillTraceTo(640127);
  trace.SizeCheck();
  EXPECT_EQ(std::filesystem::file_size(TracePath()), 640127u);
  FillTraceTo(640128);
  trace.SizeCheck();
  EXPECT_EQ(std::filesystem::file_size(TracePath()), 0u);
}

// Each emptying keeps the full trace beside it, in place of the copy kept before.
TEST_F(Trace, EmptyingKeepsTheFullTraceAsTheFirstCopy) {
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // The second round uses another letter, so a copy left over from the first would be noticed.
  for (char fill : {'x', 'y'}) {
    std::ofstream(TracePath(), std::ios::binary | std::ios::trunc) << std::string(640128, fill);
    const std::string full = read(TracePath());
    trace.SizeCheck();
    EXPECT_EQ(read(dir_ / "io_debug.1.txt"), full);
    EXPECT_EQ(std::filesystem::file_size(TracePath()), 0u);
  }
}

// A trace of another name (mv90ctl --trace FILE) keeps its copy as FILE.1, before a .txt.
TEST_F(Trace, ATraceOfAnotherNameKeepsItsCopyBesideIt) {
  const struct {
    const char* Name;
    const char* Kept;
  } cases[] = {{"own.txt", "own.1.txt"}, {"own.log", "own.log.1"}, {"own", "own.1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    serial::TraceFile own(clock);
    own.Create((dir_ / c.Name).string());
    std::ofstream(dir_ / c.Name, std::ios::binary | std::ios::trunc) << std::string(640128, 'z');
    own.SizeCheck();
    EXPECT_EQ(std::filesystem::file_size(dir_ / c.Kept), 640128u);
    EXPECT_EQ(std::filesystem::file_size(dir_ / c.Name), 0u);
  }
}

TEST_F(Trace, WrittenOutWhenTheProgramEnds) {
  {
    // Its 22 bytes do not fill the buffer, so they reach the file only when the inner block ends
    // and destroys the trace.
    serial::TraceFile last(clock);
    last.Create((dir_ / "last.txt").string());
    last.SentLine(frame_, 3);
  }
  EXPECT_EQ(std::filesystem::file_size(dir_ / "last.txt"), 22u);
}

TEST_F(Trace, FileThatCannotBeCreatedRaisesAnIoError) {
  serial::TraceFile other(clock);
  EXPECT_THROW(other.Create((dir_ / "missing" / "io_debug.txt").string()), std::runtime_error);
  EXPECT_FALSE(other.IsOpen());
}

}  // namespace

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The first lines of text are each the trace line of the frame 01 AB 0F sent at 9:05:45.
bool LinesIntact(const std::string& text, size_t lines) {
  size_t at = 0;
  for (size_t n = 0; n < lines; ++n) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos || text.compare(at, end - at, "9:5:45--> 01 AB 0F ") != 0) return false;
    at = end + 2;
  }
  return true;
}

TEST(TraceFileErrors, AFullDiskRaisesAnIoErrorAndTheTraceGoesOnWhenSpaceReturns) {
  testing_support::SmallTmpfs disk("full-disk", 64);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here (it needs root)";
  platform::VirtualClock clock({2017, 7, 4, 9, 9, 5, 45});
  serial::TraceFile trace(clock);
  const std::string path = (disk.Path() / "io_debug.txt").string();
  trace.Create(path);
  const uint8_t frame[3]{0x01, 0xAB, 0x0F};
  for (int i = 0; i < 12; ++i) trace.SentLine(frame, 3);  // 2 buffers of 128 bytes written out
  disk.Fill();
  try {
    // The file's last page of the file system still takes lines; those beyond it do not.
    for (int i = 0; i < 1000; ++i) trace.SentLine(frame, 3);
    FAIL() << "no error on a full disk";
  } catch (const std::runtime_error& e) {
    // Searching backwards from position 0 can match only at the start, so the system's own reason
    // after the colon may vary.
    EXPECT_EQ(std::string(e.what()).rfind("I/O error: cannot write \"" + path + "\": ", 0), 0u) << e.what();
  }
  disk.Free();
  for (int i = 0; i < 30; ++i) trace.SentLine(frame, 3);
  // 30 lines of 21 bytes do not end on a buffer boundary, so the rest has to be pushed out before
  // the file is read.
  trace.Flush();
  const std::string text = FileText(path);
  EXPECT_TRUE(LinesIntact(text, 11)) << "the lines written out before the disk filled";
  EXPECT_GE(text.size(), 256u + 30 * 21);
}

TEST(TraceFileErrors, ASecondTraceInTheSameDirectoryFindsTheFileHeldAndLeavesIt) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mv90-trace-held";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "io_debug.txt").string();
  platform::VirtualClock clock({2017, 7, 4, 9, 9, 5, 45});
  const uint8_t frame[3]{0x01, 0xAB, 0x0F};
  {
    serial::TraceFile first(clock);
    first.Create(path);
    for (int i = 0; i < 7; ++i) first.SentLine(frame, 3);
    serial::TraceFile second(clock);
    EXPECT_THROW(
        try { second.Create(path); } catch (const serial::TraceCreateError& e) {
          EXPECT_EQ(std::string(e.what()),
                    "I/O error: cannot create \"" + path + "\": held by another program writing its trace here");
          EXPECT_EQ(e.Refusal, platform::FileRefusal::HeldByAnother);
          throw;
        },
        serial::TraceCreateError);
    for (int i = 0; i < 7; ++i) first.SentLine(frame, 3);
  }
  const std::string text = FileText(path);
  EXPECT_EQ(text.size(), 14 * 21u);
  EXPECT_TRUE(LinesIntact(text, 14));
  {
    serial::TraceFile next(clock);
    EXPECT_NO_THROW(next.Create(path)) << "the lock ends with the program that held it";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
