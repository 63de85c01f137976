/*
 * Carries out request ASDUs on the instrument and builds the ASDUs that answer them. UserData
 * picks the action by type and cause; its result is either an ASDU to send, which may be a
 * refusal, or nothing for a plain acknowledgement. A clock synchronisation takes two steps: the
 * clock is set at once, and the flag raised with it is later exchanged by Class1 for the
 * confirmation. Parameter reads and writes go through ParameterValue and StoreParameter, which
 * sort objects by address.
 */
#include "sim/Ft12Objects.h"

#include <algorithm>

#include "sim/Bytes.h"

namespace sim {

namespace {

// Type identifications.
constexpr uint8_t TypeShortFloatTime24 = 14;  // M_ME_TA_1, class 2 data
constexpr uint8_t TypeShortFloatTime56 = 36;  // M_ME_TF_1
constexpr uint8_t TypeInterrogation = 100;
constexpr uint8_t TypeRead = 102;
constexpr uint8_t TypeClockSync = 103;
constexpr uint8_t TypeParameter = 160;

// Causes of transmission.
constexpr uint8_t CausePeriodic = 1;
constexpr uint8_t CauseRequest = 5;
constexpr uint8_t CauseActivationConfirmation = 7;
constexpr uint8_t CauseParameterWrite = 42;
constexpr uint8_t CauseParameterRead = 43;
constexpr uint8_t CauseUnknownType = 44;
constexpr uint8_t CauseUnknownCause = 45;
constexpr uint8_t CauseUnknownCommonAddress = 46;
constexpr uint8_t CauseUnknownObject = 47;
// Added to the cause in a refusal: 0x40 with cause 47 (0x2F) gives 0x6F.
constexpr uint8_t Negative = 0x40;
constexpr uint8_t BroadcastAddress = 255;

constexpr int HeaderLength = 6;  // type, qualifier, cause, common address, object address

// Objects of type 160.
constexpr uint16_t ObjectFirstMeasured = 1;
constexpr uint16_t ObjectFirstSetpoint = 51;
constexpr uint16_t ObjectKt = 71;
constexpr uint16_t ObjectKn = 72;
constexpr uint16_t ObjectFirstCalibration = 101;
constexpr uint16_t ObjectStatus = 121;
constexpr uint16_t ObjectIdentification = 122;
constexpr uint16_t ObjectFirstAdc = 131;
constexpr uint16_t ObjectAddress = 151;
constexpr uint16_t ObjectBaudCode = 152;
constexpr uint16_t ObjectProtocol = 153;
constexpr uint16_t ObjectUserText = 201;
constexpr uint16_t ObjectSnapshot = 202;

// The end is excluded: first 101 with count 7 covers 101 to 107.
bool InRange(uint16_t object, uint16_t first, int count) { return object >= first && object < first + count; }

// Object 1 is the quantity with value 0. A result says only that the number names a quantity;
// callers still ask Measures whether this instrument has it.
std::optional<Measured> MeasuredObject(uint16_t object) {
  if (!InRange(object, ObjectFirstMeasured, MeasuredCount)) return std::nullopt;
  return Measured(object - ObjectFirstMeasured);
}

uint16_t ObjectOf(Measured quantity) { return uint16_t(ObjectFirstMeasured + int(quantity)); }

}  // namespace

std::optional<std::vector<uint8_t>> Ft12Objects::UserData(const std::vector<uint8_t>& asdu, int64_t atUs) {
  // Has to come first, since the lines below read bytes 2 to 5 without a check.
  if (asdu.size() < HeaderLength) return Refusal(asdu, CauseUnknownType);
  const uint8_t commonAddress = asdu[3];
  if (commonAddress != instrument_.Address() && commonAddress != BroadcastAddress)
    return Refusal(asdu, CauseUnknownCommonAddress);
  const uint16_t object = ReadU16(&asdu[4]);
  const uint8_t cause = asdu[2];
  switch (asdu[0]) {
    case TypeInterrogation:
      // Acknowledged only; no data ASDU follows from here.
      return std::nullopt;
    case TypeRead:
      return ObjectRead(object, atUs).value_or(Refusal(asdu, CauseUnknownObject));
    case TypeClockSync:
      return ClockSync(asdu, atUs);
    case TypeParameter:
      if (cause == CauseParameterRead) return ParameterRead(object, atUs).value_or(Refusal(asdu, CauseUnknownObject));
      if (cause == CauseParameterWrite) {
        const int length = int(asdu.size()) - HeaderLength;
        // Three outcomes: nothing is an unknown object, false a value that does not fit, true a
        // write that is acknowledged. A value that does not fit is refused with the write's own
        // cause, so 42 comes back as 0x6A.
        const auto stored = StoreParameter(object, asdu.data() + HeaderLength, length, atUs);
        if (!stored) return Refusal(asdu, CauseUnknownObject);
        if (!*stored) return Refusal(asdu, cause);
        return std::nullopt;
      }
      return Refusal(asdu, CauseUnknownCause);
    default:
      return Refusal(asdu, CauseUnknownType);
  }
}

std::optional<std::vector<uint8_t>> Ft12Objects::Class1(int64_t atUs) {
  if (!clockConfirmationPending_) return std::nullopt;
  // One confirmation per flag: two synchronisations before the primary collects it still give a
  // single answer.
  clockConfirmationPending_ = false;
  Asdu asdu = Header(TypeClockSync, 1, CauseActivationConfirmation, 0);
  // The clock is read when the confirmation is collected, so it shows that moment and not the time
  // that was sent.
  const Time7 time = EncodeTime7(instrument_.Clock.At(atUs));
  asdu.insert(asdu.end(), time.begin(), time.end());
  return asdu;
}

std::vector<uint8_t> Ft12Objects::Class2(int64_t atUs) const {
  const auto list = instrument_.MeasuredList();
  // No object address in the header: every element carries its own.
  Asdu asdu{TypeShortFloatTime24, uint8_t(list.size()), CausePeriodic, instrument_.Address()};
  // Encoded once, so the elements all bear the same time.
  const Time7 time = EncodeTime7(instrument_.Clock.At(atUs));
  for (Measured q : list) {
    // An element takes 10 bytes: object address 2, value 4, quality 1, time 3. The three time
    // bytes are the milliseconds and the minute.
    AppendU16(asdu, ObjectOf(q));
    AppendFloat(asdu, instrument_.Value(q, atUs));
    asdu.push_back(0);  // quality: good
    asdu.insert(asdu.end(), time.begin(), time.begin() + 3);
  }
  return asdu;
}

std::optional<Ft12Objects::Asdu> Ft12Objects::ObjectRead(uint16_t object, int64_t atUs) const {
  const auto quantity = MeasuredObject(object);
  // A number outside the measured range and a quantity this type lacks end alike, as an unknown
  // object for the caller.
  if (!quantity || !instrument_.Measures(*quantity)) return std::nullopt;
  Asdu asdu = Header(TypeShortFloatTime56, 1, CauseRequest, object);
  AppendFloat(asdu, instrument_.Value(*quantity, atUs));
  asdu.push_back(0);  // quality: good
  const Time7 time = EncodeTime7(instrument_.Clock.At(atUs));
  asdu.insert(asdu.end(), time.begin(), time.end());
  return asdu;
}

std::optional<Ft12Objects::Asdu> Ft12Objects::ClockSync(const std::vector<uint8_t>& asdu, int64_t atUs) {
  Time7 bytes{};
  // Keeps the copy below inside the ASDU: 6 header and 7 time bytes make 13. Bytes beyond them are
  // ignored.
  if (asdu.size() < HeaderLength + bytes.size()) return Refusal(asdu, asdu[2]);
  std::copy_n(asdu.begin() + HeaderLength, bytes.size(), bytes.begin());
  const auto time = DecodeTime7(bytes);
  // A time that does not decode leaves the clock and the pending confirmation as they were.
  if (!time) return Refusal(asdu, asdu[2]);
  instrument_.Clock.Set(*time, atUs);
  clockConfirmationPending_ = true;
  return std::nullopt;
}

std::optional<Ft12Objects::Asdu> Ft12Objects::ParameterRead(uint16_t object, int64_t atUs) const {
  const auto value = ParameterValue(object, atUs);
  if (!value) return std::nullopt;
  Asdu asdu = Header(TypeParameter, 1, CauseParameterRead, object);
  asdu.insert(asdu.end(), value->begin(), value->end());
  return asdu;
}

// Calibration, address, baud code and protocol objects have no branch here, so they can be written
// but reading them yields nothing. Measured values, status, identification and ADC objects are the
// reverse: StoreParameter does not know them.
std::optional<std::vector<uint8_t>> Ft12Objects::ParameterValue(uint16_t object, int64_t atUs) const {
  std::vector<uint8_t> v;
  const Instrument& in = instrument_;
  if (const auto q = MeasuredObject(object)) {
    if (!in.Measures(*q)) return std::nullopt;
    AppendFloat(v, in.Value(*q, atUs));
  } else if (InRange(object, ObjectFirstSetpoint, SetpointCount)) {
    AppendFloat(v, in.Setpoints[object - ObjectFirstSetpoint]);
  } else if (object == ObjectKt || object == ObjectKn) {
    AppendFloat(v, object == ObjectKt ? in.Kt : in.Kn);
  } else if (object == ObjectStatus) {
    AppendU16(v, in.Status);
  } else if (object == ObjectIdentification) {
    v = {in.Version(), uint8_t(in.Type())};
  } else if (InRange(object, ObjectFirstAdc, AdcChannelCount)) {
    AppendU16(v, in.AdcSample(object - ObjectFirstAdc, atUs));
  } else if (object == ObjectUserText) {
    v.assign(in.UserText.begin(), in.UserText.end());
  } else if (object == ObjectSnapshot) {
    AppendU16(v, in.Stored.Number);
    // Only the quantities the type measures are sent, in list order, so the length depends on the
    // type.
    for (Measured q : in.MeasuredList()) AppendFloat(v, in.Stored.Values[int(q)]);
  } else {
    return std::nullopt;
  }
  return v;
}

std::optional<bool> Ft12Objects::StoreParameter(uint16_t object, const uint8_t* value, int length, int64_t atUs) {
  Instrument& in = instrument_;
  const bool isFloat = InRange(object, ObjectFirstSetpoint, SetpointCount) || object == ObjectKt ||
                       object == ObjectKn || InRange(object, ObjectFirstCalibration, CalibrationCount);
  if (isFloat) {
    // The length must be checked before ReadFloat, which reads four bytes regardless.
    if (length != 4) return false;
    const float f = ReadFloat(value);
    // The order of tests replaces range checks: isFloat has let through only known objects, so
    // what is neither Kt nor Kn is a setpoint below 101 or a calibration from 101 on. Object 101
    // is input 0, object 104 input 3.
    if (object == ObjectKt)
      in.Kt = f;
    else if (object == ObjectKn)
      in.Kn = f;
    else if (object < ObjectFirstCalibration)
      in.Setpoints[object - ObjectFirstSetpoint] = f;
    else
      in.Calibrate(object - ObjectFirstCalibration, f);
    return true;
  }
  switch (object) {
    case ObjectAddress:
      if (length != 1) return false;
      // Address, baud and protocol are only noted as pending, so the acknowledgement still goes
      // out under the old settings.
      in.WriteAddress(value[0]);
      return true;
    case ObjectBaudCode: {
      // A wrong length and a code without a baud rate both end as false, with nothing written.
      const auto baud = length == 1 ? BaudOfCode(value[0]) : std::nullopt;
      if (baud) in.WriteBaud(*baud);
      return baud.has_value();
    }
    case ObjectProtocol:
      if (length != 1 || value[0] > 1) return false;
      in.WriteProtocol(value[0] == 0 ? Protocol::Ft12 : Protocol::Modbus);
      return true;
    case ObjectUserText:
      // Only a full 32-byte text is taken; a shorter one is refused, not padded.
      if (length != UserTextLength) return false;
      std::copy_n(value, UserTextLength, in.UserText.begin());
      return true;
    case ObjectSnapshot:
      if (length != 2) return false;
      in.TakeSnapshot(ReadU16(value), atUs);
      return true;
    default:
      return std::nullopt;
  }
}

// Bears the instrument's own address even when the request came to 255. The object goes low byte
// first: 202 becomes CA 00.
Ft12Objects::Asdu Ft12Objects::Header(uint8_t type, uint8_t count, uint8_t cause, uint16_t object) const {
  Asdu asdu{type, count, cause, instrument_.Address()};
  AppendU16(asdu, object);
  return asdu;
}

Ft12Objects::Asdu Ft12Objects::Refusal(const std::vector<uint8_t>& asdu, uint8_t cause) const {
  // A request cut short is padded with zeros to six bytes, so a refusal has a full header whatever
  // came in; the value part is never sent back.
  Asdu refusal(asdu.begin(), asdu.begin() + std::min<size_t>(asdu.size(), HeaderLength));
  refusal.resize(HeaderLength, 0);
  refusal[2] = uint8_t(Negative | cause);
  refusal[3] = instrument_.Address();
  return refusal;
}

}  // namespace sim
