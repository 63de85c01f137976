// What the program knows of each quantity, whatever the type that has it: its symbol, how
// the panel shows it (decimals, unit), its column in the measurement log, and where the
// instrument keeps it: its FT1.2 object, its Modbus input register and, for an input that can
// be calibrated, the FT1.2 object of its calibration.
#pragma once

#include <array>
#include <cstdint>

#include "link/Panel.h"

namespace catalog {

using serial::Quantity;

struct QuantityFacts {
  const char* Symbol;  // "Ia"; the panel shows "Ia = ", the calibration dialog offers "Ia"
  int Decimals;
  const char* PanelUnit;  // "A", "B" (the Latin B reads as the Cyrillic В of вольт), "Hz", "Вт", "вар"
  const char* LogUnit;    // the log's column is the symbol, then "_" and this unit when there is one
  uint16_t Ft12Object;
  uint16_t ModbusRegister;   // the first of the two registers of its float
  uint16_t Ft12Calibration;  // 0: not an input that is calibrated
};

// The single-phase I and U share the objects and registers of Ia and Ua.
// clang-format off
inline constexpr std::array<QuantityFacts, size_t(Quantity::Kn) + 1> Quantities{{
    {"I", 3, "A", "A", 2, 14, 102},
    {"U", 2, "B", "V", 5, 20, 105},
    {"F", 4, "Hz", "Hz", 1, 12, 101},
    {"Ia", 3, "A", "A", 2, 14, 102},   {"Ib", 3, "A", "A", 3, 16, 103},   {"Ic", 3, "A", "A", 4, 18, 104},
    {"Ua", 2, "B", "V", 5, 20, 105},   {"Ub", 2, "B", "V", 6, 22, 106},   {"Uc", 2, "B", "V", 7, 24, 107},
    {"Pa", 2, "Вт", "W", 8, 26, 0},    {"Pb", 2, "Вт", "W", 9, 28, 0},    {"Pc", 2, "Вт", "W", 10, 30, 0},
    {"P", 2, "Вт", "W", 11, 32, 0},
    {"Qa", 2, "вар", "var", 12, 34, 0}, {"Qb", 2, "вар", "var", 13, 36, 0}, {"Qc", 2, "вар", "var", 14, 38, 0},
    {"Q", 2, "вар", "var", 15, 40, 0},
    {"K", 4, "", "", 16, 42, 0},
    {"Fmin", 4, "Hz", "Hz", 51, 110, 0},  {"Fmax", 4, "Hz", "Hz", 52, 112, 0},
    {"Imin", 3, "A", "A", 53, 114, 0},    {"Imax", 3, "A", "A", 54, 116, 0},
    {"Umin", 2, "B", "V", 55, 118, 0},    {"Umax", 2, "B", "V", 56, 120, 0},
    {"Pmin", 1, "Вт", "W", 57, 122, 0},   {"Pmax", 1, "Вт", "W", 58, 124, 0},
    {"Qmin", 1, "вар", "var", 59, 126, 0}, {"Qmax", 1, "вар", "var", 60, 128, 0},
    {"Kt", 1, "", "", 71, 100, 0},
    {"Kn", 1, "", "", 72, 102, 0},
}};
// clang-format on

// A quantity added to serial::Quantity without its row here would be all zeros.
constexpr bool EveryQuantityHasItsRow() {
  for (const QuantityFacts& facts : Quantities)
    if (facts.Symbol == nullptr) return false;
  return true;
}
static_assert(EveryQuantityHasItsRow());

constexpr const QuantityFacts& Facts(Quantity quantity) { return Quantities[size_t(quantity)]; }

}  // namespace catalog
