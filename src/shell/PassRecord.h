// What one poll pass brought, as the instrument sent it: every value a valid reply carried,
// by the box that shows it, and nothing for a box whose reply was missing or not valid. The
// measurement log, the JSON of poll and the MQTT gateway all read a pass from here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/MainState.h"
#include "link/Panel.h"
#include "shell/MeasurementPanel.h"

namespace shell {

struct BoxValue {
  serial::Quantity Quantity;
  float Value;
};

struct PassValues {
  std::array<std::optional<BoxValue>, BoxCount> Quantities;  // by Box
  std::optional<uint16_t> Status;
  std::optional<std::string> UserText;  // UTF-8, up to the first zero byte
  std::optional<std::array<uint8_t, 7>> DeviceClock;

  bool Empty() const;
};

// Collects the values of a pass as the poll shows them, for the type identified; a later
// value for a box wins.
class PassRecord final : public serial::Panel {
 public:
  explicit PassRecord(const serial::MainState& state) : state_(state) {}

  void ShowQuantity(serial::Quantity quantity, float value) override;
  void ShowStatus(uint16_t value) override;
  void ShowUserText(const std::array<uint8_t, 32>& oemBytes) override;
  void ShowDeviceClock(const std::array<uint8_t, 7>& time) override;

  const PassValues& Values() const { return values_; }
  // Forgets the values, for the next pass.
  void Clear() { values_ = {}; }

 private:
  const serial::MainState& state_;
  PassValues values_;
};

// The panel tells the listener of every value it shows while this lives, and no longer.
class PanelListening {
 public:
  PanelListening(MeasurementPanel& panel, serial::Panel& listener) : panel_(panel), listener_(listener) {
    panel_.AddListener(listener_);
  }
  ~PanelListening() { panel_.RemoveListener(listener_); }
  PanelListening(const PanelListening&) = delete;
  PanelListening& operator=(const PanelListening&) = delete;

 private:
  MeasurementPanel& panel_;
  serial::Panel& listener_;
};

// One quantity of a pass: the box, the quantity, its symbol, value and unit.
struct QuantityRecord {
  shell::Box Box;
  serial::Quantity Quantity;
  std::string Symbol;
  float Value;
  std::string Unit;  // empty for none
};

// The quantity the box shows for the type; none for a box of no quantity or that the type
// does not use.
std::optional<serial::Quantity> BoxQuantity(uint8_t type, Box box);
// The quantities the panel shows for the type and version, in the order of the boxes.
std::vector<serial::Quantity> ShownQuantities(uint8_t type, uint8_t version);

// The quantities the pass brought that the panel shows for the type and version, in the
// order of the boxes.
std::vector<QuantityRecord> PassQuantities(const PassValues& values, uint8_t type, uint8_t version);

}  // namespace shell
