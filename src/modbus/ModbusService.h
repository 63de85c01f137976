// The instrument's services over Modbus RTU: the frames of every operation of
// serial::InstrumentService and their exchanges. The calibration and the ADC samples are not
// Modbus services: nothing is sent for them.
#pragma once

#include "link/Exchange.h"
#include "link/InstrumentService.h"

namespace modbus {

class ModbusService final : public serial::InstrumentService {
 public:
  explicit ModbusService(serial::Exchange& exchange) : link_(exchange) {}

  void ResetLink() override {}
  bool Identify(uint8_t address) override;
  void Poll(serial::Panel& panel) override;
  bool PollReadsClock() const override { return false; }

  std::map<serial::Quantity, float> ReadSettings() override;
  // ObjectWrite for the link settings, FloatWrite for ratios and setpoints.
  void WriteProtocol(uint8_t index, serial::ConnectionFollower& follower) override;
  void WriteAddress(uint8_t address, serial::ConnectionFollower& follower) override;
  void WriteBaudRate(int itemIndex, serial::ConnectionFollower& follower) override;
  void WriteSetting(serial::Quantity quantity, float value) override;
  void WriteUserText(const std::array<uint8_t, 32>& text) override;

  std::optional<serial::Snapshot> ReadSnapshot() override;
  void WriteSnapshot(uint16_t number) override;

  bool Calibrates() const override { return false; }
  bool SamplesAdc() const override { return false; }
  void Calibrate(serial::Quantity, float) override {}
  std::optional<uint16_t> ReadAdcSample(int) override { return std::nullopt; }

  bool LastWriteAcknowledged() const override;

 private:
  void SendObject(uint16_t object, uint8_t value);
  // The settle pause, then the reply: read and traced, its content not examined.
  void AwaitReply();

  serial::Exchange& link_;
};

}  // namespace modbus
