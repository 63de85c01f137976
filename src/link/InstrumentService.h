// What the program asks of an instrument, one implementation a protocol (ft12::Ft12Service,
// modbus::ModbusService) over the exchange engine: the dialogs, the main window and mv90ctl
// call it and build no frame themselves. Each operation works at the address of the main
// window's box, with the port as the caller opened it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "link/Panel.h"

namespace serial {

// What a snapshot read brought: the number, and the stored values of the device type's
// quantities that the reply holds.
struct Snapshot {
  uint16_t Number;
  std::map<Quantity, float> Values;
};

// Keeps the caller's selectors in line with what a settings write changed, so that the later
// messages and the next Start reach the instrument with its new settings.
class ConnectionFollower {
 public:
  virtual ~ConnectionFollower() = default;
  virtual void FollowProtocol(uint8_t index) = 0;  // 0 FT1.2, 1 Modbus RTU
  virtual void FollowAddress(uint8_t address) = 0;
  virtual void FollowBaudRate(int itemIndex) = 0;  // an item of catalog/BaudRates.h
};

class InstrumentService {
 public:
  virtual ~InstrumentService() = default;

  // Starts the link afresh before an identification: over FT1.2 the requests go out without
  // frame count bits until the poll's link start sets them up.
  virtual void ResetLink() = 0;
  // The identification request to the address. DeviceType and DeviceVersion are set only from
  // the reply to this request; true when it brought a type of the catalogue.
  virtual bool Identify(uint8_t address) = 0;
  // Poll passes from the start of a pass while ExchangeRunning is set, each value shown on the
  // panel; ends with StopExchange.
  virtual void Poll(Panel& panel) = 0;
  // Whether the poll reads and sets the instrument's clock.
  virtual bool PollReadsClock() const = 0;

  // The ratios and setpoints of DeviceType that the replies brought.
  virtual std::map<Quantity, float> ReadSettings() = 0;
  // One settings message each, with the steps after it; the follower is told of a change of
  // protocol, address or baud rate at the point the instrument takes it, and the port opened
  // again with the new baud rate.
  virtual void WriteProtocol(uint8_t index, ConnectionFollower& follower) = 0;
  virtual void WriteAddress(uint8_t address, ConnectionFollower& follower) = 0;
  virtual void WriteBaudRate(int itemIndex, ConnectionFollower& follower) = 0;
  // A ratio or setpoint.
  virtual void WriteSetting(Quantity quantity, float value) = 0;
  // The 32 bytes of the user text in code page 866.
  virtual void WriteUserText(const std::array<uint8_t, 32>& text) = 0;

  // The snapshot stored in the instrument, when the reply brought its number.
  virtual std::optional<Snapshot> ReadSnapshot() = 0;
  // Broadcasts the snapshot command; no reply is read.
  virtual void WriteSnapshot(uint16_t number) = 0;

  // Calibration and ADC samples are FT1.2 services: over Modbus nothing is sent.
  virtual bool Calibrates() const = 0;
  virtual bool SamplesAdc() const = 0;
  // Tells the instrument the true value applied to one of its inputs.
  virtual void Calibrate(Quantity input, float value) = 0;
  // One raw sample of a channel of catalog::AdcChannels, when the reply brought it.
  virtual std::optional<uint16_t> ReadAdcSample(int channel) = 0;

  // Whether the instrument acknowledged the write whose reply was the last one received.
  virtual bool LastWriteAcknowledged() const = 0;
};

}  // namespace serial
