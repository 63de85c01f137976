// A line of instruments behind a pseudo-terminal, on the real clock. The program opens
// the slave side like a serial port; the front end holds the master. It learns the baud
// rate and framing the program set from the terminal's settings, paces the bytes in both
// directions at 11 bit times each, as a serial line would, and hands them to the line.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "sim/Line.h"
#include "sim/Transmitter.h"

namespace sim {

class PtyFrontEnd final : public Transmitter {
 public:
  // Opens a pseudo-terminal in raw mode and makes itself the line's transmitter. Nothing
  // when the system gives none; error then says why.
  static std::unique_ptr<PtyFrontEnd> Open(Line& line, platform::Clock& clock, std::string& error);
  ~PtyFrontEnd() override;
  PtyFrontEnd(const PtyFrontEnd&) = delete;
  PtyFrontEnd& operator=(const PtyFrontEnd&) = delete;

  const std::string& SlavePath() const { return slavePath_; }
  int MasterFd() const { return master_; }

  int64_t Transmit(const std::vector<uint8_t>& bytes, int64_t startUs) override;

  // Every byte the program sends goes back to it as it arrives, before any reply to it.
  bool Echo = false;

  // Takes in what the program has written (call when the master is readable).
  void ReadAvailable();
  // Moves the line on to now: received bytes that have arrived go to the line, reply
  // bytes that are due go to the program.
  void Service();
  // When Service has something to do next.
  std::optional<int64_t> NextDeadlineUs() const;

 private:
  struct Timed {
    int64_t AtUs;
    uint8_t Byte;
    platform::LineSettings Settings;
  };

  PtyFrontEnd(Line& line, platform::Clock& clock, int master, int slave, std::string slavePath);
  platform::LineSettings CurrentSettings() const;

  Line& line_;
  platform::Clock& clock_;
  int master_;
  int slave_;  // held open so that the master never sees a hang-up between programs
  std::string slavePath_;
  std::deque<Timed> incoming_;
  std::deque<Timed> outgoing_;
  int64_t incomingFreeUs_ = 0;
  int64_t outgoingFreeUs_ = 0;
};

// Serves the front ends until SIGTERM or SIGINT arrives; then returns 0.
int ServeUntilSignal(const std::vector<PtyFrontEnd*>& frontEnds, platform::Clock& clock);

}  // namespace sim
