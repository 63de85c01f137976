#include "modbus/ModbusPoll.h"

#include <algorithm>
#include <array>
#include <vector>

#include "modbus/ModbusLink.h"
#include "modbus/ModbusRegisters.h"

namespace modbus {

namespace {

using serial::Quantity;

// Register blocks of the pass.
constexpr uint16_t MeasurementsStart = RegisterStatus;  // status, then 12..43
constexpr uint16_t MeasurementsCount = 33;
constexpr uint16_t RatiosStart = RegisterKt;
constexpr uint16_t RatiosCount = 4;
constexpr uint16_t SetpointsStart = 110;
constexpr uint16_t SetpointsCount = 20;
constexpr uint16_t RepeatCount = 2;  // one float

constexpr int UserTextPauseMs = 200;
// Address, function, three header bytes, the text, the CRC.
constexpr int UserTextReplyLength = ObjectReplyDataOffset + UserTextLength + 2;

// What a device type takes from each block, and the start registers of its repeated reads.
struct TypePoll {
  uint8_t Type;
  std::vector<Quantity> Measurements;
  std::vector<Quantity> Ratios;
  std::vector<Quantity> Setpoints;
  std::vector<uint16_t> Repeats;
};

const std::vector<Quantity> PhaseAndTotalValues{Quantity::Ia, Quantity::Ib, Quantity::Ic, Quantity::Ua, Quantity::Ub,
                                                Quantity::Uc, Quantity::Pa, Quantity::Pb, Quantity::Pc, Quantity::P,
                                                Quantity::Qa, Quantity::Qb, Quantity::Qc, Quantity::Q,  Quantity::K};

const std::vector<TypePoll> TypePolls{
    {'A', {Quantity::I}, {Quantity::Kt}, {Quantity::Imin, Quantity::Imax}, {14}},
    {'B', {Quantity::U}, {Quantity::Kn}, {Quantity::Umin, Quantity::Umax}, {20}},
    {'C', {Quantity::F}, {}, {Quantity::Fmin, Quantity::Fmax}, {12}},
    {'K',
     PhaseAndTotalValues,
     {Quantity::Kt, Quantity::Kn},
     {Quantity::Pmin, Quantity::Pmax, Quantity::Qmin, Quantity::Qmax},
     {32, 40}},
    {'P', PhaseAndTotalValues, {Quantity::Kt, Quantity::Kn}, {Quantity::Pmin, Quantity::Pmax}, {32}},
    {'T', PhaseAndTotalValues, {Quantity::Kt, Quantity::Kn}, {Quantity::Qmin, Quantity::Qmax}, {40}},
    {'a', {Quantity::Ia, Quantity::Ib, Quantity::Ic}, {Quantity::Kt}, {Quantity::Imin, Quantity::Imax}, {14, 16, 18}},
    {'b', {Quantity::Ua, Quantity::Ub, Quantity::Uc}, {Quantity::Kn}, {Quantity::Umin, Quantity::Umax}, {20, 22, 24}},
};

const TypePoll& PollFor(uint8_t type) {
  static const TypePoll unknown{};
  const auto it =
      std::find_if(TypePolls.begin(), TypePolls.end(), [type](const TypePoll& p) { return p.Type == type; });
  return it == TypePolls.end() ? unknown : *it;
}

// True when this exchange brought a whole 0x04 reply with a good CRC and the byte count
// of the request, so every register value read from it stands before its CRC.
bool ReplyHoldsRegisters(const serial::MainState& state, uint16_t count) {
  const int byteCount = 2 * count;
  return state.RxCount >= 5 + byteCount && state.RxBuffer[1] == FunctionReadInputRegisters &&
         state.RxBuffer[2] == byteCount;
}

bool ReadRegisters(serial::Exchange& exchange, uint16_t start, uint16_t count) {
  ReadInputRegisters(exchange.State(), exchange.Address(), start, count);
  ModbusRoundTrip(exchange);
  return ReplyHoldsRegisters(exchange.State(), count);
}

void ShowFloats(serial::Panel& panel, const serial::MainState& state, uint16_t start,
                const std::vector<Quantity>& list) {
  for (const Quantity q : list)
    panel.ShowQuantity(q, DecodeFloat(state.RxBuffer.data(), ReplyOffset(start, QuantityRegister(q))));
}

}  // namespace

void ModbusPollCycle(serial::Exchange& exchange, serial::Panel& panel) {
  while (exchange.State().ExchangeRunning) {
    exchange.ProcessMessages();
    ModbusPollMeasurements(exchange, panel);
    ModbusPollUserText(exchange, panel);
    ++exchange.State().PollPasses;
  }
  exchange.StopExchange();
}

void ModbusPollMeasurements(serial::Exchange& exchange, serial::Panel& panel) {
  const serial::MainState& state = exchange.State();
  const TypePoll& poll = PollFor(state.DeviceType);
  if (ReadRegisters(exchange, MeasurementsStart, MeasurementsCount)) {
    panel.ShowStatus(DecodeStatus(state.RxBuffer.data(), ReplyOffset(MeasurementsStart, RegisterStatus)));
    ShowFloats(panel, state, MeasurementsStart, poll.Measurements);
  }
  if (ReadRegisters(exchange, RatiosStart, RatiosCount)) ShowFloats(panel, state, RatiosStart, poll.Ratios);
  if (ReadRegisters(exchange, SetpointsStart, SetpointsCount)) ShowFloats(panel, state, SetpointsStart, poll.Setpoints);
  ReadRegisters(exchange, RegisterStatus, 1);
  for (const uint16_t start : poll.Repeats) ReadRegisters(exchange, start, RepeatCount);
}

void ModbusPollUserText(serial::Exchange& exchange, serial::Panel& panel) {
  serial::MainState& state = exchange.State();
  ModbusObjectRead(state, exchange.Address(), ObjectUserText);
  ModbusRoundTrip(exchange, UserTextPauseMs);
  if (state.RxCount < UserTextReplyLength) return;
  std::array<uint8_t, UserTextLength> text;
  std::copy_n(state.RxBuffer.begin() + ObjectReplyDataOffset, UserTextLength, text.begin());
  panel.ShowUserText(text);
}

}  // namespace modbus
