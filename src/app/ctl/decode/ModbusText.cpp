// The text of a Modbus RTU frame: address, function, registers or object, the values in the
// panel's units, exception codes, and the verdicts on length and CRC.
#include <string>

#include "app/ctl/decode/FrameText.h"
#include "modbus/ModbusRegisters.h"
#include "shell/MeasurementPanel.h"
#include "shell/ModelTable.h"

namespace app {

namespace {

using modbus::FrameInspection;
using std::to_string;

uint8_t TypeAt(const DeviceTypes& types, std::optional<uint8_t> address) {
  const auto known = address ? types.find(*address) : types.end();
  return known == types.end() ? 0 : known->second;
}

// Whether the instrument of that type shows the quantity; every quantity counts while the
// type is not known.
bool Shown(uint8_t deviceType, serial::Quantity q) {
  return deviceType == 0 || shell::QuantityBox(deviceType, q).has_value();
}

// One register or the two of a float at register r, from data; the registers it took.
int RegisterText(uint16_t r, std::span<const uint8_t> d, DeviceTypes& types, uint8_t address, std::string& text) {
  const uint8_t type = TypeAt(types, address);
  if (r == modbus::RegisterIdentification) {
    const modbus::Identification id = modbus::DecodeIdentification(d.data(), 0);
    if (shell::IsKnownType(id.Type)) types[address] = id.Type;
    text += ", identification " + IdentificationText(id.Type, id.Version);
    return 1;
  }
  if (r == modbus::RegisterStatus) return text += ", status " + Hex2(modbus::DecodeStatus(d.data(), 0), 4), 1;
  if (r == modbus::RegisterSnapshotNumber)
    return text += ", snapshot number " + to_string(modbus::DecodeSnapshotNumber(d.data(), 0)), 1;
  const auto live = modbus::RegisterQuantity(type, r);
  const auto stored = modbus::SnapshotQuantity(type, r);
  const auto q = live ? live : stored;
  if (!q || d.size() < 4) return text += ", register " + to_string(r) + " " + Hex(d.first(2)), 1;
  if (Shown(type, *q))
    text += std::string(", ") + (stored ? "snapshot " : "") + QuantityValue(*q, modbus::DecodeFloat(d.data(), 0));
  return 2;
}

std::string RegistersText(uint16_t start, std::span<const uint8_t> data, DeviceTypes& types, uint8_t address) {
  std::string text;
  size_t offset = 0;
  for (uint16_t r = start; offset + 2 <= data.size();) {
    const int taken = RegisterText(r, data.subspan(offset), types, address, text);
    r = uint16_t(r + taken);
    offset += 2 * size_t(taken);
  }
  return text;
}

std::string ObjectText(const FrameInspection& f) {
  if (!f.Object) return "";
  const char* name = modbus::ObjectName(*f.Object);
  std::string text = ", object " + to_string(*f.Object) + (name ? std::string(" ") + name : "");
  if (f.Data.empty()) return text;
  if (*f.Object == modbus::ObjectUserText) return text + " = " + UserText(f.Data);
  if (f.Data.size() != 1) return text + " = " + Hex(f.Data);
  if (*f.Object == modbus::ObjectBaudCode) return text + " = " + BaudCodeText(f.Data[0]);
  if (*f.Object == modbus::ObjectProtocol) return text + " = " + ProtocolCodeText(f.Data[0]);
  return text + " = " + to_string(f.Data[0]);
}

std::string Head(const FrameInspection& f) {
  if (!f.Function) return "Modbus" + (f.Address ? ", address " + to_string(*f.Address) : "");
  return "Modbus, address " + to_string(*f.Address) + ", function " + Hex2(*f.Function) + " " +
         modbus::FunctionName(*f.Function);
}

std::string RangeText(const FrameInspection& f) {
  if (!f.Start || !f.Count) return f.Start ? ", register " + to_string(*f.Start) : "";
  return ", registers " + to_string(*f.Start) + " to " + to_string(*f.Start + *f.Count - 1) + " (" +
         to_string(*f.Count) + ")";
}

FrameText Verdicts(const FrameInspection& f, std::string text) {
  FrameText out;
  out.Text = text + (f.Length >= 4 ? (f.CrcOk ? ", CRC ok" : ", CRC bad") : "");
  if (f.Cut()) out.Faults.push_back("cut: " + to_string(f.Length) + " of " + to_string(f.Announced) + " bytes");
  if (f.Overlong()) out.Faults.push_back(Counted(f.Length - f.Announced, "byte") + " after the frame");
  if (!f.CrcOk) out.Faults.push_back("bad CRC");
  return out;
}

}  // namespace

FrameText ModbusRequestText(const FrameInspection& f, const DeviceTypes& types) {
  std::string text = Head(f) + RangeText(f) + ObjectText(f);
  if (f.Start && !f.Data.empty() && f.Address) {
    DeviceTypes learnt = types;  // a request teaches nothing about the instrument
    text += RegistersText(*f.Start, f.Data, learnt, *f.Address);
  }
  return Verdicts(f, text);
}

FrameText ModbusReplyText(const FrameInspection& f, const FrameInspection* request, DeviceTypes& types) {
  std::string text = Head(f);
  if (f.Exception) {
    text += ", exception " + Hex2(*f.Exception) + " " + modbus::ExceptionName(*f.Exception);
  } else if (f.Function == modbus::FunctionReadInputRegisters) {
    text += ", " + Counted(f.ByteCount.value_or(0), "byte");
    if (f.Start && f.CrcOk) text += RegistersText(*f.Start, f.Data, types, *f.Address);
  } else {
    text += RangeText(f) + ObjectText(f);
  }
  FrameText out = Verdicts(f, text);
  if (request)
    if (const auto other = modbus::AnswersOther(*request, f))
      out.Faults.push_back("answers another request: " + *other);
  return out;
}

}  // namespace app
