#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "link/PcapFile.h"
#include "support/LinkFixture.h"
#include "tests/doubles/VirtualClock.h"

namespace {

using serial::FrameDirection;
using serial::PcapFile;
using testing_support::Bytes;
using testing_support::LinkFixture;

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PcapFormat, GlobalHeaderIsLittleEndianVersion24OfLinkTypeRtacSerial) {
  const auto h = serial::PcapGlobalHeader();
  EXPECT_EQ(Bytes(h.begin(), h.end()), (Bytes{0xD4, 0xC3, 0xB2, 0xA1, 0x02, 0x00, 0x04, 0x00,  //
                                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
                                              0xFF, 0xFF, 0x00, 0x00, 0xFA, 0x00, 0x00, 0x00}));
}

// The record header little-endian; the RTAC serial header the same time big-endian, then
// the event that tells the direction.
TEST(PcapFormat, RecordCarriesTimeLengthsDirectionAndTheFrame) {
  struct Case {
    FrameDirection Direction;
    uint8_t Event;
  };
  const Bytes frame{0xE5};
  for (const Case c : {Case{FrameDirection::Sent, 0x01}, Case{FrameDirection::Received, 0x02}}) {
    // The factor is 64-bit because the product does not fit in 32 bits. The seconds are 0x595B69F7
    // and the 45000 us are 0xAFC8, seen below in both byte orders. The length 0x0D is 12 bytes of
    // serial header plus the 1 byte of the frame.
    const int64_t utcUs = 1499163127 * int64_t{1000000} + 45000;  // 2017-07-04 10:12:07.045 UTC
    EXPECT_EQ(serial::PcapRecord(c.Direction, utcUs, frame),
              (Bytes{0xF7, 0x69, 0x5B, 0x59, 0xC8, 0xAF, 0x00, 0x00, 0x0D, 0x00,    0x00, 0x00, 0x0D, 0x00, 0x00,
                     0x00, 0x59, 0x5B, 0x69, 0xF7, 0x00, 0x00, 0xAF, 0xC8, c.Event, 0x00, 0x00, 0x00, 0xE5}));
  }
}

class PcapCapture : public LinkFixture {
 protected:
  // The file is created before the trace gets the capture, so the first frame traced already has
  // somewhere to go.
  PcapCapture() {
    link.OpenPort();
    capture.Create(path);
    trace.SetCapture(&capture);
  }
  // The records after the global header: their event bytes and frames.
  std::vector<std::pair<uint8_t, Bytes>> Records() {
    const Bytes file = ReadFile(path);
    std::vector<std::pair<uint8_t, Bytes>> records;
    // Stops when no whole record header is left, so a file with only the global header gives no
    // records.
    for (size_t at = serial::PcapGlobalHeaderLength; at + serial::PcapRecordHeaderLength <= file.size();) {
      // The length is little-endian at offset 8 of the record header; its two low bytes are enough
      // for the short frames used here.
      const size_t length = file[at + 8] | file[at + 9] << 8;
      const auto payload = file.begin() + std::ptrdiff_t(at + serial::PcapRecordHeaderLength);
      // The event byte follows 8 bytes of time in the serial header. The frame starts after that
      // header, and the recorded length counts both.
      records.push_back({payload[8], Bytes(payload + serial::RtacHeaderLength, payload + std::ptrdiff_t(length))});
      at += serial::PcapRecordHeaderLength + length;
    }
    return records;
  }

  std::string path = (dir_ / "line.pcap").string();
  PcapFile capture{clock};
};

TEST_F(PcapCapture, EveryFrameTracedIsRecordedAsItGoesWithItsDirection) {
  const Bytes request{0x10, 0x49, 0x01, 0x4A, 0x16};
  const Bytes reply{0x10, 0x0B, 0x01, 0x0C, 0x16};
  peer.Answer(request, {{500, reply}});
  Exchange(request);
  const std::vector<std::pair<uint8_t, Bytes>> expected{{0x01, request}, {0x02, reply}};
  EXPECT_EQ(Records(), expected) << "written out at once, before the capture is closed";
  const Bytes file = ReadFile(path);
  // Bytes 24 to 31 are the time of the first record, straight after the 24-byte global header.
  EXPECT_EQ(Bytes(file.begin() + 24, file.begin() + 32), (Bytes{0xF7, 0x69, 0x5B, 0x59, 0xC8, 0xAF, 0x00, 0x00}))
      << "the sent frame at the clock's time right after the write";
}

TEST_F(PcapCapture, NoReplyAndAClosedPortRecordNothing) {
  const Bytes request{0x10, 0x40, 0x01, 0x41, 0x16};
  Exchange(request);  // nothing answers: a trace line with no bytes
  link.ClosePort();
  Exchange(request);
  const std::string text = TraceText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << "the sent frame and two empty received lines\n" << text;
  EXPECT_EQ(Records(), (std::vector<std::pair<uint8_t, Bytes>>{{0x01, request}}));
}

TEST(PcapFileErrors, AFileThatCannotBeCreatedIsAnIoError) {
  platform::VirtualClock clock;
  PcapFile capture(clock);
  EXPECT_THROW(capture.Create("/nonexistent-directory/line.pcap"), std::runtime_error);
}

}  // namespace
