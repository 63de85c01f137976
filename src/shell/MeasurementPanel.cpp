#include "shell/MeasurementPanel.h"

#include <cstdio>

#include "ft12/Ft12Messages.h"
#include "platform/CodePage.h"
#include "platform/DecimalSeparator.h"
#include "platform/NumberFormat.h"

namespace shell {

using serial::Quantity;

namespace {

constexpr int NumberWidth = 10;

}  // namespace

// The order must follow enum Box, including Kn before Kt, because the box's number is the index.
// The array size only catches too many entries; a missing one would leave a null pointer at the
// end.
ui::Edit& PanelBoxes::operator[](Box box) const {
  const std::array<ui::Edit*, BoxCount> all = {
      &EditUa,   &EditUb,   &EditUc,   &EditIa,     &EditIb,       &EditIc,   &EditPa,   &EditPb, &EditPc,
      &EditP,    &EditQa,   &EditQb,   &EditQc,     &EditQ,        &EditK,    &EditKn,   &EditKt, &EditMin1,
      &EditMax1, &EditMin2, &EditMax2, &EditStatus, &EditUserText, &EditDate, &EditTime,
  };
  return *all[size_t(box)];
}

std::string QuantityText(Quantity quantity, float value, char decimalSeparator) {
  const catalog::QuantityFacts& facts = catalog::Facts(quantity);
  return std::string(facts.Symbol) + " = " +
         platform::FormatFixed(value, facts.Decimals, NumberWidth, decimalSeparator) + facts.PanelUnit;
}

std::string UserTextUtf8(const std::array<uint8_t, 32>& oemBytes) {
  // The length test comes before the byte is read, so a text that fills all 32 bytes ends the loop
  // without reading past the array.
  size_t length = 0;
  while (length < oemBytes.size() && oemBytes[length] != 0) ++length;
  return platform::OemToUtf8(oemBytes.data(), length);
}

// The state and the edits behind the boxes are held by reference, so they must outlive the panel.
MeasurementPanel::MeasurementPanel(PanelBoxes boxes, const serial::MainState& state, char decimalSeparator)
    : boxes_(boxes), state_(state), decimalSeparator_(decimalSeparator) {}

// The regional separator is read once here; a later change of the setting does not reach an
// existing panel.
MeasurementPanel::MeasurementPanel(PanelBoxes boxes, const serial::MainState& state)
    : MeasurementPanel(boxes, state, platform::DecimalSeparator()) {}

void MeasurementPanel::ShowQuantity(Quantity quantity, float value) {
  if (const auto box = QuantityBox(state_.DeviceType, quantity)) {
    boxes_[*box].SetText(QuantityText(quantity, value, decimalSeparator_));
    values_[*box] = value;
  }
  Tell([&](serial::Panel& l) { l.ShowQuantity(quantity, value); });
}

void MeasurementPanel::ShowStatus(uint16_t value) {
  char text[5];
  std::snprintf(text, sizeof text, "%04X", unsigned(value));
  boxes_.EditStatus.SetText(text);
  Tell([&](serial::Panel& l) { l.ShowStatus(value); });
}

void MeasurementPanel::ShowUserText(const std::array<uint8_t, 32>& oemBytes) {
  userText_ = UserTextUtf8(oemBytes);
  boxes_.EditUserText.SetText(*userText_);
  Tell([&](serial::Panel& l) { l.ShowUserText(oemBytes); });
}

void MeasurementPanel::ShowDeviceClock(const std::array<uint8_t, 7>& time) {
  using std::to_string;
  const platform::LocalTime t = ft12::DecodeTime(time);
  boxes_.EditDate.SetText(to_string(t.Day) + "." + to_string(t.Month) + "." + to_string(t.Year));
  boxes_.EditTime.SetText(to_string(t.Hour) + ":" + to_string(t.Minute) + ":" + to_string(t.Second) + "." +
                          to_string(t.Millisecond));
  Tell([&](serial::Panel& l) { l.ShowDeviceClock(time); });
}

void MeasurementPanel::PassEnded() {
  Tell([](serial::Panel& l) { l.PassEnded(); });
}

void MeasurementPanel::ForgetValues() {
  values_.clear();
  userText_.reset();
}

}  // namespace shell
