/*
 * Maps register numbers to the instrument's fields in both directions. Reads go one register at a
 * time, and a float is split into two halves. Writes go by whole values: WriteRegisters first has
 * WritableAt approve the entire range, then lets Store change the instrument.
 */
#include "sim/ModbusRegisters.h"

#include <vector>

#include "sim/Bytes.h"

namespace sim {

namespace {

constexpr int RegIdentification = 10;
constexpr int RegStatus = 11;
constexpr int RegFirstMeasured = 12;
constexpr int RegSnapshotNumber = 61;
constexpr int RegFirstSnapshotValue = 62;
constexpr int RegKt = 100;
constexpr int RegKn = 102;
constexpr int RegFirstSetpoint = 110;

// Each float takes two registers, so 16 measured values from 12 cover registers 12 to 43.
bool InFloats(int reg, int first, int count) { return reg >= first && reg < first + 2 * count; }

std::array<uint8_t, 2> FloatHalf(float value, int reg, int first) {
  std::vector<uint8_t> image;
  AppendFloat(image, value);
  // Register 15 in the block from 12 is at distance 3: value 1 (Ia), half 1, so image bytes 2 and
  // 3.
  const int half = (reg - first) % 2;
  return {image[2 * half], image[2 * half + 1]};
}

// A writable value: its first register and how many it takes.
struct Writable {
  int Start;
  int Count;
};

std::optional<Writable> WritableAt(int reg) {
  if (reg == RegSnapshotNumber) return Writable{reg, 1};
  if (reg == RegKt || reg == RegKn) return Writable{reg, 2};
  // Just the first register of a setpoint matches: 110 is accepted and 111 refused, so half a
  // float cannot be written.
  if (InFloats(reg, RegFirstSetpoint, SetpointCount) && (reg - RegFirstSetpoint) % 2 == 0) return Writable{reg, 2};
  return std::nullopt;
}

// Expects a register that WritableAt has accepted; whatever is not matched by name is taken as a
// setpoint.
void Store(Instrument& instrument, int reg, const uint8_t* data, int64_t atUs) {
  if (reg == RegSnapshotNumber)
    instrument.TakeSnapshot(ReadU16(data), atUs);
  else if (reg == RegKt)
    instrument.Kt = ReadFloat(data);
  else if (reg == RegKn)
    instrument.Kn = ReadFloat(data);
  else
    instrument.Setpoints[(reg - RegFirstSetpoint) / 2] = ReadFloat(data);
}

}  // namespace

std::optional<std::array<uint8_t, 2>> ReadRegister(const Instrument& in, int reg, int64_t atUs) {
  if (reg == RegIdentification) return std::array<uint8_t, 2>{uint8_t(in.Type()), in.Version()};
  if (reg == RegStatus) return std::array<uint8_t, 2>{uint8_t(in.Status >> 8), uint8_t(in.Status & 0xFF)};
  if (InFloats(reg, RegFirstMeasured, MeasuredCount))
    return FloatHalf(in.Value(Measured((reg - RegFirstMeasured) / 2), atUs), reg, RegFirstMeasured);
  if (reg == RegSnapshotNumber)
    return std::array<uint8_t, 2>{uint8_t(in.Stored.Number & 0xFF), uint8_t(in.Stored.Number >> 8)};
  if (InFloats(reg, RegFirstSnapshotValue, MeasuredCount))
    return FloatHalf(in.Stored.Values[(reg - RegFirstSnapshotValue) / 2], reg, RegFirstSnapshotValue);
  // Kt and Kn are adjacent, so one test covers registers 100 to 103.
  if (InFloats(reg, RegKt, 2)) return FloatHalf(reg < RegKn ? in.Kt : in.Kn, reg, RegKt);
  if (InFloats(reg, RegFirstSetpoint, SetpointCount))
    return FloatHalf(in.Setpoints[(reg - RegFirstSetpoint) / 2], reg, RegFirstSetpoint);
  return std::nullopt;
}

std::optional<uint8_t> WriteRegisters(Instrument& instrument, int start, int count, const uint8_t* data, int64_t atUs) {
  std::vector<Writable> values;
  for (int reg = start; reg < start + count;) {
    const auto w = WritableAt(reg);
    // A value must also end within the range: 3 registers from 100 hold Kt, but Kn would need 103,
    // so the write is refused and Kt stays as it was.
    if (!w || w->Start + w->Count > start + count) return IllegalDataAddress;
    values.push_back(*w);
    reg += w->Count;
  }
  // Two data bytes per register: in a write from 100, Kn at 102 is read from offset 4.
  for (const Writable& w : values) Store(instrument, w.Start, data + 2 * (w.Start - start), atUs);
  return std::nullopt;
}

}  // namespace sim
