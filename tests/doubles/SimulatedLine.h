// An in-memory serial line on the program's clock, for tests. Every byte takes 11 bit times
// at the baud rate the program's port is set to, in both directions. The far end (the
// instruments of sim/) is a LinePeer; it is told of each byte when it has fully arrived and
// answers by transmitting bytes back.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "sim/Transmitter.h"

namespace platform {

class SimulatedLine final : public sim::Wire {
 public:
  struct Write {
    int64_t AtUs;
    std::vector<uint8_t> Bytes;
    LineSettings Settings;
  };
  struct Read {
    int64_t AtUs;
    std::vector<uint8_t> Bytes;
  };

  explicit SimulatedLine(Clock& clock) : clock_(clock) {}

  void Attach(sim::LinePeer* peer) override { peer_ = peer; }
  // Sends bytes from the far end to the program; the first starts at startUs (or when the
  // line towards the program is free). Returns the time the last byte has arrived.
  int64_t Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) override;
  // The same, a byte whose badParity entry is true arriving with a parity error (a
  // pseudo-terminal carries no parity bit; this line does).
  int64_t Transmit(const std::vector<uint8_t>& bytes, int64_t startUs, const std::vector<bool>& badParity);
  // Microseconds one byte takes at the program's current baud rate.
  int64_t ByteUs() const;

  // Program side, used by the port the opener hands out.
  bool Opened() const { return opened_; }
  void SetOpened(bool opened) { opened_ = opened; }
  // Opening a port empties its input queue, as the POSIX and Win32 ports do: bytes that came
  // while it was closed, or before, are not read; those still on their way are.
  void PurgeArrived();
  void SetSettings(const LineSettings& settings) { settings_ = settings; }
  void SetTimeouts(const Timeouts& timeouts) { timeouts_ = timeouts; }
  int ProgramWrite(const uint8_t* data, int n);
  int ProgramRead(uint8_t* data, int n);
  int ProgramBytesWaiting();
  // Whether a byte read since the last call came with a parity error, on a line set to parity.
  bool ProgramTakeReceiveError();

  // What tests look at and switch.
  const LineSettings& Settings() const { return settings_; }
  const Timeouts& CurrentTimeouts() const { return timeouts_; }
  const std::vector<Write>& Writes() const { return writes_; }
  void ClearWrites() { writes_.clear(); }
  // Every read of the program that brought bytes, with those bytes.
  const std::vector<Read>& Reads() const { return reads_; }
  bool FailWrites = false;  // every write of the program fails
  bool FailOpen = false;    // the port cannot be opened
  // The port checks the parity of what it receives; off, it hands bad bytes on unremarked,
  // as the program's ports did before they checked.
  bool ChecksParity = true;
  // The port's device is gone (unplugged): the open port's writes, reads and counts fail and
  // say so, and the name opens no port until it is plugged in again.
  bool Unplugged = false;

 private:
  struct Pending {
    int64_t AtUs;
    uint8_t Byte;
    LineSettings Settings{};  // towards the far end: the settings the byte was sent with
    bool BadParity = false;   // towards the program
  };
  void AdvanceToNow();

  Clock& clock_;
  sim::LinePeer* peer_ = nullptr;
  bool opened_ = false;
  LineSettings settings_;
  Timeouts timeouts_;
  std::deque<Pending> toPeer_;
  std::deque<Pending> toProgram_;
  int64_t toPeerFreeUs_ = 0;
  int64_t toProgramFreeUs_ = 0;
  std::vector<Write> writes_;
  std::vector<Read> reads_;
  bool receiveError_ = false;
};

// Opens the simulated lines registered under their names: an unknown name is no such port,
// a line already open is busy.
class SimulatedPortOpener final : public PortOpener {
 public:
  void Add(const std::string& name, SimulatedLine& line) { lines_[name] = &line; }
  std::unique_ptr<SerialPort> Open(const std::string& name) override;
  OpenError LastError() const override { return lastError_; }

 private:
  std::map<std::string, SimulatedLine*> lines_;
  OpenError lastError_;
};

}  // namespace platform
