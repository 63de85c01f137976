#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "modbus/ModbusCrc.h"
#include "shell/IdentifyDevice.h"
#include "support/ProgramFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Answers every complete request with the next canned reply (an empty one: silence).
class CannedInstrument final : public sim::LinePeer {
 public:
  explicit CannedInstrument(platform::SimulatedLine& line) : line_(line) { line.Attach(this); }
  std::vector<Bytes> Replies;
  std::vector<Bytes> Requests;

  // Nothing is parsed: a request is complete once requestLength bytes have come in. With the wrong
  // length set, an 8-byte Modbus request would wait for 14 bytes and get no answer.
  void ByteArrived(uint8_t byte, int64_t atUs, const platform::LineSettings&) override {
    heard_.push_back(byte);
    if (heard_.size() != requestLength) return;
    Requests.push_back(heard_);
    heard_.clear();
    // Requests beyond the end of Replies meet silence, and an empty entry still uses up its turn.
    const Bytes reply = next_ < Replies.size() ? Replies[next_] : Bytes{};
    ++next_;
    if (!reply.empty()) line_.Transmit(reply, atUs + 1000);
  }
  void Advance(int64_t) override {}
  size_t requestLength = 14;  // FT1.2 ParameterRead; Modbus: 8

 private:
  platform::SimulatedLine& line_;
  Bytes heard_;
  size_t next_ = 0;
};

// The reply to ParameterRead of object 122: version at byte 12, type code at byte 13.
Bytes Ft12Identification(uint8_t type, uint8_t version, uint8_t address = 1) {
  // The length 0x0A counts the ten bytes from index 4 to 13, the same ones the checksum at index
  // 14 sums modulo 256.
  Bytes r = {0x68, 0x0A, 0x0A, 0x68, 0x08, address, 0xA0, 0x01, 0x2B, address, 0x7A, 0x00, version, type, 0, 0x16};
  uint8_t sum = 0;
  for (size_t i = 4; i < 14; ++i) sum = uint8_t(sum + r[i]);
  r[14] = sum;
  return r;
}

Bytes Cut(Bytes bytes, size_t n) {
  bytes.resize(n);
  return bytes;
}

Bytes ModbusIdentification(uint8_t type, uint8_t version) {
  Bytes r = {0x01, 0x04, 0x02, type, version, 0, 0};
  // The length passed, 7, includes the two CRC bytes that the call fills in.
  modbus::ModbusAppendCrc(r.data(), 7);
  return r;
}

// The main window on COM2, address 1; the search is a script of the test.
class ShellIdentify : public testing_support::ProgramFixture {
 protected:
  ShellIdentify() { form.SpinEditAdr.SetValue(1); }
  bool Identify() {
    form.Link().OpenPort();
    return shell::IdentifyDevice(form.Link(), form.SpeedButtonStart, [this] {
      ++searches;
      if (search) search();
    });
  }
  // Protocol and request length have to change together. Nothing switches them back within a test.
  void UseModbus() {
    form.ComboBoxProtocol.SetItemIndex(1);
    instrument.requestLength = 8;
  }
  bool ShowedNotFound() const {
    const auto& boxes = backend.MessageBoxes();
    return !boxes.empty() && boxes.back().Caption == shell::NotFoundCaption &&
           boxes.back().Text == shell::NotFoundMessage && boxes.back().Icon == ui::MessageIcon::None;
  }

  CannedInstrument instrument{com2};
  int searches = 0;
  std::function<void()> search;
};

TEST_F(ShellIdentify, Ft12ReplyWithKnownTypeIsAccepted) {
  // Starts from a nonzero value so that the zero expected below proves a reset.
  state.FcbState = 0x30;
  instrument.Replies = {Ft12Identification('K', 1)};
  EXPECT_TRUE(Identify());
  ASSERT_EQ(instrument.Requests.size(), 1u);
  // The checksum: 43+01+A0+01+2B+01+7A+00 is 18B in hex, of which 8B is kept.
  EXPECT_EQ(instrument.Requests[0],
            (Bytes{0x68, 0x08, 0x08, 0x68, 0x43, 0x01, 0xA0, 0x01, 0x2B, 0x01, 0x7A, 0x00, 0x8B, 0x16}))
      << "sent without frame count bits";
  EXPECT_EQ(state.FcbState, 0);
  EXPECT_EQ(state.DeviceType, 'K');
  EXPECT_EQ(state.DeviceVersion, 1);
  EXPECT_TRUE(state.DeviceFound);
  EXPECT_TRUE(state.PortOpen);
  EXPECT_EQ(searches, 0);
  EXPECT_TRUE(backend.MessageBoxes().empty());
}

