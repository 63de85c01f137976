// The names scripts read the quantities by (CSV columns, JSON, MQTT topics and Home
// Assistant): the panel's symbol and its unit in Latin letters ("V" for the panel's volt
// sign "B", "W" for "Вт", "var" for "вар"), as the instrument catalogue names them.
#pragma once

#include <string>

#include "link/Panel.h"

namespace shell {

struct QuantityName {
  const char* Symbol;  // "Ua", "Pmax", "K"
  const char* Unit;    // "V", "W", "var", "A", "Hz"; "" for a ratio or the power factor
};

QuantityName NameOf(serial::Quantity quantity);

// The symbol, then the unit after an underscore when there is one: "Ua_V", "Pmax_W", "K".
std::string SymbolWithUnit(serial::Quantity quantity);

}  // namespace shell
