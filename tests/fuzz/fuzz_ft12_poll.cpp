// One pass of the FT1.2 poll cycle with fuzzed replies, into a panel that checks every
// value against the reply of its exchange.
//   input := type:u8 version:u8 address:u8 reply*
#include <initializer_list>

#include "FuzzTarget.h"
#include "ReplyChecks.h"
#include "World.h"
#include "ft12/Ft12Messages.h"
#include "ft12/Ft12Poll.h"
#include "sim/Ft12Frames.h"

namespace {

using fuzz::Bytes;

constexpr uint8_t RespondUserData = 0x08;
constexpr uint8_t Ack = 0xE5;

void Append(Bytes& bytes, std::initializer_list<uint8_t> more) { bytes.insert(bytes.end(), more); }
void AppendSingle(Bytes& bytes, float value) {
  const auto single = ft12::EncodeSingle(value);
  bytes.insert(bytes.end(), single.begin(), single.end());
}

// Class 2 data: measured values with a three-byte time, ten bytes an object.
Bytes Class2Data(uint8_t address, int values) {
  Bytes asdu{14, uint8_t(values), 1, address};
  for (int k = 0; k < values; ++k) {
    Append(asdu, {uint8_t(2 + k), 0x00});
    AppendSingle(asdu, 1.5f + float(k));
    Append(asdu, {0x00, 0x10, 0x27, 0x05});
  }
  return sim::Ft12VariableFrame(RespondUserData, address, asdu);
}

Bytes MeasuredValue(uint8_t address, uint8_t object, float value) {
  Bytes asdu{36, 1, 5, address, object, 0x00};
  AppendSingle(asdu, value);
  Append(asdu, {0x00, 0x10, 0x27, 0x05, 0x09, 0x04, 0x07, 0x11});
  return sim::Ft12VariableFrame(RespondUserData, address, asdu);
}

Bytes Parameter(uint8_t address, uint8_t object, const Bytes& value) {
  Bytes asdu{0xA0, 1, 0x2B, address, object, 0x00};
  asdu.resize(asdu.size() + value.size());
  std::copy(value.begin(), value.end(), asdu.end() - std::ptrdiff_t(value.size()));
  return sim::Ft12VariableFrame(RespondUserData, address, asdu);
}

Bytes SingleBytes(float value) {
  Bytes bytes;
  AppendSingle(bytes, value);
  return bytes;
}

// 32 bytes of OEM text: a zero ends what is shown, the bytes after it still travel.
Bytes UserText() {
  Bytes text{'M', 'V', '9', '1', 0x20, 0xAE, 0xAA, 0x00};
  text.resize(32, 'x');
  return text;
}

Bytes ClockReply(uint8_t address) {
  return sim::Ft12VariableFrame(RespondUserData, address,
                                {103, 1, 7, address, 0x00, 0x00, 0xE2, 0x0B, 0x05, 0x09, 0x04, 0x07, 0x11});
}

// The replies of a whole pass for a device whose step 3 and step 4 read these objects.
Bytes Pass(uint8_t type, uint8_t version, uint8_t address, int class2Values, std::initializer_list<uint8_t> measured,
           std::initializer_list<uint8_t> parameters) {
  fuzz::SeedWriter seed;
  seed.Byte(type == 'a' ? 6 : type == 'A' ? 0 : 3).Byte(version).Byte(address);
  seed.Answer({Ack}).Answer(sim::Ft12FixedFrame(0x0B, address)).Answer({Ack});
  seed.Answer({Ack}).Answer(Class2Data(address, class2Values)).Answer(Class2Data(address, class2Values)).Answer({Ack});
  seed.Answer({Ack}).Answer({Ack}).Answer(Class2Data(address, class2Values)).Answer({Ack});
  for (uint8_t object : measured) seed.Answer(MeasuredValue(address, object, 10.0f + object));
  for (uint8_t object : parameters) {
    if (object == 121)
      seed.Answer(Parameter(address, object, {0x0A, 0x00}));
    else if (object == 201)
      seed.Answer(Parameter(address, object, UserText()));
    else
      seed.Answer(Parameter(address, object, SingleBytes(100.0f + object)));
  }
  seed.Answer({Ack}).Answer(ClockReply(address));
  return seed.Input();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t type = fuzz::DeviceTypeFrom(in.Byte());
  const uint8_t version = in.Byte();
  const uint8_t address = in.Byte();
  fuzz::World w(in.Replies(), false);
  w.form.SpinEditAdr.SetValue(address);
  serial::MainState& state = w.state;
  state.DeviceType = type;
  state.DeviceVersion = version;
  // A data frame of an earlier exchange in the buffer: showing any of it is a fault.
  const Bytes earlier = Class2Data(address, 15);
  std::copy(earlier.begin(), earlier.end(), state.RxBuffer.begin());
  fuzz::CheckingPanel panel(w.opener, false);
  // The pass ends when the replies run out (step 1 may ask for data without end) or once
  // it has come round to the link start again.
  w.peer.OnRequest = [&state](bool answered) {
    if (!answered || state.PollPasses > 0) state.ExchangeRunning = false;
  };
  w.Link().OpenPort();
  state.ExchangeRunning = true;
  ft12::Ft12PollCycle(w.Link(), panel);
  fuzz::Require(!state.PortOpen && !state.DeviceFound, "the poll ended with the exchange still open", w.opener.Reply());
  return 0;
}

std::vector<Bytes> fuzz::Seeds() {
  return {
      Pass('A', 1, 1, 1, {2}, {2, 53, 54, 71, 121, 201}),
      Pass('a', 2, 4, 3, {2, 3, 4, 4}, {2, 3, 4, 53, 54, 71, 121, 201}),
      Pass('K', 1, 3, 15, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
           {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 57, 58, 59, 60, 71, 72, 121, 201}),
      Pass('K', 0, 3, 14, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
           {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 57, 58, 59, 60, 71, 72, 121, 201}),
  };
}
