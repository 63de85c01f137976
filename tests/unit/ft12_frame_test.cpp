/*
 * Feeds hand-made FT1.2 frames to Ft12CompleteFrame and compares the result byte for byte. Most
 * tests go through Complete, which loads a fresh MainState, has the frame finished there and
 * returns the bytes to send. The frame count state passes in and out of it by reference, so one
 * test can chain several frames and watch the count bit alternate. The length test fills its state
 * itself, because it has to inspect the buffer after an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct FrameCase {
  const char* Name;
  Bytes Built;  // as the caller writes it, checksum and end byte left out
  // Bit 0x20 flips before the state is merged into the control byte: 0x10 before becomes 0x30
  // after, and 0x4A goes out as 0x7A. A state of 0 stays 0 and leaves the control byte as built.
  uint8_t FcbBefore;
  Bytes Sent;
  uint8_t FcbAfter;
};

Bytes Complete(const Bytes& built, int length, uint8_t& fcbState) {
  serial::MainState state;
  std::copy(built.begin(), built.end(), state.TxBuffer.begin());
  // This is the length of the finished frame, so it already counts the checksum and end byte that
  // built may leave out.
  state.TxLength = uint16_t(length);
  state.FcbState = fcbState;
  ft12::Ft12CompleteFrame(state);
  fcbState = state.FcbState;
  return Bytes(state.TxBuffer.begin(), state.TxBuffer.begin() + length);
}

TEST(Ft12Frame, CompletesEveryFrameByteForByte) {
  const FrameCase cases[] = {
      {"ResetLink", {0x10, 0x40, 0x01}, 0, {0x10, 0x40, 0x01, 0x41, 0x16}, 0},
      {"LinkStatusRequest", {0x10, 0x49, 0x01}, 0, {0x10, 0x49, 0x01, 0x4A, 0x16}, 0},
      {"Class1Request FCB 1", {0x10, 0x4A, 0x01}, 0x10, {0x10, 0x7A, 0x01, 0x7B, 0x16}, 0x30},
      {"Class2Request FCB 0", {0x10, 0x4B, 0x01}, 0x30, {0x10, 0x5B, 0x01, 0x5C, 0x16}, 0x10},
      {"Class2Request FCB 1 to 255 wraps", {0x10, 0x4B, 0xFF}, 0x10, {0x10, 0x7B, 0xFF, 0x7A, 0x16}, 0x30},
      {"ParameterRead 122",
       {0x68, 0x08, 0x08, 0x68, 0x43, 0x01, 0xA0, 0x01, 0x2B, 0x01, 0x7A, 0x00},
       0,
       {0x68, 0x08, 0x08, 0x68, 0x43, 0x01, 0xA0, 0x01, 0x2B, 0x01, 0x7A, 0x00, 0x8B, 0x16},
       0},
      {"Interrogation",
       {0x68, 0x09, 0x09, 0x68, 0x43, 0x01, 0x64, 0x01, 0x06, 0x01, 0x00, 0x00, 0x14},
       0,
       {0x68, 0x09, 0x09, 0x68, 0x43, 0x01, 0x64, 0x01, 0x06, 0x01, 0x00, 0x00, 0x14, 0xC4, 0x16},
       0},
      // FCB and FCV enter C before the checksum: 0x73 + 0x01 + ... = 0xBB.
      {"ParameterRead 122 with FCB 1",
       {0x68, 0x08, 0x08, 0x68, 0x43, 0x01, 0xA0, 0x01, 0x2B, 0x01, 0x7A, 0x00},
       0x10,
       {0x68, 0x08, 0x08, 0x68, 0x73, 0x01, 0xA0, 0x01, 0x2B, 0x01, 0x7A, 0x00, 0xBB, 0x16},
       0x30},
  };
  for (const FrameCase& c : cases) {
    uint8_t fcb = c.FcbBefore;
    EXPECT_EQ(Complete(c.Built, int(c.Sent.size()), fcb), c.Sent) << c.Name;
    EXPECT_EQ(fcb, c.FcbAfter) << c.Name;
  }
}

TEST(Ft12Frame, ChecksumAndEndByteStoredByTheCallerAreReplaced) {
  uint8_t fcb = 0;
  const Bytes withOwn = {0x68, 0x08, 0x08, 0x68, 0x43, 0x05, 0xA0, 0x01, 0x2B, 0x05, 0x7A, 0x00, 0x93, 0x16};
  EXPECT_EQ(Complete(withOwn, 14, fcb), withOwn);
  // The sum 0x4B + 0x01 = 0x4C replaces the first 0xEE, so the old trailing bytes do not enter it.
  const Bytes wrongOwn = {0x10, 0x4B, 0x01, 0xEE, 0xEE};
  EXPECT_EQ(Complete(wrongOwn, 5, fcb), (Bytes{0x10, 0x4B, 0x01, 0x4C, 0x16}));
}

TEST(Ft12Frame, FrameCountBitAlternatesAcrossFixedAndVariableFrames) {
  uint8_t fcb = ft12::ControlFcv;
  std::vector<uint8_t> controls;
  for (int i = 0; i < 4; ++i) {
    const bool fixed = i % 2 == 0;
    // Six bytes are enough for the variable frame, since the test looks no further than its
    // control byte at offset 4.
    const Bytes built = fixed ? Bytes{0x10, 0x4B, 0x01} : Bytes{0x68, 0x08, 0x08, 0x68, 0x43, 0x01};
    const Bytes sent = Complete(built, fixed ? 5 : 14, fcb);
    controls.push_back(sent[fixed ? 1 : 4]);
  }
  EXPECT_EQ(controls, (std::vector<uint8_t>{0x7B, 0x53, 0x7B, 0x53}));
}

TEST(Ft12Frame, ChecksumCoversOnlyControlToLastUserByte) {
  // Start and length bytes are outside the sum: changing them changes nothing of it.
  uint8_t fcb = 0;
  const Bytes a = Complete({0x68, 0x08, 0x08, 0x68, 0x43, 0x03, 0x66, 0x01, 0x05, 0x03, 0x10, 0x00}, 14, fcb);
  const Bytes b = Complete({0x99, 0x77, 0x55, 0x11, 0x43, 0x03, 0x66, 0x01, 0x05, 0x03, 0x10, 0x00}, 14, fcb);
  // 0x43 + 0x03 + 0x66 + 0x01 + 0x05 + 0x03 + 0x10 + 0x00 = 0xC5 in both frames.
  EXPECT_EQ(a[12], 0xC5);
  EXPECT_EQ(b[12], 0xC5);
}

TEST(Ft12Frame, ALengthOutsideTxBufferOrShorterThanAFixedFrameIsRefusedUntouched) {
  // A length of 4 is one byte short of the five-byte fixed frame.
  for (const int length : {0, 1, 4, 257, 65535}) {
    serial::MainState state;
    state.TxBuffer.fill(0xAA);
    state.TxBuffer[0] = ft12::FixedStart;
    state.TxLength = uint16_t(length);
    state.FcbState = ft12::ControlFcv;
    const auto built = state.TxBuffer;
    EXPECT_THROW(ft12::Ft12CompleteFrame(state), std::length_error) << length;
    EXPECT_EQ(state.TxBuffer, built) << length;
    // If the bit flipped for a frame that is refused, the next frame sent would carry the wrong
    // count bit.
    EXPECT_EQ(state.FcbState, ft12::ControlFcv) << length;
  }
}

}  // namespace
