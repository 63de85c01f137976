/*
 * Holds the state the protocol stations act on. Measured values are not stored but asked of
 * inputs_ for a given moment, and a quantity outside the type's list reads 0. Written link
 * settings wait in the pending members until CommitSettings.
 */
#include "sim/Instrument.h"

#include <algorithm>
#include <string_view>

namespace sim {

namespace {

constexpr std::array<float, SetpointCount> DefaultSetpoints{49.5f,  50.5f,  0.5f,    5.5f,  200.0f,
                                                            250.0f, 100.0f, 3000.0f, 50.0f, 1500.0f};

std::array<uint8_t, UserTextLength> DefaultUserText() {
  constexpr std::string_view text = "MV90 simulator";
  std::array<uint8_t, UserTextLength> bytes;
  // The 14 characters of the text are followed by 18 spaces.
  bytes.fill(' ');
  std::copy(text.begin(), text.end(), bytes.begin());
  return bytes;
}

}  // namespace

Instrument::Instrument(const InstrumentConfig& config)
    : Setpoints(DefaultSetpoints),
      UserText(DefaultUserText()),
      type_(config.Type),
      version_(config.Version),
      address_(config.Address),
      protocol_(config.LinkProtocol),
      baud_(config.Baud),
      inputs_(config.Seed, config.DriftFraction) {}

void Instrument::CommitSettings() {
  // Each setting is taken on its own; one without a pending write keeps its value.
  if (pendingAddress_) address_ = *pendingAddress_;
  if (pendingBaud_) baud_ = *pendingBaud_;
  if (pendingProtocol_) protocol_ = *pendingProtocol_;
  pendingAddress_.reset();
  pendingBaud_.reset();
  pendingProtocol_.reset();
}

bool Instrument::Measures(Measured quantity) const {
  const auto list = MeasuredList();
  return std::find(list.begin(), list.end(), quantity) != list.end();
}

float Instrument::Value(Measured quantity, int64_t atUs) const {
  return Measures(quantity) ? inputs_.Value(quantity, atUs) : 0.0f;
}

void Instrument::TakeSnapshot(uint16_t number, int64_t atUs) {
  Stored.Number = number;
  // Goes over the whole range, so no value of an earlier snapshot survives.
  for (int q = 0; q < MeasuredCount; ++q) Stored.Values[q] = Value(Measured(q), atUs);
}

void Instrument::Calibrate(int input, float applied) {
  Calibrations[input] = applied;
  // Relies on Ia to Uc following one another in Measured: input 4 becomes Ia + 3, which is Ua. The
  // input must be 0 to 6, as it also indexes Calibrations.
  inputs_.SetNominal(input == 0 ? Measured::F : Measured(int(Measured::Ia) + input - 1), applied);
}

}  // namespace sim
