/*
 * Turns values received from the instrument into the texts of the panel's boxes. A quantity passes
 * through two tables: one, indexed by the quantity itself, gives label, decimals and unit; the
 * other, searched by device type, gives the box. The same quantity can therefore land in different
 * boxes on different instruments, or in none. Each show method fills its box first and then hands
 * the unformatted value to the listener, if one is set.
 */
#include "shell/MeasurementPanel.h"

#include <cstdio>
#include <span>

#include "ft12/Ft12Messages.h"
#include "platform/CodePage.h"
#include "platform/DecimalSeparator.h"
#include "platform/NumberFormat.h"

namespace shell {

using serial::Quantity;

namespace {

constexpr int NumberWidth = 10;
constexpr const char* Ampere = "A";
constexpr const char* Volt = "B";  // Latin B, which reads as the Cyrillic В of вольт
constexpr const char* Hertz = "Hz";
constexpr const char* Watt = "Вт";
constexpr const char* Var = "вар";
constexpr const char* NoUnit = "";

// A row carries no key of its own: its position in the table ties it to its quantity.
struct QuantityFormat {
  const char* Label;
  int Decimals;
  const char* Unit;
};

// In the order of serial::Quantity.
constexpr QuantityFormat Formats[] = {
    {"I = ", 3, Ampere},    {"U = ", 2, Volt},      {"F = ", 4, Hertz},   {"Ia = ", 3, Ampere},  {"Ib = ", 3, Ampere},
    {"Ic = ", 3, Ampere},   {"Ua = ", 2, Volt},     {"Ub = ", 2, Volt},   {"Uc = ", 2, Volt},    {"Pa = ", 2, Watt},
    {"Pb = ", 2, Watt},     {"Pc = ", 2, Watt},     {"P = ", 2, Watt},    {"Qa = ", 2, Var},     {"Qb = ", 2, Var},
    {"Qc = ", 2, Var},      {"Q = ", 2, Var},       {"K = ", 4, NoUnit},  {"Fmin = ", 4, Hertz}, {"Fmax = ", 4, Hertz},
    {"Imin = ", 3, Ampere}, {"Imax = ", 3, Ampere}, {"Umin = ", 2, Volt}, {"Umax = ", 2, Volt},  {"Pmin = ", 1, Watt},
    {"Pmax = ", 1, Watt},   {"Qmin = ", 1, Var},    {"Qmax = ", 1, Var},  {"Kt = ", 1, NoUnit},  {"Kn = ", 1, NoUnit},
};
// Catches a missing or extra row as long as Kn stays the last quantity. Two swapped rows would
// still compile and label values wrongly.
static_assert(std::size(Formats) == size_t(Quantity::Kn) + 1);

struct Placement {
  Quantity Shown;
  Box In;
};

// The whole grid of the watt-varmeter, wattmeter and varmeter, with their ratios.
constexpr Placement ThreePhaseGrid[] = {
    {Quantity::Ua, Box::Ua}, {Quantity::Ub, Box::Ub}, {Quantity::Uc, Box::Uc}, {Quantity::Ia, Box::Ia},
    {Quantity::Ib, Box::Ib}, {Quantity::Ic, Box::Ic}, {Quantity::Pa, Box::Pa}, {Quantity::Pb, Box::Pb},
    {Quantity::Pc, Box::Pc}, {Quantity::P, Box::P},   {Quantity::Qa, Box::Qa}, {Quantity::Qb, Box::Qb},
    {Quantity::Qc, Box::Qc}, {Quantity::Q, Box::Q},   {Quantity::K, Box::K},   {Quantity::Kt, Box::Kt},
    {Quantity::Kn, Box::Kn},
};
// Single-value types use the grid's first box whatever they measure, so the ammeter's current goes
// into the box named for Ua.
constexpr Placement AmmeterA[] = {{Quantity::I, Box::Ua}, {Quantity::Kt, Box::Kt}};
constexpr Placement VoltmeterB[] = {{Quantity::U, Box::Ua}, {Quantity::Kn, Box::Kn}};
constexpr Placement FrequencyC[] = {{Quantity::F, Box::Ua}};
// The three phases fill Ua, Ub and Uc, the same boxes that GridShown::FirstColumn leaves visible
// for these types in the model table.
constexpr Placement AmmeterThreePhase[] = {
    {Quantity::Ia, Box::Ua}, {Quantity::Ib, Box::Ub}, {Quantity::Ic, Box::Uc}, {Quantity::Kt, Box::Kt}};
constexpr Placement VoltmeterThreePhase[] = {
    {Quantity::Ua, Box::Ua}, {Quantity::Ub, Box::Ub}, {Quantity::Uc, Box::Uc}, {Quantity::Kn, Box::Kn}};

constexpr Placement FrequencySetpoints[] = {{Quantity::Fmin, Box::Min1}, {Quantity::Fmax, Box::Max1}};
constexpr Placement CurrentSetpoints[] = {{Quantity::Imin, Box::Min1}, {Quantity::Imax, Box::Max1}};
constexpr Placement VoltageSetpoints[] = {{Quantity::Umin, Box::Min1}, {Quantity::Umax, Box::Max1}};
constexpr Placement PowerSetpoints[] = {{Quantity::Pmin, Box::Min1}, {Quantity::Pmax, Box::Max1}};
constexpr Placement ReactiveSetpoints[] = {{Quantity::Qmin, Box::Min1}, {Quantity::Qmax, Box::Max1}};
// The one set that uses the second pair of boxes: active power limits go into the first pair,
// reactive ones into the second.
constexpr Placement WattVarSetpoints[] = {
    {Quantity::Pmin, Box::Min1}, {Quantity::Pmax, Box::Max1}, {Quantity::Qmin, Box::Min2}, {Quantity::Qmax, Box::Max2}};

// The spans only point at the arrays above, which exist for the whole run of the program.
struct TypePlacements {
  uint8_t Type;
  std::span<const Placement> Values;
  std::span<const Placement> Setpoints;
};

// This table decides where a value is written, the model table whether that box is visible, so a
// new type needs a row in both.
constexpr TypePlacements Placements[] = {
    {'A', AmmeterA, CurrentSetpoints},          {'B', VoltmeterB, VoltageSetpoints},
    {'C', FrequencyC, FrequencySetpoints},      {'K', ThreePhaseGrid, WattVarSetpoints},
    {'P', ThreePhaseGrid, PowerSetpoints},      {'T', ThreePhaseGrid, ReactiveSetpoints},
    {'a', AmmeterThreePhase, CurrentSetpoints}, {'b', VoltmeterThreePhase, VoltageSetpoints},
};

std::optional<Box> Find(std::span<const Placement> placements, Quantity quantity) {
  for (const Placement& placement : placements)
    if (placement.Shown == quantity) return placement.In;
  return std::nullopt;
}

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
  const QuantityFormat& format = Formats[size_t(quantity)];
  return format.Label + platform::FormatFixed(value, format.Decimals, NumberWidth, decimalSeparator) + format.Unit;
}

std::string UserTextUtf8(const std::array<uint8_t, 32>& oemBytes) {
  // The length test comes before the byte is read, so a text that fills all 32 bytes ends the loop
  // without reading past the array.
  size_t length = 0;
  while (length < oemBytes.size() && oemBytes[length] != 0) ++length;
  return platform::OemToUtf8(oemBytes.data(), length);
}

// Measured values are searched before setpoints. The first row with the type settles the answer,
// even when that answer is none.
std::optional<Box> QuantityBox(uint8_t deviceType, Quantity quantity) {
  for (const TypePlacements& type : Placements) {
    if (type.Type != deviceType) continue;
    if (auto box = Find(type.Values, quantity)) return box;
    return Find(type.Setpoints, quantity);
  }
  return std::nullopt;
}

// The state and the edits behind the boxes are held by reference, so they must outlive the panel.
MeasurementPanel::MeasurementPanel(PanelBoxes boxes, const serial::MainState& state, char decimalSeparator)
    : boxes_(boxes), state_(state), decimalSeparator_(decimalSeparator) {}

// The regional separator is read once here; a later change of the setting does not reach an
// existing panel.
MeasurementPanel::MeasurementPanel(PanelBoxes boxes, const serial::MainState& state)
    : MeasurementPanel(boxes, state, platform::DecimalSeparator()) {}

void MeasurementPanel::ShowQuantity(Quantity quantity, float value) {
  // A quantity that the current type does not use changes no box, yet the listener below still
  // receives it.
  if (const auto box = QuantityBox(state_.DeviceType, quantity))
    boxes_[*box].SetText(QuantityText(quantity, value, decimalSeparator_));
  if (listener_) listener_->ShowQuantity(quantity, value);
}

void MeasurementPanel::ShowStatus(uint16_t value) {
  // Four digits and the closing zero are enough for any 16-bit value; 0x1A becomes "001A".
  char text[5];
  std::snprintf(text, sizeof text, "%04X", unsigned(value));
  boxes_.EditStatus.SetText(text);
  if (listener_) listener_->ShowStatus(value);
}

void MeasurementPanel::ShowUserText(const std::array<uint8_t, 32>& oemBytes) {
  boxes_.EditUserText.SetText(UserTextUtf8(oemBytes));
  if (listener_) listener_->ShowUserText(oemBytes);
}

void MeasurementPanel::ShowDeviceClock(const std::array<uint8_t, 7>& time) {
  using std::to_string;
  // 5 March 2024, 07:04:09 and 30 ms becomes "5.3.2024" and "7:4:9.30". The part after the point
  // is a count of milliseconds, not a decimal fraction of the second.
  const platform::LocalTime t = ft12::DecodeTime(time);
  boxes_.EditDate.SetText(to_string(t.Day) + "." + to_string(t.Month) + "." + to_string(t.Year));
  boxes_.EditTime.SetText(to_string(t.Hour) + ":" + to_string(t.Minute) + ":" + to_string(t.Second) + "." +
                          to_string(t.Millisecond));
  if (listener_) listener_->ShowDeviceClock(time);
}

}  // namespace shell
