// The inputs of an instrument: nominal values that wander a little with time, and the raw
// samples of its converter channels. Everything is a pure function of the seed and the
// time asked for, so a run is repeated exactly from its seed.
#pragma once

#include <array>
#include <cstdint>

#include "sim/InstrumentTypes.h"

namespace sim {

class MeasurementModel {
 public:
  // driftFraction: every value stays within nominal × (1 ± driftFraction).
  MeasurementModel(uint64_t seed, double driftFraction);

  float Value(Measured quantity, int64_t atUs) const;
  void SetNominal(Measured quantity, float value) { nominal_[int(quantity)] = value; }

  // Channels 0 to 6: Ia, Ib, Ic, Ua, Ub, Uc (50 Hz waves around mid-scale), Vref.
  uint16_t AdcSample(int channel, int64_t atUs) const;

 private:
  // A smooth wander in [-1, 1]: straight lines between random points one second apart.
  double Wander(int stream, int64_t atUs) const;
  double Random(int stream, int64_t step) const;

  uint64_t seed_;
  double driftFraction_;
  std::array<float, MeasuredCount> nominal_;
};

}  // namespace sim
