// What distinguishes the MV90 models: which quantities each type code measures, in the
// order its class 2 data and its snapshot carry them, and the line settings of the two
// protocols and baud codes that the instruments accept.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/SerialPort.h"

namespace sim {

// Measured quantities in the order of FT1.2 objects 1 to 16 and of the Modbus block from
// register 12. A single-phase current I is kept as Ia, a single-phase voltage U as Ua.
enum class Measured { F, Ia, Ib, Ic, Ua, Ub, Uc, Pa, Pb, Pc, P, Qa, Qb, Qc, Q, K };
inline constexpr int MeasuredCount = 16;

// Setpoints in the order of FT1.2 objects 51 to 60 and of Modbus registers 110 to 128.
enum class Setpoint { Fmin, Fmax, Imin, Imax, Umin, Umax, Pmin, Pmax, Qmin, Qmax };
inline constexpr int SetpointCount = 10;

enum class Protocol { Ft12, Modbus };

// One of A B C K P T a b.
bool IsKnownType(char type);
// The quantities a type measures, in the order of its class 2 data and its FT1.2
// snapshot. Types K, P and T measure K only from version 1 on.
std::span<const Measured> MeasuredOf(char type, uint8_t version);

// FT1.2 runs 8E1, Modbus RTU 8N2.
platform::LineSettings LineSettingsOf(Protocol protocol, int baud);

// Baud codes 4 to 11 stand for 1200 to 115200 baud.
std::optional<int> BaudOfCode(uint8_t code);
bool IsOfferedBaud(int baud);

// Microseconds of one character (11 bits) at a baud rate.
int64_t CharUs(int baud);
// The silence that ends a Modbus RTU frame: 3.5 characters, and a fixed 1750 us above
// 19200 baud, as the Modbus serial line guide sets it.
int64_t ModbusSilenceUs(int baud);

}  // namespace sim
