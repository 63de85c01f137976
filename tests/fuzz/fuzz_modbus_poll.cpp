// One pass of the Modbus poll cycle with fuzzed replies, into a panel that checks every
// value against the reply of its exchange.
//   input := type:u8 version:u8 address:u8 reply*
#include "FuzzTarget.h"
#include "ReplyChecks.h"
#include "World.h"
#include "modbus/ModbusCrc.h"
#include "modbus/ModbusPoll.h"
#include "modbus/ModbusRegisters.h"

namespace {

using fuzz::Bytes;

// A reply to a read of count registers from start: every float (from an even register) a
// value of its own, and the status register 000A.
Bytes Registers(uint8_t address, uint16_t start, uint16_t count) {
  Bytes frame{address, 0x04, uint8_t(2 * count)};
  frame.resize(3 + 2 * count);
  for (uint16_t r = start % 2; r + 1 < count; r += 2)
    modbus::EncodeFloat(frame.data(), 3 + 2 * r, float(start + r) + 0.25f);
  if (start == modbus::RegisterStatus) {
    frame[3] = 0x00;
    frame[4] = 0x0A;
  }
  return frame;
}

Bytes UserText(uint8_t address) {
  Bytes frame{address, 0x14, 0x22, 0x21, 0x06, 'M', 'V', '9', '4', 0x20, 0x8F, 0xE0, 0xA8, 0xA1, 0xAE, 0xE0};
  frame.resize(5 + 32, ' ');
  return frame;
}

Bytes Pass(uint8_t typeIndex, uint8_t version, uint8_t address, int repeats) {
  fuzz::SeedWriter seed;
  seed.Byte(typeIndex).Byte(version).Byte(address);
  seed.ModbusAnswer(Registers(address, 11, 33)).ModbusAnswer(Registers(address, 100, 4));
  seed.ModbusAnswer(Registers(address, 110, 20)).ModbusAnswer(Registers(address, 11, 1));
  for (int i = 0; i < repeats; ++i) seed.ModbusAnswer(Registers(address, 14, 2));
  seed.ModbusAnswer(UserText(address));
  return seed.Input();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t type = fuzz::DeviceTypeFrom(in.Byte());
  const uint8_t version = in.Byte();
  const uint8_t address = in.Byte();
  fuzz::World w(in.Replies(), true);
  w.form.SpinEditAdr.SetValue(address);
  serial::MainState& state = w.state;
  state.DeviceType = type;
  state.DeviceVersion = version;
  // A good measurements reply of an earlier pass in the buffer: showing any of it is a fault.
  Bytes earlier = Registers(address, 11, 33);
  earlier.resize(earlier.size() + 2);
  modbus::ModbusAppendCrc(earlier.data(), int(earlier.size()));
  std::copy(earlier.begin(), earlier.end(), state.RxBuffer.begin());
  fuzz::CheckingPanel panel(w.opener, true);
  // Cleared inside the first pass: the cycle ends after it.
  w.peer.OnRequest = [&state](bool) { state.ExchangeRunning = false; };
  w.Link().OpenPort();
  state.ExchangeRunning = true;
  modbus::ModbusPollCycle(w.Link(), panel);
  fuzz::Require(!state.PortOpen && !state.DeviceFound, "the poll ended with the exchange still open", w.opener.Reply());
  return 0;
}

std::vector<Bytes> fuzz::Seeds() {
  return {
      Pass(0, 2, 1, 1),  // A
      Pass(2, 1, 7, 1),  // C
      Pass(3, 1, 3, 2),  // K
      Pass(7, 0, 5, 3),  // b
  };
}
