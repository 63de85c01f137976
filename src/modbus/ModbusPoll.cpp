#include "modbus/ModbusPoll.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "modbus/ModbusLink.h"
#include "modbus/ModbusMessages.h"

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

// Reads the registers from the address in the main window's box; the block of the reply
// to this read, if one came.
std::optional<RegisterBlock> ReadRegisters(serial::Exchange& exchange, uint16_t start, uint16_t count) {
  serial::MainState& state = exchange.State();
  const RegisterRead read{exchange.Address(), start, count};
  state.TxLength = ReadInputRegisters(state.TxBuffer, read);
  return InputRegistersReply(ModbusRoundTrip(exchange), read);
}

void ShowFloats(serial::Panel& panel, const RegisterBlock& block, const std::vector<Quantity>& list) {
  for (const Quantity q : list)
    if (const auto value = block.Float(QuantityRegister(q))) panel.ShowQuantity(q, *value);
}

}  // namespace

void ModbusPollCycle(serial::Exchange& exchange, serial::Panel& panel) {
  while (exchange.State().ExchangeRunning) {
    exchange.ProcessMessages();
    if (exchange.State().StartPending) return;  // no exchange in flight: the Start handler takes over
    ModbusPollMeasurements(exchange, panel);
    ModbusPollUserText(exchange, panel);
    ++exchange.State().PollPasses;
  }
  exchange.StopExchange();
}

void ModbusPollMeasurements(serial::Exchange& exchange, serial::Panel& panel) {
  const TypePoll& poll = PollFor(exchange.State().DeviceType);
  if (const auto block = ReadRegisters(exchange, MeasurementsStart, MeasurementsCount)) {
    if (const auto status = block->Status(RegisterStatus)) panel.ShowStatus(*status);
    ShowFloats(panel, *block, poll.Measurements);
  }
  if (const auto block = ReadRegisters(exchange, RatiosStart, RatiosCount)) ShowFloats(panel, *block, poll.Ratios);
  if (const auto block = ReadRegisters(exchange, SetpointsStart, SetpointsCount))
    ShowFloats(panel, *block, poll.Setpoints);
  ReadRegisters(exchange, RegisterStatus, 1);
  for (const uint16_t start : poll.Repeats) ReadRegisters(exchange, start, RepeatCount);
}

void ModbusPollUserText(serial::Exchange& exchange, serial::Panel& panel) {
  serial::MainState& state = exchange.State();
  const uint8_t address = exchange.Address();
  state.TxLength = ModbusObjectRead(state.TxBuffer, address, ObjectUserText);
  if (const auto text = UserTextReply(ModbusRoundTrip(exchange, UserTextPauseMs), address)) panel.ShowUserText(*text);
}

}  // namespace modbus
