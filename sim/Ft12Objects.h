// The application side of an FT1.2 instrument: the ASDUs (IEC 60870-5-101 layout, one-byte
// cause and common address, two-byte object address) it takes in user data and the ASDUs
// it answers with, over the objects of the instrument.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/Instrument.h"

namespace sim {

class Ft12Objects {
 public:
  explicit Ft12Objects(Instrument& instrument) : instrument_(instrument) {}

  // Carries out the ASDU of a user data frame received at atUs. Returns the ASDU to
  // answer with, or nothing when a plain acknowledgement answers it.
  std::optional<std::vector<uint8_t>> UserData(const std::vector<uint8_t>& asdu, int64_t atUs);
  // Class 1 data waits after a clock synchronisation: its confirmation with the clock.
  bool Class1Pending() const { return clockConfirmationPending_; }
  std::optional<std::vector<uint8_t>> Class1(int64_t atUs);
  // Class 2 data: the type's measured values as short floats with a three-byte time.
  std::vector<uint8_t> Class2(int64_t atUs) const;

 private:
  using Asdu = std::vector<uint8_t>;
  std::optional<Asdu> ObjectRead(uint16_t object, int64_t atUs) const;
  std::optional<Asdu> ClockSync(const std::vector<uint8_t>& asdu, int64_t atUs);
  std::optional<Asdu> ParameterRead(uint16_t object, int64_t atUs) const;
  std::optional<Asdu> ParameterWrite(uint16_t object, const uint8_t* value, int length, int64_t atUs);
  // The value of a type 160 object, or nothing when the instrument has no such object.
  std::optional<std::vector<uint8_t>> ParameterValue(uint16_t object, int64_t atUs) const;
  // Nothing when the instrument has no such object; false when the value does not fit it.
  std::optional<bool> StoreParameter(uint16_t object, const uint8_t* value, int length, int64_t atUs);
  Asdu Header(uint8_t type, uint8_t count, uint8_t cause, uint16_t object) const;
  // The request's header sent back with the negative bit and the cause of refusal.
  Asdu Refusal(const std::vector<uint8_t>& asdu, uint8_t cause) const;

  Instrument& instrument_;
  bool clockConfirmationPending_ = false;
};

}  // namespace sim
