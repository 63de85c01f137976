#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/LinkFixture.h"

namespace {

using testing_support::LinkFixture;

class Trace : public LinkFixture {
 protected:
  void FillTraceTo(size_t bytes) {
    std::ofstream(TracePath(), std::ios::binary | std::ios::trunc) << std::string(bytes, 'x');
  }
  uint8_t frame_[3]{0x01, 0xAB, 0x0F};
};

TEST_F(Trace, LineFormatIsUnpaddedTimeMarkerAndUpperCaseHex) {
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
  for (int i = 0; i < 5; ++i) trace.SentLine(frame_, 3);  // 5 lines of 22 bytes
  EXPECT_EQ(std::filesystem::file_size(TracePath()), 0u);
  trace.SentLine(frame_, 3);
  EXPECT_EQ(std::filesystem::file_size(TracePath()), 128u);
}

TEST_F(Trace, SizeCheckEmptiesTheFileOnlyPastFiveThousandBlocks) {
  FillTraceTo(640127);
  trace.SizeCheck();
  EXPECT_EQ(std::filesystem::file_size(TracePath()), 640127u);
  FillTraceTo(640128);
  trace.SizeCheck();
  EXPECT_EQ(std::filesystem::file_size(TracePath()), 0u);
}

TEST_F(Trace, WrittenOutWhenTheProgramEnds) {
  {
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

TEST(TraceFileErrors, FullDiskRaisesAnIoErrorWhenTheBufferIsWrittenOut) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  platform::VirtualClock clock;
  serial::TraceFile trace(clock);
  trace.Create("/dev/full");
  const uint8_t bytes[40] = {};
  EXPECT_THROW(trace.SentLine(bytes, 40), std::runtime_error) << "a 128-byte buffer fills within one long line";
}

}  // namespace
