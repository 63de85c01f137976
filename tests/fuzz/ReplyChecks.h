// What a fuzz run holds the program to: a value it shows, a device it accepts or a sample
// it keeps stands in the bytes the reply of that exchange brought. A broken rule ends the
// process with a report, so both libFuzzer and the test driver see a crash.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzInput.h"
#include "RecordingOpener.h"
#include "link/Panel.h"

namespace fuzz {

// The input in progress, printed with a failure (the test driver sets it).
void SetCurrentInput(std::span<const uint8_t> input);
[[noreturn]] void Fail(const std::string& what, std::span<const uint8_t> reply);
inline void Require(bool holds, const std::string& what, std::span<const uint8_t> reply) {
  if (!holds) Fail(what, reply);
}

// One sound FT1.2 variable-length frame: rebuilt byte for byte from its control field,
// address and user data.
bool SoundFt12Frame(std::span<const uint8_t> reply);
// The bytes a value may come from: all of an FT1.2 reply that is one sound frame; of a
// Modbus reply those before a good CRC. None from any other reply.
std::span<const uint8_t> Usable(const Bytes& reply, bool modbus);

bool Contains(std::span<const uint8_t> bytes, std::span<const uint8_t> run);
// Four bytes in a row that hold the single, least significant first (any NaN for a NaN).
bool HoldsSingle(std::span<const uint8_t> bytes, float value);
// Two bytes in a row that hold the value, in either byte order.
bool HoldsUint16(std::span<const uint8_t> bytes, uint16_t value);

// The panel of a poll, checking every call against the reply of the exchange in progress.
class CheckingPanel final : public serial::Panel {
 public:
  CheckingPanel(const RecordingOpener& port, bool modbus) : port_(port), modbus_(modbus) {}

  void ShowQuantity(serial::Quantity quantity, float value) override;
  void ShowStatus(uint16_t value) override;
  void ShowUserText(const std::array<uint8_t, 32>& oemBytes) override;
  void ShowDeviceClock(const std::array<uint8_t, 7>& time) override;

 private:
  void Check(bool holds, const std::string& what) const;
  std::span<const uint8_t> Fresh() const { return Usable(port_.Reply(), modbus_); }

  const RecordingOpener& port_;
  bool modbus_;
};

}  // namespace fuzz
