/*
 * Computes an instrument's inputs from a seed, a stream number and a time, with no generator state
 * that advances between calls. Value scales a nominal by interpolated random points, while
 * AdcSample adds hashed noise to a sine wave. Both draw on Random, so the order of calls does not
 * matter.
 */
#include "sim/Measurement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

namespace {

constexpr int64_t WanderStepUs = 1000000;
// Channels use streams 100 to 106, apart from the quantities' streams 0 to 15.
constexpr int AdcStreamBase = 100;

// The SplitMix64 mixing step, which turns neighbouring inputs into widely differing outputs.
uint64_t SplitMix64(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// A balanced three-phase load at power factor 0.9.
std::array<float, MeasuredCount> DefaultNominals() {
  constexpr double Pf = 0.9;
  const double sinPhi = std::sqrt(1 - Pf * Pf);
  const double i[3] = {5.0, 4.9, 5.1};
  const double u[3] = {230.0, 229.0, 231.0};
  std::array<float, MeasuredCount> n{};
  n[int(Measured::F)] = 50.0f;
  double p = 0;
  double q = 0;
  for (int k = 0; k < 3; ++k) {
    // Adding k relies on the three phases of a quantity standing next to each other in Measured.
    n[int(Measured::Ia) + k] = float(i[k]);
    n[int(Measured::Ua) + k] = float(u[k]);
    n[int(Measured::Pa) + k] = float(u[k] * i[k] * Pf);
    n[int(Measured::Qa) + k] = float(u[k] * i[k] * sinPhi);
    p += u[k] * i[k] * Pf;
    q += u[k] * i[k] * sinPhi;
  }
  n[int(Measured::P)] = float(p);
  n[int(Measured::Q)] = float(q);
  n[int(Measured::K)] = float(Pf);
  return n;
}

}  // namespace

MeasurementModel::MeasurementModel(uint64_t seed, double driftFraction)
    : seed_(seed), driftFraction_(driftFraction), nominal_(DefaultNominals()) {}

float MeasurementModel::Value(Measured quantity, int64_t atUs) const {
  const float nominal = nominal_[int(quantity)];
  if (driftFraction_ == 0) return nominal;
  return float(nominal * (1 + driftFraction_ * Wander(int(quantity), atUs)));
}

uint16_t MeasurementModel::AdcSample(int channel, int64_t atUs) const {
  const double noise = 16 * Random(AdcStreamBase + channel, atUs);
  if (channel == 6) return uint16_t(std::lround(40960 + noise));
  // Phases lag by 0, 120 and 240 degrees; channels 0 and 3 share a phase, so voltage and current
  // run together.
  const double phase = 2 * std::numbers::pi * (channel % 3) / 3;
  const double wave = std::sin(2 * std::numbers::pi * 50 * double(atUs) / 1e6 - phase);
  const double amplitude = channel < 3 ? 12000 : 20000;
  return uint16_t(std::clamp(std::lround(32768 + amplitude * wave + noise), 0L, 65535L));
}

double MeasurementModel::Wander(int stream, int64_t atUs) const {
  const int64_t step = atUs / WanderStepUs;
  // At 2250000 us the step is 2 and frac 0.25, giving three quarters of point 2 and one quarter of
  // point 3. Neighbouring steps share a point, so the curve has no jumps.
  const double frac = double(atUs % WanderStepUs) / WanderStepUs;
  return Random(stream, step) * (1 - frac) + Random(stream, step + 1) * frac;
}

double MeasurementModel::Random(int stream, int64_t step) const {
  const uint64_t h = SplitMix64(seed_ ^ SplitMix64(uint64_t(stream) << 40 ^ uint64_t(step)));
  // The top 53 bits divided by 2^52 lie in [0, 2), and the subtraction moves them to [-1, 1).
  return double(h >> 11) / double(uint64_t{1} << 52) - 1;
}

}  // namespace sim
