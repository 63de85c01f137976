// The one source of chance of a swarm run: splitmix64, seeded once from the run's seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace swarm {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1; n must be above 0.
  size_t Below(size_t n) { return size_t(Next() % n); }
  int Between(int low, int high) { return low + int(Below(size_t(high - low + 1))); }
  double Unit() { return double(Next() >> 11) / double(uint64_t{1} << 53); }
  bool Chance(double p) { return Unit() < p; }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[Below(items.size())];
  }

 private:
  uint64_t state_;
};

// The seed of the run after the one with this seed: a run replays alone from its own seed.
inline uint64_t NextRunSeed(uint64_t seed) { return Random(seed).Next(); }

}  // namespace swarm
