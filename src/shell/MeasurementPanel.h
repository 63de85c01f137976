// The measurement panel of the main window: the value boxes, each quantity in the box the
// catalogue gives it for the device type, and the texts of quantities, the status register,
// the user text and the instrument's clock.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalog/Instruments.h"
#include "link/MainState.h"
#include "link/Panel.h"
#include "ui/Controls.h"

namespace shell {

using catalog::Box;
using catalog::BoxCount;
// The box that shows the quantity for a device type; none when the type does not use it.
using catalog::QuantityBox;

// The main window hands its boxes over by reference.
struct PanelBoxes {
  ui::Edit& EditUa;
  ui::Edit& EditUb;
  ui::Edit& EditUc;
  ui::Edit& EditIa;
  ui::Edit& EditIb;
  ui::Edit& EditIc;
  ui::Edit& EditPa;
  ui::Edit& EditPb;
  ui::Edit& EditPc;
  ui::Edit& EditP;
  ui::Edit& EditQa;
  ui::Edit& EditQb;
  ui::Edit& EditQc;
  ui::Edit& EditQ;
  ui::Edit& EditK;
  ui::Edit& EditKn;
  ui::Edit& EditKt;
  ui::Edit& EditMin1;
  ui::Edit& EditMax1;
  ui::Edit& EditMin2;
  ui::Edit& EditMax2;
  ui::Edit& EditStatus;
  ui::Edit& EditUserText;
  ui::Edit& EditDate;
  ui::Edit& EditTime;

  ui::Edit& operator[](Box box) const;
};

// Label, number in the quantity's format ("%-10.Nf") and unit, joined with nothing between.
std::string QuantityText(serial::Quantity quantity, float value, char decimalSeparator);
// The user text's OEM bytes up to the first zero byte (all 32 when there is none), in UTF-8.
std::string UserTextUtf8(const std::array<uint8_t, 32>& oemBytes);

class MeasurementPanel final : public serial::Panel {
 public:
  // The device type is read from the state at every show; the decimal separator is the
  // user's regional one unless a test sets another.
  MeasurementPanel(PanelBoxes boxes, const serial::MainState& state, char decimalSeparator);
  MeasurementPanel(PanelBoxes boxes, const serial::MainState& state);

  const PanelBoxes& Boxes() const { return boxes_; }
  // Told of every value after its box shows it, as the instrument sent it (a measurement log
  // keeps the numbers, not their texts), and of the end of every pass.
  void AddListener(serial::Panel& listener) { listeners_.push_back(&listener); }
  void RemoveListener(serial::Panel& listener) { std::erase(listeners_, &listener); }

  void ShowQuantity(serial::Quantity quantity, float value) override;
  // Four upper-case hexadecimal digits.
  void ShowStatus(uint16_t value) override;
  // The OEM bytes up to the first zero byte, converted to UTF-8.
  void ShowUserText(const std::array<uint8_t, 32>& oemBytes) override;
  // Date "d.m.yyyy" and time "h:m:s.ms", no leading zeros.
  void ShowDeviceClock(const std::array<uint8_t, 7>& time) override;
  void PassEnded() override;

  // The values shown since the last ForgetValues, each box's last as the instrument sent it,
  // and the user text: what a configuration file of the instrument is made of.
  const std::map<Box, float>& Values() const { return values_; }
  const std::optional<std::string>& UserText() const { return userText_; }
  void ForgetValues();

 private:
  PanelBoxes boxes_;
  const serial::MainState& state_;
  char decimalSeparator_;
  // Copied before each call: a listener may leave while it is told.
  std::vector<serial::Panel*> listeners_;
  template <class Call>
  void Tell(Call call) {
    for (serial::Panel* listener : std::vector(listeners_)) call(*listener);
  }
  std::map<Box, float> values_;
  std::optional<std::string> userText_;
};

}  // namespace shell
