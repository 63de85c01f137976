#include "ft12/Ft12Service.h"

#include "catalog/BaudRates.h"
#include "catalog/Instruments.h"
#include "ft12/Ft12Frame.h"
#include "ft12/Ft12Identify.h"
#include "ft12/Ft12Messages.h"
#include "ft12/Ft12Poll.h"

namespace ft12 {

namespace {

constexpr int SettlePauseMs = 200;
// The snapshot's value: the number, then the type's stored values, four bytes each.
constexpr size_t FirstStoredValue = 2;

}  // namespace

void Ft12Service::ResetLink() { link_.State().FcbState = 0; }

bool Ft12Service::Identify(uint8_t address) {
  return Ft12IdentifyRequest(link_, address) && catalog::FindType(link_.State().DeviceType);
}

void Ft12Service::Poll(serial::Panel& panel) { Ft12PollFromLinkStart(link_, panel); }

std::map<serial::Quantity, float> Ft12Service::ReadSettings() {
  std::map<serial::Quantity, float> values;
  const catalog::InstrumentType* type = catalog::FindType(link_.State().DeviceType);
  if (!type) return values;
  for (const std::span<const catalog::Setting> settings : {type->Ratios, type->Setpoints})
    for (const catalog::Setting& setting : settings) {
      const auto value = ReadParameter(ParameterObject(setting.Value));
      if (const auto single = value ? SingleAt(*value, 0) : std::nullopt) values[setting.Value] = *single;
    }
  return values;
}

void Ft12Service::WriteProtocol(uint8_t index, serial::ConnectionFollower& follower) {
  SendWrite(ObjectProtocol, std::array{index});
  AwaitReply();
  follower.FollowProtocol(index);
}

void Ft12Service::WriteAddress(uint8_t address, serial::ConnectionFollower& follower) {
  SendWrite(ObjectAddress, std::array{address});
  AwaitReply();
  follower.FollowAddress(address);
  link_.OpenPort();
}

void Ft12Service::WriteBaudRate(int itemIndex, serial::ConnectionFollower& follower) {
  SendWrite(ObjectBaudCode, std::array{catalog::BaudCodeOfItem(itemIndex)});
  follower.FollowBaudRate(itemIndex);
  link_.ClosePort();
  link_.OpenPort();
  link_.Sleep(SettlePauseMs);
}

void Ft12Service::WriteSetting(serial::Quantity quantity, float value) {
  SendWrite(ParameterObject(quantity), EncodeSingle(value));
  AwaitReply();
}

void Ft12Service::WriteUserText(const std::array<uint8_t, 32>& text) {
  SendWrite(ObjectUserText, text);
  AwaitReply();
}

std::optional<serial::Snapshot> Ft12Service::ReadSnapshot() {
  const auto value = ReadParameter(ObjectSnapshot);
  const auto number = value ? Uint16At(*value, 0) : std::nullopt;
  if (!number) return std::nullopt;
  serial::Snapshot snapshot{*number, {}};
  const catalog::InstrumentType* type = catalog::FindType(link_.State().DeviceType);
  if (!type) return snapshot;
  for (size_t k = 0; k < type->Measured.size(); ++k)
    if (const auto stored = SingleAt(*value, FirstStoredValue + 4 * k))
      snapshot.Values[type->Measured[k].Value] = *stored;
  return snapshot;
}

void Ft12Service::WriteSnapshot(uint16_t number) {
  serial::MainState& state = link_.State();
  const std::array<uint8_t, 2> value{uint8_t(number), uint8_t(number >> 8)};
  state.TxLength = ParameterWrite(state.TxBuffer, BroadcastAddress, ObjectSnapshot, value);
  Ft12Send(link_);
}

void Ft12Service::Calibrate(serial::Quantity input, float value) {
  SendWrite(catalog::Facts(input).Ft12Calibration, EncodeSingle(value));
  AwaitReply();
}

std::optional<uint16_t> Ft12Service::ReadAdcSample(int channel) {
  const auto value = ReadParameter(uint16_t(ObjectFirstAdcChannel + channel));
  return value ? Uint16At(*value, 0) : std::nullopt;
}

bool Ft12Service::LastWriteAcknowledged() const {
  const serial::MainState& state = link_.State();
  return AcknowledgesWrite(std::span(state.RxBuffer).first(state.RxCount));
}

void Ft12Service::SendWrite(uint16_t object, std::span<const uint8_t> value) {
  serial::MainState& state = link_.State();
  state.TxLength = ParameterWrite(state.TxBuffer, link_.Address(), object, value);
  Ft12Send(link_);
}

void Ft12Service::AwaitReply() {
  link_.Sleep(SettlePauseMs);
  link_.WaitReply();
  Ft12Receive(link_);
}

std::optional<std::span<const uint8_t>> Ft12Service::ReadParameter(uint16_t object) {
  serial::MainState& state = link_.State();
  const uint8_t address = link_.Address();
  state.TxLength = ParameterRead(state.TxBuffer, address, object);
  return ParameterReply(Ft12RoundTrip(link_), address, object);
}

}  // namespace ft12
