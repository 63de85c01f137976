// The text of an FT1.2 frame: kind, control field, link address, the ASDU with its values in
// the panel's units, and the verdicts on length, checksum and end byte.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/ctl/decode/FrameText.h"
#include "ft12/Ft12FrameCodec.h"
#include "ft12/Ft12Messages.h"
#include "ft12/Ft12Objects.h"
#include "platform/NumberFormat.h"
#include "shell/ModelTable.h"

namespace app {

namespace {

using ft12::FrameInspection;
using std::to_string;

std::string Bit(bool set) { return set ? "1" : "0"; }

std::string ControlText(uint8_t control) {
  const ft12::ControlField c = ft12::DecodeControl(control);
  const std::string bits = c.Prm ? "PRM 1, FCB " + Bit(c.Bit5) + ", FCV " + Bit(c.Bit4)
                                 : "PRM 0, ACD " + Bit(c.Bit5) + ", DFC " + Bit(c.Bit4);
  return "C " + Hex2(control) + " (" + bits + ", function " + to_string(c.Function) + " " +
         ft12::FunctionName(c.Prm, c.Function) + ")";
}

// The 7-byte time as a date and time of day.
std::string TimeText(std::span<const uint8_t> bytes) {
  if (bytes.size() < ft12::TimeLength) return "time " + Hex(bytes) + " (cut)";
  ft12::Time time;
  std::copy_n(bytes.begin(), time.size(), time.begin());
  const platform::LocalTime t = ft12::DecodeTime(time);
  char text[40];
  std::snprintf(text, sizeof text, "time %04d-%02d-%02d %02d:%02d:%02d.%03d", t.Year, t.Month, t.Day, t.Hour, t.Minute,
                t.Second, t.Millisecond);
  return text;
}

std::string MeaningValue(const ft12::ObjectMeaning& m, uint16_t object, std::span<const uint8_t> v) {
  using V = ft12::ObjectValue;
  const auto u16 = ft12::Uint16At(v, 0);
  const auto single = ft12::SingleAt(v, 0);
  switch (m.Value) {
    case V::Single:
      if (single) return platform::FormatFixed(*single, 3, 0, '.');
      break;
    case V::Uint16:
      if (u16) return object == ft12::ObjectStatus ? Hex2(*u16, 4) : to_string(*u16);
      break;
    case V::Byte:
      if (object == ft12::ObjectBaudCode) return BaudCodeText(v[0]);
      if (object == ft12::ObjectProtocol) return ProtocolCodeText(v[0]);
      return to_string(v[0]);
    case V::Identification:
      if (v.size() >= 2) return IdentificationText(v[1], v[0]);
      break;
    case V::UserText:
      return UserText(v);
    case V::None:
    case V::Bytes:
      break;
  }
  return Hex(v);
}

// "object 53 Imin = 0.500 A", "object 121 status = 0000", "object 53" when no value came.
std::string ObjectText(uint8_t deviceType, uint16_t object, std::span<const uint8_t> value) {
  const std::string head = "object " + to_string(object);
  if (const auto q = ft12::ObjectQuantity(deviceType, object)) {
    const auto single = ft12::SingleAt(value, 0);
    if (single) return head + " " + QuantityValue(*q, *single);
    const std::string name = QuantityValue(*q, 0);
    return head + " (" + name.substr(0, name.find(" = ")) + ")" + (value.empty() ? "" : " = " + Hex(value));
  }
  const auto meaning = ft12::DescribeObject(object);
  if (!meaning) return head + (value.empty() ? "" : " = " + Hex(value));
  return head + " " + meaning->Name + (value.empty() ? "" : " = " + MeaningValue(*meaning, object, value));
}

std::string Class2Text(const ft12::Asdu& a, uint8_t deviceType) {
  std::string text;
  const size_t count = a.Qualifier & 0x7F;
  for (size_t k = 0; k < count; ++k) {
    const auto object = ft12::Class2Object(a, k);
    const auto value = ft12::Class2Value(a, k);
    if (!object || !value) return text + ", the rest cut";
    const auto q = ft12::ObjectQuantity(deviceType, *object);
    text += ", " + (q ? QuantityValue(*q, *value) : "object " + to_string(*object) + " = " + to_string(*value));
  }
  return text;
}

std::string ElementsText(const ft12::Asdu& a, uint8_t deviceType) {
  switch (a.Type) {
    case ft12::TypeMeasuredFloatTime24:
      return Counted(a.Qualifier & 0x7F, "object") + Class2Text(a, deviceType);
    case ft12::TypeInterrogation:
      return "object " + to_string(a.Object) +
             (a.Elements.empty() ? ""
                                 : ", qualifier " + to_string(a.Elements[0]) +
                                       (a.Elements[0] == ft12::InterrogationQualifier ? " (station)" : ""));
    case ft12::TypeClockSync:
      return "object " + to_string(a.Object) + (a.Elements.empty() ? "" : ", " + TimeText(a.Elements));
    case ft12::TypeMeasuredFloatWithTime:
      return ObjectText(deviceType, a.Object, a.Elements.first(std::min<size_t>(4, a.Elements.size())));
    default:
      return ObjectText(deviceType, a.Object, a.Elements);
  }
}

std::string AsduText(const ft12::Asdu& a, bool sent, DeviceTypes& types) {
  const auto known = types.find(a.CommonAddress);
  const uint8_t deviceType = known == types.end() ? 0 : known->second;
  if (!sent && a.Type == ft12::TypeParameter && a.Object == ft12::ObjectIdentification && a.Elements.size() >= 2 &&
      shell::IsKnownType(a.Elements[1]))
    types[a.CommonAddress] = a.Elements[1];
  const uint8_t cause = a.Cause & ft12::CauseMask;
  std::string text = "type " + to_string(a.Type) + " " + ft12::TypeName(a.Type) + ", cause " + to_string(cause) + " " +
                     ft12::CauseName(cause);
  if (a.Cause & ft12::CauseNegative) text += ", negative";
  if (a.Cause & ft12::CauseTest) text += ", test";
  return text + ", common address " + to_string(a.CommonAddress) + ", " + ElementsText(a, deviceType);
}

std::string Verdicts(const FrameInspection& f, std::vector<std::string>& faults) {
  if (!f.Checksum) return "";
  std::string text = ", checksum " + Hex2(*f.Checksum);
  if (f.ChecksumOk()) {
    text += " ok";
  } else {
    text += " bad (computed " + Hex2(f.ComputedChecksum) + ")";
    faults.push_back("bad checksum");
  }
  text += ", end " + Hex2(f.End.value_or(0)) + (f.EndOk() ? " ok" : " bad");
  if (!f.EndOk()) faults.push_back("bad end byte");
  return text;
}

void LengthFaults(const FrameInspection& f, std::vector<std::string>& faults) {
  if (f.Cut()) faults.push_back("cut: " + to_string(f.Length) + " of " + to_string(f.Announced) + " bytes");
  if (f.Overlong()) faults.push_back(Counted(f.Length - f.Announced, "byte") + " after the frame");
  if (!f.HeaderSound) faults.push_back("bad header: start bytes or L fields differ");
}

std::string Body(const FrameInspection& f, DeviceTypes& types, bool sent, std::vector<std::string>& faults) {
  switch (f.Kind) {
    case ft12::FrameKind::SingleCharacter:
      return "single character E5 (acknowledgement)";
    case ft12::FrameKind::Unknown:
      faults.push_back("not an FT1.2 frame");
      return "unknown frame";
    case ft12::FrameKind::Fixed:
    case ft12::FrameKind::Variable:
      break;
  }
  const bool variable = f.Kind == ft12::FrameKind::Variable;
  std::string text = variable ? "variable" : "fixed";
  if (f.Control) text += ", " + ControlText(*f.Control);
  if (f.Address) text += ", address " + to_string(*f.Address);
  if (f.Data) text += ", " + AsduText(*f.Data, sent, types);
  return text + Verdicts(f, faults);
}

}  // namespace

FrameText Ft12FrameText(const FrameInspection& frame, bool sent, const FrameInspection* request, DeviceTypes& types) {
  FrameText out;
  out.Text = "FT1.2 " + Body(frame, types, sent, out.Faults);
  LengthFaults(frame, out.Faults);
  if (request)
    if (const auto other = ft12::AnswersOther(*request, frame))
      out.Faults.push_back("answers another request: " + *other);
  return out;
}

}  // namespace app
