// The marks of a POSIX terminal set to INPCK | PARMRK, undone.
#include <gtest/gtest.h>

#include <vector>

#include "platform/posix/ParityMarks.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PlatformPosixParityMarks, UndoesTheMarksAndSaysWhenAByteCameBad) {
  const struct {
    Bytes Raw;
    Bytes Received;
    bool Error;
  } cases[] = {
      {{0x68, 0x43, 0x16}, {0x68, 0x43, 0x16}, false},
      {{0xFF, 0xFF}, {0xFF}, false},                               // a genuine 0xFF, doubled
      {{0x68, 0xFF, 0x00, 0x03, 0x16}, {0x68, 0x03, 0x16}, true},  // 0x03 with bad parity
      {{0xFF, 0x00, 0xFF}, {0xFF}, true},                          // 0xFF with bad parity
      {{0xFF, 0x00, 0x00}, {0x00}, true},                          // a break
      {{0x00, 0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0xFF, 0xFF}, false},
  };
  for (const auto& c : cases) {
    platform::ParityMarks marks;
    Bytes data = c.Raw;
    data.resize(size_t(marks.Undo(data.data(), int(data.size()))));
    EXPECT_EQ(data, c.Received);
    EXPECT_EQ(marks.TakeError(), c.Error);
    EXPECT_FALSE(marks.TakeError()) << "taken once";
  }
}

TEST(PlatformPosixParityMarks, MarkCutByTheEndOfAReadIsFinishedByTheNext) {
  platform::ParityMarks marks;
  Bytes first{0x10, 0xFF};
  EXPECT_EQ(marks.Undo(first.data(), 2), 1);
  Bytes second{0x00, 0x49, 0xFF};
  EXPECT_EQ(marks.Undo(second.data(), 3), 1);
  EXPECT_EQ(second[0], 0x49);
  EXPECT_TRUE(marks.TakeError());
  Bytes third{0xFF, 0x16};
  EXPECT_EQ(marks.Undo(third.data(), 2), 2);
  EXPECT_EQ(third, (Bytes{0xFF, 0x16}));
  EXPECT_FALSE(marks.TakeError());
}

}  // namespace
