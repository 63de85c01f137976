#include "modbus/ModbusPoll.h"

#include <optional>
#include <span>

#include "catalog/Instruments.h"
#include "modbus/ModbusLink.h"
#include "modbus/ModbusMessages.h"

namespace modbus {

namespace {

using serial::Quantity;

// Register blocks of the pass.
constexpr uint16_t MeasurementsStart = RegisterStatus;  // status, then 12..43
constexpr uint16_t MeasurementsCount = 33;
constexpr uint16_t RepeatCount = 2;  // one float

constexpr int UserTextPauseMs = 200;

template <class Item>
void ShowFloats(serial::Panel& panel, const RegisterBlock& block, std::span<const Item> list) {
  for (const Item& item : list)
    if (const auto value = block.Float(QuantityRegister(item.Value))) panel.ShowQuantity(item.Value, *value);
}

}  // namespace

// Reads the registers from the address in the main window's box; the block of the reply
// to this read, if one came.
std::optional<RegisterBlock> ReadRegisters(serial::Exchange& exchange, uint16_t start, uint16_t count) {
  serial::MainState& state = exchange.State();
  // The same read builds the request and checks the reply, so an answer from another address or of
  // another size is refused. The returned block only views the reply's bytes and does not own
  // them.
  const RegisterRead read{exchange.Address(), start, count};
  state.TxLength = ReadInputRegisters(state.TxBuffer, read);
  return InputRegistersReply(ModbusRoundTrip(exchange), read);
}

void ModbusPollCycle(serial::Exchange& exchange, serial::Panel& panel) {
  while (exchange.State().ExchangeRunning) {
    exchange.ProcessMessages();
    if (exchange.State().StartPending) return;  // no exchange in flight: the Start handler takes over
    ModbusPollMeasurements(exchange, panel);
    ModbusPollUserText(exchange, panel);
    ++exchange.State().PollPasses;
    panel.PassEnded();
  }
  exchange.StopExchange();
}

// Each type takes from the blocks its measured values (the power factor whatever the version),
// ratios and setpoints, and reads its main quantities once more.
void ModbusPollMeasurements(serial::Exchange& exchange, serial::Panel& panel) {
  static constexpr catalog::InstrumentType None{};
  const catalog::InstrumentType* found = catalog::FindType(exchange.State().DeviceType);
  const catalog::InstrumentType& type = found ? *found : None;
  if (const auto block = ReadRegisters(exchange, MeasurementsStart, MeasurementsCount)) {
    if (const auto status = block->Status(RegisterStatus)) panel.ShowStatus(*status);
    ShowFloats(panel, *block, type.Measured);
  }
  if (const auto block = ReadRegisters(exchange, RatiosStart, RatiosCount)) ShowFloats(panel, *block, type.Ratios);
  if (const auto block = ReadRegisters(exchange, SetpointsStart, SetpointsCount))
    ShowFloats(panel, *block, type.Setpoints);
  ReadRegisters(exchange, RegisterStatus, 1);
  for (const Quantity main : type.Main) ReadRegisters(exchange, QuantityRegister(main), RepeatCount);
}

void ModbusPollUserText(serial::Exchange& exchange, serial::Panel& panel) {
  serial::MainState& state = exchange.State();
  // Taken once, so the reply is checked against the address the request went to.
  const uint8_t address = exchange.Address();
  state.TxLength = ModbusObjectRead(state.TxBuffer, address, ObjectUserText);
  if (const auto text = UserTextReply(ModbusRoundTrip(exchange, UserTextPauseMs), address)) panel.ShowUserText(*text);
}

}  // namespace modbus
