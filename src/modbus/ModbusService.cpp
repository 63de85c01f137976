#include "modbus/ModbusService.h"

#include "catalog/BaudRates.h"
#include "catalog/Instruments.h"
#include "modbus/ModbusIdentify.h"
#include "modbus/ModbusLink.h"
#include "modbus/ModbusMessages.h"
#include "modbus/ModbusPoll.h"

namespace modbus {

namespace {

constexpr int SettlePauseMs = 200;

void TakeSettings(const std::optional<RegisterBlock>& block, std::span<const catalog::Setting> settings,
                  std::map<serial::Quantity, float>& values) {
  if (!block) return;
  for (const catalog::Setting& setting : settings)
    if (const auto value = block->Float(QuantityRegister(setting.Value))) values[setting.Value] = *value;
}

}  // namespace

bool ModbusService::Identify(uint8_t address) { return ModbusIdentifyRequest(link_, address); }

void ModbusService::Poll(serial::Panel& panel) { ModbusPollCycle(link_, panel); }

std::map<serial::Quantity, float> ModbusService::ReadSettings() {
  std::map<serial::Quantity, float> values;
  const catalog::InstrumentType* type = catalog::FindType(link_.State().DeviceType);
  if (!type) return values;
  TakeSettings(ReadRegisters(link_, RatiosStart, RatiosCount), type->Ratios, values);
  TakeSettings(ReadRegisters(link_, SetpointsStart, SetpointsCount), type->Setpoints, values);
  return values;
}

void ModbusService::WriteProtocol(uint8_t index, serial::ConnectionFollower& follower) {
  SendObject(ObjectProtocol, index);
  link_.Sleep(SettlePauseMs);
  follower.FollowProtocol(index);
}

void ModbusService::WriteAddress(uint8_t address, serial::ConnectionFollower& follower) {
  SendObject(ObjectAddress, address);
  follower.FollowAddress(address);
  link_.ClosePort();
  link_.OpenPort();
  AwaitReply();
}

void ModbusService::WriteBaudRate(int itemIndex, serial::ConnectionFollower& follower) {
  SendObject(ObjectBaudCode, catalog::BaudCodeOfItem(itemIndex));
  follower.FollowBaudRate(itemIndex);
  link_.ClosePort();
  link_.OpenPort();
  AwaitReply();
}

void ModbusService::WriteSetting(serial::Quantity quantity, float value) {
  serial::MainState& state = link_.State();
  state.TxLength = FloatWrite(state.TxBuffer, link_.Address(), QuantityRegister(quantity), value);
  ModbusSend(link_);
  AwaitReply();
}

void ModbusService::WriteUserText(const std::array<uint8_t, 32>& text) {
  serial::MainState& state = link_.State();
  state.TxLength = ObjectWrite(state.TxBuffer, link_.Address(), ObjectUserText, text);
  ModbusRoundTrip(link_, SettlePauseMs);
}

std::optional<serial::Snapshot> ModbusService::ReadSnapshot() {
  const auto block = ReadRegisters(link_, RegisterSnapshotNumber, SnapshotRegisterCount);
  const auto number = block ? block->SnapshotNumber(RegisterSnapshotNumber) : std::nullopt;
  if (!number) return std::nullopt;
  serial::Snapshot snapshot{*number, {}};
  const catalog::InstrumentType* type = catalog::FindType(link_.State().DeviceType);
  if (!type) return snapshot;
  for (const catalog::Shown& item : type->Measured)
    if (const auto stored = block->Float(SnapshotRegister(item.Value))) snapshot.Values[item.Value] = *stored;
  return snapshot;
}

void ModbusService::WriteSnapshot(uint16_t number) {
  serial::MainState& state = link_.State();
  state.TxLength = SnapshotCommand(state.TxBuffer, number);
  ModbusSend(link_);
}

bool ModbusService::LastWriteAcknowledged() const {
  const serial::MainState& state = link_.State();
  return AcknowledgesWrite(std::span(state.RxBuffer).first(state.RxCount), state.TxBuffer);
}

void ModbusService::SendObject(uint16_t object, uint8_t value) {
  serial::MainState& state = link_.State();
  state.TxLength = ObjectWrite(state.TxBuffer, link_.Address(), object, std::array{value});
  ModbusSend(link_);
}

void ModbusService::AwaitReply() {
  link_.Sleep(SettlePauseMs);
  link_.WaitReply();
  ModbusReceive(link_);
}

}  // namespace modbus
