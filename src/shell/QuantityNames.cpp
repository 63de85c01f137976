#include "shell/QuantityNames.h"

#include "catalog/Quantities.h"

namespace shell {

QuantityName NameOf(serial::Quantity quantity) {
  const catalog::QuantityFacts& facts = catalog::Facts(quantity);
  return {facts.Symbol, facts.LogUnit};
}

std::string SymbolWithUnit(serial::Quantity quantity) {
  const QuantityName name = NameOf(quantity);
  return *name.Unit ? std::string(name.Symbol) + "_" + name.Unit : name.Symbol;
}

}  // namespace shell
