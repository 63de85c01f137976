// The automatic search with fuzzed replies: IdentifyDevice takes the first reply and opens
// the search, whose accept path takes the others, one an address, until one is accepted
// or they run out (then the search is stopped as the Stop button would).
//   input := protocol:u8 (bit 0: Modbus) address:u8 reply*
#include <array>

#include "FuzzTarget.h"
#include "ReplyChecks.h"
#include "World.h"
#include "dialogs/UnitFindApparat.h"
#include "shell/IdentifyDevice.h"
#include "shell/ModelTable.h"
#include "sim/Ft12Frames.h"

namespace {

using fuzz::Bytes;

// After a search that accepted a device: the reply to the last address tried brought its
// type and version, and that address is now in the address box.
void CheckAccepted(fuzz::World& w) {
  const serial::MainState& state = w.state;
  const Bytes& reply = w.opener.Reply();
  const std::array<uint8_t, 2> id = w.Modbus ? std::array<uint8_t, 2>{state.DeviceType, state.DeviceVersion}
                                             : std::array<uint8_t, 2>{state.DeviceVersion, state.DeviceType};
  fuzz::Require(fuzz::Contains(fuzz::Usable(reply, w.Modbus), id), "search accepted a device the reply did not bring",
                reply);
  fuzz::Require(shell::IsKnownType(state.DeviceType), "search accepted an unknown type", reply);
  fuzz::Require(w.form.SpinEditAdr.Value() == w.LastRequestAddress(), "the address box is not the address found",
                reply);
}

Bytes Ft12Identification(uint8_t address, uint8_t version, uint8_t type) {
  return sim::Ft12VariableFrame(0x08, address, {0xA0, 0x01, 0x2B, address, 0x7A, 0x00, version, type});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const bool modbus = (in.Byte() & 1) != 0;
  const uint8_t address = in.Byte();
  fuzz::World w(in.Replies(), modbus);
  w.form.SpinEditAdr.SetValue(address);
  dialogs::TFormFindApparat* search = nullptr;
  w.peer.OnRequest = [&search](bool answered) {
    if (!answered && search) search->SearchStopRequested = true;
  };
  w.Link().OpenPort();
  const bool accepted = shell::IdentifyDevice(w.Link(), w.form.SpeedButtonStart, [&] {
    dialogs::TFormFindApparat dialog(w.form);
    search = &dialog;
    dialog.ButtonOKClick();
    search = nullptr;
    if (w.state.DeviceFound) CheckAccepted(w);
  });
  fuzz::Require(accepted == w.state.PortOpen, "the port is not open after acceptance, or open after none",
                w.opener.Reply());
  return 0;
}

std::vector<Bytes> fuzz::Seeds() {
  using fuzz::SeedWriter;
  return {
      // Nothing at address 9; an unknown type at 0, silence at 1, an MV93 at 2.
      SeedWriter()
          .Byte(0)
          .Byte(9)
          .Answer({})
          .Answer(Ft12Identification(0, 1, 'c'))
          .Answer({})
          .Answer(Ft12Identification(2, 4, 'C'))
          .Input(),
      // The device at the box's own address answers only during the search.
      SeedWriter().Byte(0).Byte(0).Answer({0xE5}).Answer(Ft12Identification(0, 1, 'P')).Input(),
      // Modbus: a bad CRC at 0, an exception reply at 1, an MV95 at 2.
      SeedWriter()
          .Byte(1)
          .Byte(4)
          .Answer({})
          .Answer({0x00, 0x04, 0x02, 'P', 0x01, 0x00, 0x00})
          .ModbusAnswer({0x01, 0x84, 0x02})
          .ModbusAnswer({0x02, 0x04, 0x02, 'P', 0x01})
          .Input(),
  };
}
