#include "Faults.h"

#include <algorithm>
#include <cstdio>

namespace swarm {

namespace {

constexpr double OffChance = 0.35;
constexpr double EchoingAdapterChance = 0.25;
constexpr double MaxProbability = 0.12;

bool On(const std::array<bool, FaultKindCount>& drawn, FaultKind kind) { return drawn[size_t(kind)]; }

// Late: now and then within the reply timer's patience, mostly well past it.
int64_t LateUs(Random& random) {
  // Three in ten are 0.5 to 5 ms late, the rest 40 to 600 ms.
  return random.Chance(0.3) ? random.Between(500, 5000) : random.Between(40000, 600000);
}

std::vector<uint8_t> StrayBytes(Random& random) {
  std::vector<uint8_t> bytes(size_t(random.Between(1, 4)));
  for (uint8_t& b : bytes) b = uint8_t(random.Next());
  return bytes;
}

}  // namespace

const char* FaultName(FaultKind kind) {
  static const char* const names[] = {
      "no answer", "late", "cut", "bad checksum or CRC", "stray bytes", "echo", "Modbus exception", "parity error"};
  return names[size_t(kind)];
}

FaultPlan::FaultPlan(Random& random) {
  for (double& p : probability_) p = random.Chance(OffChance) ? 0.0 : random.Unit() * MaxProbability;
  echoes_ = random.Chance(EchoingAdapterChance);
  probability_[size_t(FaultKind::Echo)] = echoes_ ? 1.0 : 0.0;
}

ReplyFaults FaultPlan::Draw(Random& random, bool modbus) const {
  ReplyFaults f;
  for (int k = 0; k < FaultKindCount; ++k)
    f.Drawn[size_t(k)] = probability_[size_t(k)] > 0 && random.Chance(probability_[size_t(k)]);
  f.Drawn[size_t(FaultKind::Exception)] = f.Drawn[size_t(FaultKind::Exception)] && modbus;
  f.Drawn[size_t(FaultKind::Parity)] = f.Drawn[size_t(FaultKind::Parity)] && !modbus;
  sim::FaultSwitches& s = f.Switches;
  s.NoAnswer = On(f.Drawn, FaultKind::NoAnswer);
  s.BadChecksum = On(f.Drawn, FaultKind::BadChecksum);
  if (On(f.Drawn, FaultKind::Late)) s.LateUs = LateUs(random);
  if (On(f.Drawn, FaultKind::Cut)) {
    s.CutPauseUs = random.Between(1000, 120000);
    s.CutAfterBytes = random.Between(1, 40);
  }
  if (On(f.Drawn, FaultKind::Stray)) s.StrayBytes = StrayBytes(random);
  if (On(f.Drawn, FaultKind::Exception)) s.ExceptionCode = uint8_t(random.Between(1, 4));
  f.Echo = On(f.Drawn, FaultKind::Echo);
  f.Parity = On(f.Drawn, FaultKind::Parity);
  return f;
}

std::string FaultPlan::Describe() const {
  std::string text;
  for (int k = 0; k < FaultKindCount; ++k) {
    char part[64];
    std::snprintf(part, sizeof part, "%s%s %.3f", k ? ", " : "", FaultName(FaultKind(k)), probability_[size_t(k)]);
    text += part;
  }
  return text;
}

}  // namespace swarm
