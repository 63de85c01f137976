#include "ft12/Ft12Poll.h"

#include <optional>
#include <span>

#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Messages.h"

namespace ft12 {

using serial::Quantity;

namespace {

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
constexpr int32_t SkippedPowerFactorIndex = 14;  // object 16 in the step 4 lists of K, P and T

constexpr uint16_t MeasuredA[] = {2};
constexpr uint16_t MeasuredB[] = {5};
constexpr uint16_t MeasuredC[] = {1};
constexpr uint16_t MeasuredThreePhase[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr uint16_t Measureda[] = {2, 3, 4};
constexpr uint16_t Measuredb[] = {5, 6, 7};

constexpr uint16_t ParametersA[] = {2, 53, 54, 71, 121, 201};
constexpr uint16_t ParametersB[] = {5, 55, 56, 72, 121, 201};
constexpr uint16_t ParametersC[] = {1, 51, 52, 121, 201};
constexpr uint16_t ParametersK[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11,  12, 13,
                                    14, 15, 16, 57, 58, 59, 60, 71, 72, 121, 201};
constexpr uint16_t ParametersP[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 57, 58, 71, 72, 121, 201};
constexpr uint16_t ParametersT[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 59, 60, 71, 72, 121, 201};
constexpr uint16_t Parametersa[] = {2, 3, 4, 53, 54, 71, 121, 201};
constexpr uint16_t Parametersb[] = {5, 6, 7, 55, 56, 72, 121, 201};

// Values of a class 2 data frame in the order they stand in it.
constexpr Quantity Class2A[] = {Quantity::I};
constexpr Quantity Class2B[] = {Quantity::U};
constexpr Quantity Class2C[] = {Quantity::F};
constexpr Quantity Class2ThreePhase[] = {Quantity::Ia, Quantity::Ib, Quantity::Ic, Quantity::Ua, Quantity::Ub,
                                         Quantity::Uc, Quantity::Pa, Quantity::Pb, Quantity::Pc, Quantity::P,
                                         Quantity::Qa, Quantity::Qb, Quantity::Qc, Quantity::Q,  Quantity::K};
constexpr Quantity Class2a[] = {Quantity::Ia, Quantity::Ib, Quantity::Ic};
constexpr Quantity Class2b[] = {Quantity::Ua, Quantity::Ub, Quantity::Uc};

struct TypeLists {
  std::span<const uint16_t> Measured;
  std::span<const uint16_t> Parameters;
  std::span<const Quantity> Class2;
};

// A type outside the table never reaches the poll; should one, it is polled as a wattmeter
// and its class 2 data shows nothing.
TypeLists ListsFor(uint8_t type) {
  switch (type) {
    case 'A':
      return {MeasuredA, ParametersA, Class2A};
    case 'B':
      return {MeasuredB, ParametersB, Class2B};
    case 'C':
      return {MeasuredC, ParametersC, Class2C};
    case 'K':
      return {MeasuredThreePhase, ParametersK, Class2ThreePhase};
    case 'P':
      return {MeasuredThreePhase, ParametersP, Class2ThreePhase};
    case 'T':
      return {MeasuredThreePhase, ParametersT, Class2ThreePhase};
    case 'a':
      return {Measureda, Parametersa, Class2a};
    case 'b':
      return {Measuredb, Parametersb, Class2b};
    default:
      return {MeasuredThreePhase, ParametersP, {}};
  }
}

std::span<const uint8_t> SendFixed(serial::Exchange& exchange, uint8_t control, uint8_t address) {
  exchange.State().TxLength = FixedFrame(exchange.State().TxBuffer, control, address);
  return Ft12RoundTrip(exchange);
}

std::span<const uint8_t> SendFixed(serial::Exchange& exchange, uint8_t control) {
  return SendFixed(exchange, control, exchange.Address());
}

void EnterStep(serial::MainState& state, int32_t step) {
  state.PollStep = step;
  state.PollIndex = 0;
}

void ShowClass2Values(const serial::MainState& state, const std::optional<Asdu>& data, serial::Panel& panel) {
  if (!data) return;
  std::span<const Quantity> values = ListsFor(state.DeviceType).Class2;
  // An instrument of version 0 has no power factor, the last value of the frame.
  if (state.DeviceVersion == 0 && !values.empty() && values.back() == Quantity::K)
    values = values.first(values.size() - 1);
  for (size_t k = 0; k < values.size(); ++k) {
    const auto value = Class2Value(*data, k);
    if (!value) return;
    panel.ShowQuantity(values[k], *value);
  }
}

// Whether step 3 ends with this object.
bool EndsMeasuredValues(const serial::MainState& state, uint16_t object) {
  switch (object) {
    case 1:
    case 16:
      return true;
    case 2:
      return state.DeviceType == 'A';
    case 5:
      return state.DeviceType == 'B';
    case 15:
      return state.DeviceVersion == 0;
    default:
      return false;
  }
}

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
  while (true) {
    const uint8_t address = exchange.Address();
    const std::span<const uint8_t> reply = SendFixed(exchange, Class2Request, address);
    // Any reply that begins as a data frame counts; its values are shown only when it is
    // sound class 2 data from the instrument.
    if (BeginsVariableFrame(reply)) {
      ShowClass2Values(state, Class2Data(reply, address), panel);
      ++count;
      exchange.ProcessMessages();
    }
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
  for (int i = 0; i < Class2RequestsAfterInterrogation; ++i) SendFixed(exchange, Class2Request);
  EnterStep(exchange.State(), StepMeasuredValue);
}

void PollMeasuredValue(serial::Exchange& exchange, serial::Panel& panel) {
  serial::MainState& state = exchange.State();
  const std::span<const uint16_t> list = ListsFor(state.DeviceType).Measured;
  const int32_t index = state.PollIndex++;
  // Past the end of the list (the fourth call for the three-phase ammeter and voltmeter)
  // the step ends and reads its last object once more.
  const bool pastEnd = index < 0 || index >= int32_t(list.size());
  const uint16_t object = pastEnd ? list.back() : list[size_t(index)];
  if (pastEnd || EndsMeasuredValues(state, object)) EnterStep(state, StepParameter);

  const uint8_t address = exchange.Address();
  state.TxLength = ObjectRead(state.TxBuffer, address, object);
  const auto value = MeasuredValueReply(Ft12RoundTrip(exchange), address, object);
  const auto quantity = ObjectQuantity(state.DeviceType, object);
  if (value && quantity) panel.ShowQuantity(*quantity, *value);
}

void PollParameter(serial::Exchange& exchange, serial::Panel& panel) {
  serial::MainState& state = exchange.State();
  const std::span<const uint16_t> list = ListsFor(state.DeviceType).Parameters;
  if (state.PollIndex < 0 || state.PollIndex >= int32_t(list.size())) {
    EnterStep(state, StepClock);
    return;
  }
  const uint16_t object = list[size_t(state.PollIndex++)];
  if (state.DeviceVersion == 0 && state.PollIndex == SkippedPowerFactorIndex) ++state.PollIndex;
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
}

void Ft12PollCycle(serial::Exchange& exchange, serial::Panel& panel) {
  serial::MainState& state = exchange.State();
  while (state.ExchangeRunning) {
    exchange.ProcessMessages();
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
