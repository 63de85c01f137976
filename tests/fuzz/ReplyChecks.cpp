/*
 * Decides which bytes of a reply count and whether a shown value stands among them. CheckingPanel
 * passes the recorded reply through Usable, searches the result with Contains, HoldsSingle or
 * HoldsUint16, and hands the outcome to Require, which ends the process through Fail. The searches
 * accept a match at any offset, so they show that the bytes arrived, not that they stood in the
 * right place.
 */
#include "ReplyChecks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "modbus/ModbusCrc.h"
#include "sim/Ft12Frames.h"

namespace fuzz {

namespace {

// A view, not a copy: the bytes given to SetCurrentInput must stay alive as long as a check can
// still fail.
std::span<const uint8_t> currentInput;

void PrintHex(const char* title, std::span<const uint8_t> bytes) {
  std::fprintf(stderr, "%s (%zu bytes):", title, bytes.size());
  for (const uint8_t b : bytes) std::fprintf(stderr, " %02X", b);
  std::fprintf(stderr, "\n");
}

uint32_t Le32(const uint8_t* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

}  // namespace

bool SoundFt12Frame(std::span<const uint8_t> reply) {
  // Eight bytes make a frame without user data: four of header, then control, address, checksum
  // and end. The length byte counts control, address and user data, so the longest frame is 255
  // plus six. The lower bound also keeps the indexing below in range.
  if (reply.size() < 8 || reply.size() > 255 + 6) return false;
  return sim::Ft12VariableFrame(reply[4], reply[5], Bytes(reply.begin() + 6, reply.end() - 2)) ==
         Bytes(reply.begin(), reply.end());
}

void SetCurrentInput(std::span<const uint8_t> input) { currentInput = input; }

void Fail(const std::string& what, std::span<const uint8_t> reply) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what.c_str());
  PrintHex("reply of the exchange", reply);
  if (!currentInput.empty()) PrintHex("input", currentInput);
  std::abort();
}

std::span<const uint8_t> Usable(const Bytes& reply, bool modbus) {
  if (!modbus) return SoundFt12Frame(reply) ? std::span<const uint8_t>(reply) : std::span<const uint8_t>{};
  if (!modbus::ModbusCheckCrc(reply.data(), int(reply.size()))) return {};
  return std::span<const uint8_t>(reply).first(reply.size() - 2);
}

bool Contains(std::span<const uint8_t> bytes, std::span<const uint8_t> run) {
  // An empty run would be found in any non-empty bytes, so it counts as absent.
  return !run.empty() && std::search(bytes.begin(), bytes.end(), run.begin(), run.end()) != bytes.end();
}

bool HoldsSingle(std::span<const uint8_t> bytes, float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
    const uint32_t word = Le32(&bytes[i]);
    // Bits are compared, so 0.0 does not match -0.0; 1.5 is 3FC00000 and matches 00 00 C0 3F.
    if (word == bits || (std::isnan(value) && std::isnan(std::bit_cast<float>(word)))) return true;
  }
  return false;
}

bool HoldsUint16(std::span<const uint8_t> bytes, uint16_t value) {
  for (size_t i = 0; i + 2 <= bytes.size(); ++i) {
    const unsigned le = bytes[i] | bytes[i + 1] << 8;
    const unsigned be = bytes[i] << 8 | bytes[i + 1];
    if (le == value || be == value) return true;
  }
  return false;
}

void CheckingPanel::Check(bool holds, const std::string& what) const {
  // Without usable bytes the searches fail too; testing this first gives the more exact report.
  Require(!Fresh().empty(), what + " shown although the exchange brought no usable reply", port_.Reply());
  Require(holds, what + " shown from bytes the reply did not bring", port_.Reply());
}

void CheckingPanel::ShowQuantity(serial::Quantity quantity, float value) {
  Check(HoldsSingle(Fresh(), value), "quantity " + std::to_string(int(quantity)) + " = " + std::to_string(value));
}

void CheckingPanel::ShowStatus(uint16_t value) {
  Check(HoldsUint16(Fresh(), value), "status " + std::to_string(value));
}

void CheckingPanel::ShowUserText(const std::array<uint8_t, 32>& oemBytes) {
  Check(Contains(Fresh(), oemBytes), "user text");
}

void CheckingPanel::ShowDeviceClock(const std::array<uint8_t, 7>& time) {
  Check(Contains(Fresh(), time), "device clock");
}

}  // namespace fuzz
