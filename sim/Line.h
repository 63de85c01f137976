// A serial line with MV90 instruments on it. Each instrument listens with its own link
// settings, finds its frames (FT1.2 by start byte and length, Modbus RTU by silence),
// answers those at its address after the turnaround, and then applies the link settings
// that were written to it. Fault switches of the line and of each instrument shape the
// replies. An instrument is half-duplex: from a frame it answers to the last byte of its
// reply it hears nothing, so a request that comes meanwhile is lost, never queued behind
// the answer.
//
//   platform::VirtualClock clock;
//   platform::SimulatedLine wire(clock);
//   sim::Line line(clock);
//   sim::Instrument& mv94 = line.Add({.Type = 'K', .Version = 1, .Address = 1});
//   line.AttachTo(wire);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "sim/Faults.h"
#include "sim/Ft12Framer.h"
#include "sim/Ft12Station.h"
#include "sim/Instrument.h"
#include "sim/ModbusFramer.h"
#include "sim/ModbusSlave.h"
#include "sim/Transmitter.h"

namespace sim {

// One frame an instrument took in, and what went back for it (faults applied).
struct Exchange {
  int64_t AtUs = 0;  // when the frame was complete
  uint8_t Address = 0;
  std::vector<uint8_t> Request;
  std::vector<uint8_t> Reply;
};

class Line final : public LinePeer {
 public:
  static constexpr int64_t DefaultTurnaroundUs = 500;

  // The clock sets the instruments' own clocks when they are added.
  explicit Line(platform::Clock& clock) : clock_(clock) {}
  ~Line() override;

  Instrument& Add(const InstrumentConfig& config);
  // The instrument now at an address, if any.
  Instrument* Find(uint8_t address);
  std::vector<Instrument*> Instruments() const;

  // Answers the program at the far end of a simulated line.
  void AttachTo(Wire& wire);
  void SetTransmitter(Transmitter* transmitter) { transmitter_ = transmitter; }
  void SetTurnaroundUs(int64_t us) { turnaroundUs_ = us; }

  // Faults of the whole line; each instrument has its own in Instrument::Faults.
  FaultSwitches Faults;
  // Told of every frame an instrument takes in.
  std::function<void(const Exchange&)> OnExchange;

  void ByteArrived(uint8_t byte, int64_t atUs, const platform::LineSettings& settings) override;
  void Advance(int64_t nowUs) override;
  // The next moment at which Advance has something to do (a Modbus frame ends).
  std::optional<int64_t> WakeUpUs() const;

 private:
  // An instrument with its receiver and its two protocol ends.
  struct Node {
    explicit Node(const InstrumentConfig& config) : Device(config), Station(Device), Slave(Device) {}
    Instrument Device;
    Ft12Station Station;
    ModbusSlave Slave;
    Ft12Framer Ft12;
    ModbusFramer Modbus;
    int64_t AnsweringUntilUs = -1;  // the last byte of its reply has gone out by then
  };

  void Receive(Node& node, uint8_t byte, int64_t atUs);
  void EndModbusFrame(Node& node, int64_t nowUs);
  void Answer(Node& node, const std::vector<uint8_t>& frame, int64_t endUs);
  std::vector<uint8_t> Process(Node& node, const std::vector<uint8_t>& frame, Reach reach, const FaultSwitches& faults,
                               int64_t atUs);
  // The station of the instrument's protocol answers the frame.
  std::vector<uint8_t> Handle(Node& node, const std::vector<uint8_t>& frame, int64_t atUs);
  // Returns when the last byte has gone out (startUs when there is nothing to send).
  int64_t Send(const std::vector<Burst>& bursts, int64_t startUs);

  platform::Clock& clock_;
  std::vector<std::unique_ptr<Node>> nodes_;
  Wire* wire_ = nullptr;
  Transmitter* transmitter_ = nullptr;
  int64_t turnaroundUs_ = DefaultTurnaroundUs;
};

}  // namespace sim
