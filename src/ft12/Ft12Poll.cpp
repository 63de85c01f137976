#include "ft12/Ft12Poll.h"

#include <optional>
#include <span>
#include <vector>

#include "catalog/Instruments.h"
#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"

namespace ft12 {

using serial::Quantity;

namespace {

// The values are stored in MainState::PollStep, and the order here is the order in which the steps
// follow one another.
enum PollSteps : int32_t {
  StepLinkStart,
  StepClass2Data,
  StepInterrogation,
  StepMeasuredValue,
  StepParameter,
  StepClock
};

constexpr int Class2DataFrames = 2;
constexpr int Class2RequestsAfterInterrogation = 3;

uint16_t ObjectOf(Quantity quantity) { return catalog::Facts(quantity).Ft12Object; }

// Step 3 reads the objects of the type's measured values; step 4 those of its measured values,
// setpoints and ratios, then the status and the user text.
std::vector<uint16_t> MeasuredObjects(const serial::MainState& state) {
  std::vector<uint16_t> objects;
  if (const catalog::InstrumentType* type = catalog::FindType(state.DeviceType))
    for (const catalog::Shown& shown : catalog::MeasuredAt(*type, state.DeviceVersion))
      objects.push_back(ObjectOf(shown.Value));
  return objects;
}

std::vector<uint16_t> ParameterObjects(const serial::MainState& state) {
  std::vector<uint16_t> objects = MeasuredObjects(state);
  if (const catalog::InstrumentType* type = catalog::FindType(state.DeviceType)) {
    for (const catalog::Setting& setpoint : type->Setpoints) objects.push_back(ObjectOf(setpoint.Value));
    for (const catalog::Setting& ratio : type->Ratios) objects.push_back(ObjectOf(ratio.Value));
  }
  objects.push_back(ObjectStatus);
  objects.push_back(ObjectUserText);
  return objects;
}

std::span<const uint8_t> SendFixed(serial::Exchange& exchange, uint8_t control, uint8_t address) {
  exchange.State().TxLength = FixedFrame(exchange.State().TxBuffer, control, address);
  return Ft12RoundTrip(exchange);
}

std::span<const uint8_t> SendFixed(serial::Exchange& exchange, uint8_t control) {
  return SendFixed(exchange, control, exchange.Address());
}

// Clearing the index with every change of step lets the list-driven steps start at the head of
// their list.
void EnterStep(serial::MainState& state, int32_t step) {
  state.PollStep = step;
  state.PollIndex = 0;
}

// The class 2 data carry the measured values in the catalogue's order; an instrument of
// version 0 has no power factor, the last value of the frame.
void ShowClass2Values(const serial::MainState& state, const std::optional<Asdu>& data, serial::Panel& panel) {
  const catalog::InstrumentType* type = catalog::FindType(state.DeviceType);
  if (!data || !type) return;
  const std::span<const catalog::Shown> values = catalog::MeasuredAt(*type, state.DeviceVersion);
  for (size_t k = 0; k < values.size(); ++k) {
    const auto value = Class2Value(*data, k);
    if (!value) return;
    panel.ShowQuantity(values[k].Value, *value);
  }
}

// Whether step 3 ends with this call: with the last object of the list when it holds a
// single-phase value, the frequency or a total. The three-phase ammeter and voltmeter end
// theirs with a phase value: a fourth call ends the step.
bool EndsMeasuredValues(bool last, std::optional<Quantity> quantity) {
  if (!last || !quantity) return false;
  switch (*quantity) {
    case Quantity::Ia:
    case Quantity::Ib:
    case Quantity::Ic:
    case Quantity::Ua:
    case Quantity::Ub:
    case Quantity::Uc:
    case Quantity::Pa:
    case Quantity::Pb:
    case Quantity::Pc:
    case Quantity::Qa:
    case Quantity::Qb:
    case Quantity::Qc:
      return false;
    default:
      return true;
  }
}

// The object decides the decoding: a 16-bit status, a text of UserTextLength bytes, or a
// single-precision value for a quantity. A value that does not decode leaves the panel as it was.
void ShowParameter(uint8_t deviceType, std::span<const uint8_t> value, serial::Panel& panel, uint16_t object) {
  if (object == ObjectStatus) {
    if (const auto status = Uint16At(value, 0)) panel.ShowStatus(*status);
  } else if (object == ObjectUserText) {
    if (const auto text = BytesAt<UserTextLength>(value, 0)) panel.ShowUserText(*text);
  } else if (const auto quantity = ObjectQuantity(deviceType, object)) {
    if (const auto single = SingleAt(value, 0)) panel.ShowQuantity(*quantity, *single);
  }
}

}  // namespace

void PollLinkStart(serial::Exchange& exchange) {
  serial::MainState& state = exchange.State();
  // The frame count stays off for the first two requests. Setting ControlFcv with the count bit
  // clear before the third makes the toggle on sending produce FCB 1.
  state.FcbState = 0;
  SendFixed(exchange, ResetLink);
  SendFixed(exchange, LinkStatusRequest);
  state.FcbState = ControlFcv;
  SendFixed(exchange, Class1Request);
  EnterStep(state, StepClass2Data);
}

void PollClass2Data(serial::Exchange& exchange, serial::Panel& panel) {
  serial::MainState& state = exchange.State();
  int count = 0;
  // Only data frames count towards the two needed; after any other reply the request is simply
  // sent again.
  while (true) {
    // The address is read once per request, so the reply is checked against the address that was
    // sent even if the selector changes in the meantime.
    const uint8_t address = exchange.Address();
    const std::span<const uint8_t> reply = SendFixed(exchange, Class2Request, address);
    // Any reply that begins as a data frame counts; its values are shown only when it is
    // sound class 2 data from the instrument.
    if (BeginsVariableFrame(reply)) {
      ShowClass2Values(state, Class2Data(reply, address), panel);
      ++count;
      exchange.ProcessMessages();
    }
    // A stop leaves PollStep unchanged, and the cycle's own test of ExchangeRunning then ends the
    // poll. Testing before the count means that a stop during the second frame sends no further
    // request.
    if (!state.ExchangeRunning) return;
    if (count >= Class2DataFrames) break;
  }
  // Ft12Send toggles the bit back, so this request repeats the FCB of the one before.
  state.FcbState ^= ControlFcb;
  SendFixed(exchange, Class2Request);
  EnterStep(state, StepInterrogation);
}

void PollInterrogation(serial::Exchange& exchange) {
  exchange.State().TxLength = Interrogation(exchange.State().TxBuffer, exchange.Address());
  Ft12RoundTrip(exchange);
  // The replies to these requests are not looked at, so the step moves on whatever comes back.
  for (int i = 0; i < Class2RequestsAfterInterrogation; ++i) SendFixed(exchange, Class2Request);
  EnterStep(exchange.State(), StepMeasuredValue);
}

void PollMeasuredValue(serial::Exchange& exchange, serial::Panel& panel) {
  serial::MainState& state = exchange.State();
  const std::vector<uint16_t> list = MeasuredObjects(state);
  if (list.empty()) {
    EnterStep(state, StepParameter);
    return;
  }
  const int32_t index = state.PollIndex++;
  // Past the end of the list (the fourth call for the three-phase ammeter and voltmeter)
  // the step ends and reads its last object once more.
  const bool pastEnd = index < 0 || index >= int32_t(list.size());
  const uint16_t object = pastEnd ? list.back() : list[size_t(index)];
  const auto quantity = ObjectQuantity(state.DeviceType, object);
  if (pastEnd || EndsMeasuredValues(index + 1 == int32_t(list.size()), quantity)) EnterStep(state, StepParameter);

  const uint8_t address = exchange.Address();
  state.TxLength = ObjectRead(state.TxBuffer, address, object);
  const auto value = MeasuredValueReply(Ft12RoundTrip(exchange), address, object);
  if (value && quantity) panel.ShowQuantity(*quantity, *value);
}

void PollParameter(serial::Exchange& exchange, serial::Panel& panel) {
  serial::MainState& state = exchange.State();
  const std::vector<uint16_t> list = ParameterObjects(state);
  if (state.PollIndex < 0 || state.PollIndex >= int32_t(list.size())) {
    EnterStep(state, StepClock);
    return;
  }
  const uint16_t object = list[size_t(state.PollIndex++)];
  if (object == ObjectUserText) EnterStep(state, StepClock);

  const uint8_t address = exchange.Address();
  state.TxLength = ParameterRead(state.TxBuffer, address, object);
  if (const auto value = ParameterReply(Ft12RoundTrip(exchange), address, object))
    ShowParameter(state.DeviceType, *value, panel, object);
}

void PollClock(serial::Exchange& exchange, serial::Panel& panel) {
  serial::MainState& state = exchange.State();
  if (state.PollSetsDeviceClock) {
    state.TxLength = ClockSync(state.TxBuffer, exchange.Address(), exchange.App().Clock().Local());
    Ft12RoundTrip(exchange);
  }
  const uint8_t address = exchange.Address();
  if (const auto time = ClockReply(SendFixed(exchange, Class1Request, address), address)) panel.ShowDeviceClock(*time);
  EnterStep(state, StepLinkStart);
  ++state.PollPasses;
  panel.PassEnded();
}

void Ft12PollFromLinkStart(serial::Exchange& exchange, serial::Panel& panel) {
  EnterStep(exchange.State(), StepLinkStart);
  Ft12PollCycle(exchange, panel);
}

void Ft12PollCycle(serial::Exchange& exchange, serial::Panel& panel) {
  serial::MainState& state = exchange.State();
  while (state.ExchangeRunning) {
    exchange.ProcessMessages();
    if (state.StartPending) return;  // no exchange in flight: the Start handler takes over
    switch (state.PollStep) {
      case StepLinkStart:
        PollLinkStart(exchange);
        break;
      case StepClass2Data:
        PollClass2Data(exchange, panel);
        break;
      case StepInterrogation:
        PollInterrogation(exchange);
        break;
      case StepMeasuredValue:
        PollMeasuredValue(exchange, panel);
        break;
      case StepParameter:
        PollParameter(exchange, panel);
        break;
      case StepClock:
        PollClock(exchange, panel);
        break;
      default:
        EnterStep(state, StepLinkStart);
        break;
    }
  }
  exchange.StopExchange();
}

}  // namespace ft12
