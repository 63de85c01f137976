// The instrument's services over FT1.2: the frames of every operation of serial::InstrumentService
// and their exchanges. It owns the link's frame count state (ResetLink) and, through the poll
// cycle, the poll's position.
#pragma once

#include "link/Exchange.h"
#include "link/InstrumentService.h"

namespace ft12 {

class Ft12Service final : public serial::InstrumentService {
 public:
  explicit Ft12Service(serial::Exchange& exchange) : link_(exchange) {}

  void ResetLink() override;
  bool Identify(uint8_t address) override;
  void Poll(serial::Panel& panel) override;
  bool PollReadsClock() const override { return true; }

  std::map<serial::Quantity, float> ReadSettings() override;
  // ParameterWrite messages (type 160, cause 42).
  void WriteProtocol(uint8_t index, serial::ConnectionFollower& follower) override;
  void WriteAddress(uint8_t address, serial::ConnectionFollower& follower) override;
  // The instrument answers at its new baud rate, so no reply is awaited.
  void WriteBaudRate(int itemIndex, serial::ConnectionFollower& follower) override;
  void WriteSetting(serial::Quantity quantity, float value) override;
  void WriteUserText(const std::array<uint8_t, 32>& text) override;

  std::optional<serial::Snapshot> ReadSnapshot() override;
  void WriteSnapshot(uint16_t number) override;

  bool Calibrates() const override { return true; }
  bool SamplesAdc() const override { return true; }
  void Calibrate(serial::Quantity input, float value) override;
  std::optional<uint16_t> ReadAdcSample(int channel) override;

  bool LastWriteAcknowledged() const override;

 private:
  // ParameterWrite of the object to the address in the main window's box, then sent.
  void SendWrite(uint16_t object, std::span<const uint8_t> value);
  // The settle pause, then the reply: read and traced, its content not examined.
  void AwaitReply();
  // ParameterRead of the object; the value of the reply to it.
  std::optional<std::span<const uint8_t>> ReadParameter(uint16_t object);

  serial::Exchange& link_;
};

}  // namespace ft12
