#include "sim/Line.h"

#include <algorithm>

namespace sim {

namespace {

// A pause this long within an FT1.2 frame drops it: the receiver looks for a start byte again.
int64_t Ft12MaxPauseUs(int baud) { return std::max<int64_t>(4 * CharUs(baud), 20000); }

}  // namespace

Line::~Line() {
  // The wire holds a plain pointer to this line and must be detached before the line goes. The
  // wire therefore has to outlive the line.
  if (wire_) wire_->Attach(nullptr);
}

Instrument& Line::Add(const InstrumentConfig& config) {
  // Each node has its own allocation, so the returned reference, and those its Station and Slave
  // hold to the Device, survive growth of the vector.
  nodes_.push_back(std::make_unique<Node>(config));
  Instrument& added = nodes_.back()->Device;
  added.Clock.Set(clock_.Local(), clock_.NowUs());
  return added;
}

Instrument* Line::Find(uint8_t address) {
  for (auto& node : nodes_)
    if (node->Device.Address() == address) return &node->Device;
  return nullptr;
}

std::vector<Instrument*> Line::Instruments() const {
  std::vector<Instrument*> all;
  for (const auto& node : nodes_) all.push_back(&node->Device);
  return all;
}

void Line::AttachTo(Wire& wire) {
  wire_ = &wire;
  transmitter_ = &wire;
  wire.Attach(this);
}

void Line::ByteArrived(uint8_t byte, int64_t atUs, const platform::LineSettings& settings) {
  for (auto& node : nodes_) {
    EndModbusFrame(*node, atUs);
    if (atUs <= node->AnsweringUntilUs) {
      // Its own transmitter is on: the byte is not heard, the frame it belonged to is lost.
      node->Ft12.Reset();
      node->Modbus.Reset();
    } else if (settings == node->Device.Settings()) {
      Receive(*node, byte, atUs);
    } else {
      // Another baud rate or framing reaches this receiver as garbage.
      node->Ft12.Reset();
      node->Modbus.Reset();
    }
  }
}

void Line::Advance(int64_t nowUs) {
  for (auto& node : nodes_) EndModbusFrame(*node, nowUs);
}

std::optional<int64_t> Line::WakeUpUs() const {
  std::optional<int64_t> earliest;
  for (const auto& node : nodes_) {
    if (node->Device.LinkProtocol() != Protocol::Modbus) continue;
    const auto deadline = node->Modbus.DeadlineUs(ModbusSilenceUs(node->Device.Baud()));
    if (deadline && (!earliest || *deadline < *earliest)) earliest = deadline;
  }
  return earliest;
}

void Line::Receive(Node& node, uint8_t byte, int64_t atUs) {
  if (node.Device.LinkProtocol() == Protocol::Modbus) {
    node.Modbus.Feed(byte, atUs);
    return;
  }
  // The pause limit has a floor of 20000 us: four characters take 2292 us at 19200 baud, but 36668
  // us at 1200 baud, where the character time decides.
  if (auto frame = node.Ft12.Feed(byte, atUs, Ft12MaxPauseUs(node.Device.Baud()))) Answer(node, *frame, atUs);
}

void Line::EndModbusFrame(Node& node, int64_t nowUs) {
  if (node.Device.LinkProtocol() != Protocol::Modbus) return;
  if (auto frame = node.Modbus.Poll(nowUs, ModbusSilenceUs(node.Device.Baud())))
    Answer(node, frame->Bytes, frame->EndUs);
}

void Line::Answer(Node& node, const std::vector<uint8_t>& frame, int64_t endUs) {
  Instrument& device = node.Device;
  const Protocol protocol = device.LinkProtocol();
  const Reach reach = protocol == Protocol::Ft12 ? node.Station.Reaches(frame) : node.Slave.Reaches(frame);
  if (reach == Reach::None) return;
  const FaultSwitches faults = Merge(device.Faults, Faults);
  const std::vector<uint8_t> reply = Process(node, frame, reach, faults, endUs);
  std::vector<Burst> bursts;
  if (reach == Reach::Own) bursts = ShapeReply(reply, protocol, faults);
  Exchange exchange{endUs, device.Address(), frame, {}};
  for (const Burst& b : bursts) exchange.Reply.insert(exchange.Reply.end(), b.Bytes.begin(), b.Bytes.end());
  if (!bursts.empty()) node.AnsweringUntilUs = Send(bursts, endUs + turnaroundUs_);
  device.CommitSettings();
  if (device.LinkProtocol() != protocol) {
    node.Ft12.Reset();
    node.Modbus.Reset();
  }
  if (OnExchange) OnExchange(exchange);
}

std::vector<uint8_t> Line::Process(Node& node, const std::vector<uint8_t>& frame, Reach reach,
                                   const FaultSwitches& faults, int64_t atUs) {
  // NoAnswer outranks the other faults: the frame is not handled at all, so its writes have no
  // effect either.
  if (faults.NoAnswer) return {};
  if (faults.ExceptionCode && reach == Reach::Own && node.Device.LinkProtocol() == Protocol::Modbus)
    return node.Slave.Exception(frame, *faults.ExceptionCode);
  if (!faults.ReadOnly) return Handle(node, frame, atUs);
  // The write runs for real to obtain the usual reply, then the whole instrument is put back.
  // Assigning into the same object keeps the references of Station and Slave valid.
  const Instrument kept = node.Device;
  std::vector<uint8_t> reply = Handle(node, frame, atUs);
  node.Device = kept;
  return reply;
}

std::vector<uint8_t> Line::Handle(Node& node, const std::vector<uint8_t>& frame, int64_t atUs) {
  if (node.Device.LinkProtocol() == Protocol::Ft12) return node.Station.Handle(frame, atUs);
  return node.Slave.Handle(frame, atUs);
}

int64_t Line::Send(const std::vector<Burst>& bursts, int64_t startUs) {
  int64_t endUs = startUs;
  if (!transmitter_) return endUs;
  for (const Burst& burst : bursts) endUs = transmitter_->Transmit(burst.Bytes, endUs + burst.GapUs);
  return endUs;
}

}  // namespace sim
