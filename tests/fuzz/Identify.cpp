/*
 * Runs IdentifyDevice while replies of the input remain and checks its outcome against the bytes
 * that RecordingOpener saw arrive. One World serves the whole input, so RxBuffer, DeviceType and
 * DeviceVersion carry over from turn to turn, starting from a planted good reply. The order within
 * a turn matters: note the identification held so far, open the port, identify, check, and only
 * then stop the exchange.
 */
#include "Identify.h"

#include <array>

#include "ReplyChecks.h"
#include "World.h"
#include "modbus/ModbusCrc.h"
#include "shell/IdentifyDevice.h"
#include "shell/ModelTable.h"
#include "sim/Ft12Frames.h"

namespace fuzz {

namespace {

constexpr uint8_t EarlierType = 'K';
constexpr uint8_t EarlierVersion = 1;

// A good identification of an MV94 from an earlier exchange, left in RxBuffer: taking any
// of its bytes accepts a device the reply did not bring.
void LeaveEarlierReply(serial::MainState& state, bool modbus, uint8_t address) {
  // The two zeros that end the Modbus frame are room for the CRC; the size passed to
  // ModbusAppendCrc includes them.
  Bytes frame = modbus ? Bytes{address, 0x04, 0x02, EarlierType, EarlierVersion, 0, 0}
                       : sim::Ft12VariableFrame(0x08, address,
                                                {0xA0, 0x01, 0x2B, address, 0x7A, 0x00, EarlierVersion, EarlierType});
  if (modbus) modbus::ModbusAppendCrc(frame.data(), int(frame.size()));
  std::copy(frame.begin(), frame.end(), state.RxBuffer.begin());
  state.DeviceType = EarlierType;
  state.DeviceVersion = EarlierVersion;
}

// The identification word as it travels: Modbus type then version, FT1.2 version then type.
std::array<uint8_t, 2> IdentificationBytes(const serial::MainState& state, bool modbus) {
  if (modbus) return {state.DeviceType, state.DeviceVersion};
  return {state.DeviceVersion, state.DeviceType};
}

void CheckOne(World& w, bool accepted, std::array<uint8_t, 2> before) {
  const serial::MainState& state = w.state;
  const Bytes& reply = w.opener.Reply();
  const auto fresh = Usable(reply, w.Modbus);
  const auto id = IdentificationBytes(state, w.Modbus);
  // Unchanged values prove nothing here, as the old ones may simply still stand. A change must
  // come from the reply: Modbus going from 'K', 1 to 'A', 2 needs the bytes 41 02 side by side in
  // its usable part.
  if (id != before) Require(Contains(fresh, id), "type and version taken from bytes the reply did not bring", reply);
  // Acceptance needs the bytes even when type and version equal the earlier ones, a case the test
  // above lets pass.
  if (accepted) {
    Require(Contains(fresh, id), "device accepted without a reply that brought it", reply);
    Require(shell::IsKnownType(state.DeviceType), "device of an unknown type accepted", reply);
  }
  Require(accepted == state.DeviceFound, "DeviceFound differs from the result of IdentifyDevice", reply);
  Require(accepted == state.PortOpen, "the port is not open after acceptance, or open after none", reply);
}

}  // namespace

void FuzzIdentify(const uint8_t* data, size_t size, bool modbus) {
  FuzzInput in(data, size);
  const uint8_t address = in.Byte();
  World w(in.Replies(), modbus);
  w.form.SpinEditAdr.SetValue(address);
  LeaveEarlierReply(w.state, modbus, address);
  while (w.peer.Remaining() > 0) {
    const auto before = IdentificationBytes(w.state, modbus);
    w.Link().OpenPort();
    const bool accepted = shell::IdentifyDevice(w.Link(), w.form.SpeedButtonStart, nullptr);
    CheckOne(w, accepted, before);
    w.Link().StopExchange();
  }
}

}  // namespace fuzz