Bytes Changed(Bytes bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

TEST_F(ShellIdentify, RejectedRepliesOpenTheSearchThenTellNotFound) {
  struct Case {
    const char* Name;
    bool Modbus;
    Bytes Reply;
  };
  Bytes badCrc = ModbusIdentification('P', 2);
  badCrc[6] ^= 0x01;
  // The Modbus cases come last because UseModbus is not undone. The FT1.2 checksum for K version 1
  // is 0x9C, so 0x00 is truly wrong; the reply from address 9 carries a correct sum, leaving the
  // address as its only fault.
  const Case cases[] = {
      {"unknown type c", false, Ft12Identification('c', 1)},
      {"no reply", false, {}},
      {"reply cut before the type code", false, Cut(Ft12Identification('K', 1), 13)},
      {"reply cut before its end byte", false, Cut(Ft12Identification('K', 1), 15)},
      {"wrong checksum", false, Changed(Ft12Identification('K', 1), 14, 0x00)},
      {"wrong end byte", false, Changed(Ft12Identification('K', 1), 15, 0x00)},
      {"wrong length field", false, Changed(Ft12Identification('K', 1), 2, 0x0B)},
      {"another common address", false, Ft12Identification('K', 1, 9)},
      {"Modbus reply with a bad CRC", true, badCrc},
      {"Modbus unknown type", true, ModbusIdentification('Z', 1)},
  };
  for (const Case& c : cases) {
    if (c.Modbus) UseModbus();
    // Replies pile up over the loop, so each case must send exactly one request to stay in step
    // with its own reply.
    instrument.Replies.push_back(c.Reply);
    const int searchesBefore = searches;
    EXPECT_FALSE(Identify()) << c.Name;
    EXPECT_EQ(searches, searchesBefore + 1) << c.Name;
    EXPECT_TRUE(ShowedNotFound()) << c.Name;
    EXPECT_FALSE(state.PortOpen) << c.Name;
    EXPECT_FALSE(state.DeviceFound) << c.Name;
    EXPECT_TRUE(form.SpeedButtonStop.Down()) << c.Name;
  }
}

TEST_F(ShellIdentify, StrayByteAfterAnEarlierGoodReplyIsNotAnInstrument) {
  instrument.Replies = {Ft12Identification('A', 2), {0xE5}};
  // This first success leaves a whole valid frame in the receive buffer, which the one-byte reply
  // then barely overwrites.
  ASSERT_TRUE(Identify());
  form.Link().StopExchange();
  EXPECT_FALSE(Identify()) << "RxBuffer still holds the earlier reply, but this one brought one byte";
  EXPECT_EQ(state.RxCount, 1);
  EXPECT_TRUE(ShowedNotFound());
}

TEST_F(ShellIdentify, ModbusReplyWithKnownTypeIsAccepted) {
  UseModbus();
  instrument.Replies = {ModbusIdentification('P', 2)};
  EXPECT_TRUE(Identify());
  EXPECT_EQ(instrument.Requests[0], (Bytes{0x01, 0x04, 0x00, 0x0A, 0x00, 0x01, 0x11, 0xC8}));
  EXPECT_EQ(state.DeviceType, 'P');
  EXPECT_EQ(state.DeviceVersion, 2);
  EXPECT_TRUE(state.DeviceFound);
}

TEST_F(ShellIdentify, DeviceFoundBySearchReopensThePortAndPressesStart) {
  instrument.Replies = {{}};
  search = [this] {
    // The address changes before the device state is set, as a search would leave it: port closed,
    // Stop pressed, instrument known. The checks below therefore show that Identify itself
    // restored the port and Start.
    form.SpinEditAdr.SetValue(5);  // closes the port and presses Stop
    state.DeviceType = 'T';
    state.DeviceFound = true;
  };
  EXPECT_TRUE(Identify());
  EXPECT_TRUE(state.PortOpen);
  EXPECT_TRUE(form.SpeedButtonStart.Down());
  EXPECT_FALSE(form.SpeedButtonStop.Down());
  EXPECT_TRUE(backend.MessageBoxes().empty());
}

}  // namespace
