// The snapshot dialog's read with a fuzzed reply: every box the read fills, and the number
// it sets, must come from the bytes of that reply.
//   input := protocol:u8 (bit 0: Modbus) type:u8 version:u8 address:u8 reply*
// Only the first reply is taken; the dialog reads once.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ReplyChecks.h"
#include "World.h"
#include "dialogs/UnitCuts.h"
#include "ft12/Ft12Messages.h"
#include "modbus/ModbusCrc.h"
#include "modbus/ModbusRegisters.h"
#include "platform/DecimalSeparator.h"
#include "shell/MeasurementPanel.h"
#include "sim/Ft12Frames.h"

namespace {

using fuzz::Bytes;
using serial::Quantity;

constexpr uint16_t NumberBefore = 54321;
constexpr int QuantityCount = int(Quantity::Kn) + 1;

// The label each quantity's text begins with ("Ia = ").
const std::vector<std::string>& Labels() {
  static const std::vector<std::string> labels = [] {
    std::vector<std::string> all;
    for (int q = 0; q < QuantityCount; ++q) {
      const std::string text = shell::QuantityText(Quantity(q), 0.0f, ',');
      all.push_back(text.substr(0, text.find("= ") + 2));
    }
    return all;
  }();
  return labels;
}

// A box's text is some quantity's text of a single that stands in the reply.
bool Explained(const std::string& text, std::span<const uint8_t> fresh) {
  const char separator = platform::DecimalSeparator();
  for (int q = 0; q < QuantityCount; ++q) {
    const auto quantity = Quantity(q);
    if (!text.starts_with(Labels()[size_t(q)])) continue;
    for (size_t i = 0; i + 4 <= fresh.size(); ++i)
      if (shell::QuantityText(quantity, modbus::DecodeFloat(fresh.data(), int(i)), separator) == text) return true;
  }
  return false;
}

void CheckRead(fuzz::World& w, dialogs::TFormCuts& dialog) {
  const Bytes& reply = w.opener.Reply();
  const auto fresh = fuzz::Usable(reply, w.Modbus);
  const int number = dialog.SpinEditNumCuts.Value();
  if (number != NumberBefore)
    fuzz::Require(fuzz::HoldsUint16(fresh, uint16_t(number)), "snapshot number the reply did not bring", reply);
  for (ui::Edit* box : dialog.ValueBoxes())
    if (!box->Text().empty())
      fuzz::Require(Explained(box->Text(), fresh),
                    box->Name() + " shows \"" + box->Text() + "\" the reply did not bring", reply);
}

Bytes Ft12Snapshot(uint8_t address, int values) {
  Bytes asdu{0xA0, 0x01, 0x2B, address, 0xCA, 0x00, 0xE1, 0x10};
  for (int k = 0; k < values; ++k) {
    const auto single = ft12::EncodeSingle(10.0f * float(k + 1) + 0.125f);
    asdu.insert(asdu.end(), single.begin(), single.end());
  }
  return sim::Ft12VariableFrame(0x08, address, asdu);
}

Bytes ModbusSnapshot(uint8_t address) {
  Bytes frame{address, 0x04, 66, 0xE1, 0x10};
  frame.resize(3 + 66);
  for (int j = 0; j < 16; ++j) modbus::EncodeFloat(frame.data(), 5 + 4 * j, 10.0f * float(j + 1) + 0.125f);
  return frame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const bool modbus = (in.Byte() & 1) != 0;
  const uint8_t type = fuzz::DeviceTypeFrom(in.Byte());
  const uint8_t version = in.Byte();
  const uint8_t address = in.Byte();
  fuzz::World w(in.Replies(), modbus);
  w.form.SpinEditAdr.SetValue(address);
  w.state.DeviceType = type;
  w.state.DeviceVersion = version;
  // A whole snapshot of an earlier read in the buffer: showing any of it is a fault.
  Bytes earlier = modbus ? ModbusSnapshot(address) : Ft12Snapshot(address, 15);
  if (modbus) {
    earlier.resize(earlier.size() + 2);
    modbus::ModbusAppendCrc(earlier.data(), int(earlier.size()));
  }
  std::copy(earlier.begin(), earlier.end(), w.state.RxBuffer.begin());
  dialogs::TFormCuts dialog(w.form);
  dialog.SpinEditNumCuts.SetValue(NumberBefore);
  dialog.ButtonReadCutsClick();
  CheckRead(w, dialog);
  fuzz::Require(!w.state.PortOpen, "the read left the port open", w.opener.Reply());
  return 0;
}

std::vector<Bytes> fuzz::Seeds() {
  using fuzz::SeedWriter;
  return {
      SeedWriter().Byte(0).Byte(3).Byte(1).Byte(1).Answer(Ft12Snapshot(1, 15)).Input(),       // K, FT1.2
      SeedWriter().Byte(0).Byte(0).Byte(2).Byte(5).Answer(Ft12Snapshot(5, 1)).Input(),        // A, FT1.2
      SeedWriter().Byte(0).Byte(6).Byte(1).Byte(5).Answer(Ft12Snapshot(5, 2)).Input(),        // a, cut short
      SeedWriter().Byte(1).Byte(4).Byte(0).Byte(1).ModbusAnswer(ModbusSnapshot(1)).Input(),   // P, Modbus
      SeedWriter().Byte(1).Byte(1).Byte(1).Byte(1).ModbusAnswer({0x01, 0x84, 0x02}).Input(),  // B, exception
  };
}
