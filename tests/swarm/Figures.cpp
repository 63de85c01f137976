/*
 * Sums the counters of single runs into a total and prints it as a short report. Add is called on
 * the total with each finished run; Print only reads.
 */
#include "Figures.h"

#include <cinttypes>
#include <cstdio>

namespace swarm {

void Figures::Add(const Figures& run) {
  Runs += run.Runs;
  Ft12Exchanges += run.Ft12Exchanges;
  ModbusExchanges += run.ModbusExchanges;
  for (int k = 0; k < FaultKindCount; ++k) Faults[size_t(k)] += run.Faults[size_t(k)];
  // Indexing creates a missing action at zero, so a kind first seen in this run is simply added.
  for (const auto& [kind, count] : run.Actions) Actions[kind] += count;
  BoxesChecked += run.BoxesChecked;
  Violations += run.Violations;
}

void Figures::Print(uint64_t seed) const {
  // The seed is padded to 16 hex digits: 255 prints as 00000000000000ff.
  std::printf("swarm seed %016" PRIx64 ": %ld runs\n", seed, Runs);
  std::printf("exchanges: FT1.2 %ld, Modbus %ld\n", Ft12Exchanges, ModbusExchanges);
  std::printf("faults injected:");
  for (int k = 0; k < FaultKindCount; ++k)
    std::printf("%s %s %ld", k ? "," : "", FaultName(FaultKind(k)), Faults[size_t(k)]);
  // The total is printed ahead of the single counts, hence a loop of its own.
  long actions = 0;
  for (const auto& entry : Actions) actions += entry.second;
  std::printf("\noperator actions: %ld (", actions);
  const char* separator = "";
  for (const auto& [kind, count] : Actions) {
    std::printf("%s%s %ld", separator, kind.c_str(), count);
    separator = ", ";
  }
  std::printf(")\nbox texts checked against their reply: %ld\nviolations: %ld\n", BoxesChecked, Violations);
}

}  // namespace swarm
