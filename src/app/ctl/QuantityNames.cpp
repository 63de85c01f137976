#include "app/ctl/QuantityNames.h"

#include <iterator>

namespace app {

using serial::Quantity;

namespace {

// In the order of serial::Quantity.
constexpr QuantityName kNames[] = {
    {"I", "A"},     {"U", "V"},     {"F", "Hz"},     {"Ia", "A"},     {"Ib", "A"},   {"Ic", "A"},
    {"Ua", "V"},    {"Ub", "V"},    {"Uc", "V"},     {"Pa", "W"},     {"Pb", "W"},   {"Pc", "W"},
    {"P", "W"},     {"Qa", "var"},  {"Qb", "var"},   {"Qc", "var"},   {"Q", "var"},  {"K", ""},
    {"Fmin", "Hz"}, {"Fmax", "Hz"}, {"Imin", "A"},   {"Imax", "A"},   {"Umin", "V"}, {"Umax", "V"},
    {"Pmin", "W"},  {"Pmax", "W"},  {"Qmin", "var"}, {"Qmax", "var"}, {"Kt", ""},    {"Kn", ""},
};
static_assert(std::size(kNames) == size_t(Quantity::Kn) + 1);

}  // namespace

QuantityName NameOf(Quantity quantity) { return kNames[size_t(quantity)]; }

std::string SymbolWithUnit(Quantity quantity) {
  const QuantityName name = NameOf(quantity);
  return *name.Unit ? std::string(name.Symbol) + "_" + name.Unit : name.Symbol;
}

}  // namespace app
