// One MV90 instrument as the line sees it: its identity, the link settings it listens
// with, its measurements and everything the program reads and writes in it. The
// protocol stations (Ft12Station, ModbusSlave) work on it; tests read and set it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/SerialPort.h"
#include "sim/DeviceClock.h"
#include "sim/Faults.h"
#include "sim/InstrumentTypes.h"
#include "sim/Measurement.h"

namespace sim {

struct InstrumentConfig {
  char Type = 'K';
  uint8_t Version = 1;
  uint8_t Address = 1;
  Protocol LinkProtocol = Protocol::Ft12;
  int Baud = 19200;
  uint64_t Seed = 1;
  // The measured values wander within nominal × (1 ± DriftFraction); 0 keeps them fixed.
  double DriftFraction = 0.005;
};

struct Snapshot {
  uint16_t Number = 0;
  std::array<float, MeasuredCount> Values{};  // by Measured; 0 for what the type lacks
};

inline constexpr int UserTextLength = 32;
inline constexpr int CalibrationCount = 7;  // F, Ia, Ib, Ic, Ua, Ub, Uc
inline constexpr int AdcChannelCount = 7;   // Ia, Ib, Ic, Ua, Ub, Uc, Vref

class Instrument {
 public:
  explicit Instrument(const InstrumentConfig& config);

  char Type() const { return type_; }
  uint8_t Version() const { return version_; }

  // Link settings in force. A written setting waits until CommitSettings, which the line
  // calls once the reply to the write has gone out.
  uint8_t Address() const { return address_; }
  Protocol LinkProtocol() const { return protocol_; }
  int Baud() const { return baud_; }
  platform::LineSettings Settings() const { return LineSettingsOf(protocol_, baud_); }
  void WriteAddress(uint8_t address) { pendingAddress_ = address; }
  void WriteBaud(int baud) { pendingBaud_ = baud; }
  void WriteProtocol(Protocol protocol) { pendingProtocol_ = protocol; }
  void CommitSettings();

  bool Measures(Measured quantity) const;
  // The type's quantities in the order of its class 2 data and FT1.2 snapshot.
  std::span<const Measured> MeasuredList() const { return MeasuredOf(type_, version_); }
  // The value at a moment; 0 for a quantity the type does not measure.
  float Value(Measured quantity, int64_t atUs) const;
  MeasurementModel& Inputs() { return inputs_; }
  uint16_t AdcSample(int channel, int64_t atUs) const { return inputs_.AdcSample(channel, atUs); }

  // Stores the values of this moment under the number.
  void TakeSnapshot(uint16_t number, int64_t atUs);
  // Recalibrates an input (0 F, 1 to 3 Ia to Ic, 4 to 6 Ua to Uc) so that it now reads
  // the value applied.
  void Calibrate(int input, float applied);

  DeviceClock Clock;
  std::array<float, SetpointCount> Setpoints;  // by Setpoint
  float Kt = 1.0f;
  float Kn = 1.0f;
  uint16_t Status = 0;
  std::array<uint8_t, UserTextLength> UserText;  // code page 866 bytes
  Snapshot Stored;
  std::array<std::optional<float>, CalibrationCount> Calibrations;  // the applied values received
  FaultSwitches Faults;

 private:
  char type_;
  uint8_t version_;
  uint8_t address_;
  Protocol protocol_;
  int baud_;
  std::optional<uint8_t> pendingAddress_;
  std::optional<int> pendingBaud_;
  std::optional<Protocol> pendingProtocol_;
  MeasurementModel inputs_;
};

}  // namespace sim
