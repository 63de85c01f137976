/*
 * Looks up constant tables and works out link timing for the two protocols. The functions keep no
 * state, and the spans handed out view static arrays, so they stay valid while the program runs.
 */
#include "sim/InstrumentTypes.h"

#include <array>
#include <string_view>

namespace sim {

namespace {

using enum Measured;

constexpr std::array<Measured, 1> SingleCurrent{Ia};
constexpr std::array<Measured, 1> SingleVoltage{Ua};
constexpr std::array<Measured, 1> Frequency{F};
constexpr std::array<Measured, 3> ThreeCurrents{Ia, Ib, Ic};
constexpr std::array<Measured, 3> ThreeVoltages{Ua, Ub, Uc};
constexpr std::array<Measured, 15> PowerQuantities{Ia, Ib, Ic, Ua, Ub, Uc, Pa, Pb, Pc, P, Qa, Qb, Qc, Q, K};

constexpr std::array<int, 8> OfferedBauds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

}  // namespace

bool IsKnownType(char type) { return type != 0 && std::string_view("ABCKPTab").find(type) != std::string_view::npos; }

std::span<const Measured> MeasuredOf(char type, uint8_t version) {
  switch (type) {
    case 'A':
      return SingleCurrent;
    case 'B':
      return SingleVoltage;
    case 'C':
      return Frequency;
    case 'a':
      return ThreeCurrents;
    case 'b':
      return ThreeVoltages;
    case 'K':
    case 'P':
    case 'T':
      // K stands last in the table, so cutting it to 14 entries for version 0 drops K and nothing
      // else.
      return std::span<const Measured>(PowerQuantities).first(version == 0 ? 14 : 15);
    default:
      return {};
  }
}

platform::LineSettings LineSettingsOf(Protocol protocol, int baud) {
  if (protocol == Protocol::Ft12) return {baud, 8, platform::Parity::Even, 1};
  return {baud, 8, platform::Parity::None, 2};
}

std::optional<int> BaudOfCode(uint8_t code) {
  if (code < 4 || code >= 4 + OfferedBauds.size()) return std::nullopt;
  // Code 4 gives index 0, 1200 baud; code 8 gives index 4, 19200 baud.
  return OfferedBauds[code - 4];
}

bool IsOfferedBaud(int baud) {
  for (int b : OfferedBauds)
    if (b == baud) return true;
  return false;
}

// Adding half the divisor rounds to the nearest microsecond: 573 at 19200 baud. The rate must not
// be zero.
int64_t CharUs(int baud) { return (11 * int64_t{1000000} + baud / 2) / baud; }

int64_t ModbusSilenceUs(int baud) {
  if (baud > 19200) return 1750;
  // 3.5 characters of 11 bits are 38.5 bits, hence 38500000 bit-microseconds; 9600 baud gives 4010
  // us.
  return (int64_t{38500000} + baud / 2) / baud;
}

}  // namespace sim
