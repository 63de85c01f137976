/*
 * Takes apart the bytes of a frame without rejecting damaged ones, and puts its codes into words.
 * InspectFrame chooses the kind from the first byte and lets a helper fill in whatever fields the
 * bytes reach; the rest stay empty, and Sound() draws the verdict from them. AnswersOther then
 * compares two such results, a request and its reply. Body and the elements in Data are views of
 * the inspected bytes, so those must outlive the inspection.
 */
#include "ft12/Ft12Inspect.h"

#include "ft12/Ft12FrameCodec.h"

namespace ft12 {

namespace {

constexpr size_t Class2ObjectLength = 10;
constexpr uint8_t FunctionMask = 0x0F;

// An empty result compares unequal to any byte value, so the callers can test fields of a cut
// frame without checking its length first.
std::optional<uint8_t> ByteAt(std::span<const uint8_t> bytes, size_t offset) {
  if (offset >= bytes.size()) return std::nullopt;
  return bytes[offset];
}

void InspectFixed(std::span<const uint8_t> bytes, FrameInspection& f) {
  f.Announced = FixedLength;
  f.Control = ByteAt(bytes, 1);
  f.Address = ByteAt(bytes, 2);
  f.Checksum = ByteAt(bytes, 3);
  f.End = ByteAt(bytes, 4);
  // With fewer than three bytes the computed sum stays 0, but Checksum is then empty as well, so
  // ChecksumOk() is still false.
  if (bytes.size() >= 3) f.ComputedChecksum = Checksum(bytes.subspan(1, 2));
}

// Announced is set so that Cut() works even without an L field: a lone 68 has Length 1 and
// Announced 2. With L = 8 the frame calls for 14 bytes.
void InspectVariable(std::span<const uint8_t> bytes, FrameInspection& f) {
  const auto length = ByteAt(bytes, 1);
  f.HeaderSound = length && ByteAt(bytes, 2) == length && ByteAt(bytes, 3) == VariableStart;
  // Without a length field the frame is cut within its header.
  f.Announced = length ? size_t(*length) + VariableOverhead : bytes.size() + 1;
  f.Control = ByteAt(bytes, 4);
  f.Address = ByteAt(bytes, 5);
  // Control and address are filled in before this exit, so a cut frame still shows them. Only a
  // shorter frame leaves here; an overlong one is read up to its announced end and the bytes after
  // that are ignored.
  if (!length || bytes.size() < f.Announced) return;
  f.Body = bytes.subspan(4, *length);
  f.ComputedChecksum = Checksum(f.Body);
  f.Checksum = bytes[f.Announced - 2];
  f.End = bytes[f.Announced - 1];
  // An L of 0 or 1 leaves no room for C and A, and taking the subspan after them would reach past
  // the body.
  if (f.Body.size() >= 2) f.Data = AsduOf(f.Body.subspan(2));
}

}  // namespace

bool FrameInspection::Sound() const {
  // The single character has no checksum or end byte to test, so it needs its own rule. A fixed
  // frame passes the HeaderSound test below through that field's default of true.
  if (Kind == FrameKind::SingleCharacter) return Length == 1;
  return Kind != FrameKind::Unknown && !Cut() && !Overlong() && HeaderSound && ChecksumOk() && EndOk();
}

FrameInspection InspectFrame(std::span<const uint8_t> bytes) {
  FrameInspection f;
  f.Length = bytes.size();
  if (bytes.empty()) return f;
  if (bytes[0] == SingleCharacter) {
    f.Kind = FrameKind::SingleCharacter;
    f.Announced = 1;
  } else if (bytes[0] == FixedStart) {
    f.Kind = FrameKind::Fixed;
    InspectFixed(bytes, f);
  } else if (bytes[0] == VariableStart) {
    f.Kind = FrameKind::Variable;
    InspectVariable(bytes, f);
  }
  return f;
}

std::optional<uint16_t> Class2Object(const Asdu& data, size_t k) {
  // The first object's address is part of the ASDU header, not of the elements. For k = 1 the
  // offset is 8: a single, a quality byte and a three-byte time come first, then the address at 8
  // and 9.
  if (k == 0) return data.Object;
  // Object k's address stands just before its single, which Class2Value finds 10 k bytes in.
  return Uint16At(data.Elements, Class2ObjectLength * k - 2);
}

// For example, 73 gives PRM, both flag bits set and function 3.
ControlField DecodeControl(uint8_t control) {
  return {(control & ControlPrm) != 0, (control & ControlFcb) != 0, (control & ControlFcv) != 0,
          uint8_t(control & FunctionMask)};
}

const char* FunctionName(bool prm, uint8_t function) {
  // clang-format off
  static const char* const Primary[16] = {
      "reset of remote link", "reset of user process", "reserved", "user data, confirm expected",
      "user data, no reply expected", "reserved", "reserved", "reserved", "request for access demand",
      "request status of link", "request user data class 1", "request user data class 2", "reserved",
      "reserved", "reserved", "reserved"};
  // The position is the function code, so the reserved entries must stay to keep the others in
  // place: user data is 8, status of link 11. The mask on the index keeps it within the 16
  // entries.
  static const char* const Secondary[16] = {
      "ACK", "NACK, message not accepted", "reserved", "reserved", "reserved", "reserved", "reserved",
      "reserved", "user data", "NACK, requested data not available", "reserved", "status of link",
      "reserved", "reserved", "link service not functioning", "link service not implemented"};
  // clang-format on
  return (prm ? Primary : Secondary)[function & FunctionMask];
}

const char* TypeName(uint8_t type) {
  switch (type) {
    case TypeMeasuredFloatTime24:
      return "M_ME_TC_1 measured value, short float, 3-byte time";
    case TypeMeasuredFloatWithTime:
      return "M_ME_TF_1 measured value, short float, 7-byte time";
    case TypeInterrogation:
      return "C_IC_NA_1 interrogation";
    case TypeRead:
      return "C_RD_NA_1 read";
    case TypeClockSync:
      return "C_CS_NA_1 clock synchronisation";
    case TypeParameter:
      return "parameter";
    default:
      return "unknown type";
  }
}

const char* CauseName(uint8_t cause) {
  // The mask drops the negative and test bits, so 47 hex, a negative confirmation, is named like
  // 7. A caller that needs the difference has to look at those bits itself.
  switch (cause & CauseMask) {
    case 1:
      return "periodic";
    case 3:
      return "spontaneous";
    case CauseRequest:
      return "request";
    case CauseActivation:
      return "activation";
    case CauseActivationConfirmation:
      return "activation confirmation";
    case 10:
      return "activation termination";
    case 20:
      return "interrogated by station interrogation";
    case CauseParameterWrite:
      return "parameter write";
    case CauseParameterRead:
      return "parameter read";
    case 44:
      return "unknown type";
    case 45:
      return "unknown cause";
    case 46:
      return "unknown common address";
    case 47:
      return "unknown object";
    default:
      return "unknown cause";
  }
}

// The checks run from the link address inward and the first difference found is the one reported.
// An empty result means only that no difference was found, not that the reply is sound.
std::optional<std::string> AnswersOther(const FrameInspection& request, const FrameInspection& reply) {
  using std::to_string;
  if (!request.Address || !reply.Address || reply.Kind == FrameKind::SingleCharacter) return std::nullopt;
  // A broadcast request names no single station, so a reply from any link address passes this
  // check.
  if (*reply.Address != *request.Address && *request.Address != BroadcastAddress)
    return "address " + to_string(*reply.Address) + ", asked " + to_string(*request.Address);
  // A fixed-length reply carries no ASDU, so its link address is all that can be compared.
  if (!request.Data || !reply.Data) return std::nullopt;
  const Asdu& q = *request.Data;
  const Asdu& r = *reply.Data;
  // A read is answered about the object read; a parameter read in its own type, a read
  // command with a measured value.
  if (q.Type != TypeParameter && q.Type != TypeRead) return std::nullopt;
  // The expected type differs from the type sent only for a read command: a request of type 102
  // expects 36, so a reply of type 14 gives "type 14, asked 36".
  const uint8_t type = q.Type == TypeParameter ? TypeParameter : TypeMeasuredFloatWithTime;
  if (r.Type != type) return "type " + to_string(r.Type) + ", asked " + to_string(type);
  if (r.Object != q.Object) return "object " + to_string(r.Object) + ", asked " + to_string(q.Object);
  if (r.CommonAddress != q.CommonAddress)
    return "common address " + to_string(r.CommonAddress) + ", asked " + to_string(q.CommonAddress);
  return std::nullopt;
}

}  // namespace ft12
