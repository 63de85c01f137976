// mv90ctl serve's rounds: each instrument of the line polled in turn, one pass each, as the
// main window polls it (Start, one pass, Stop), and what it brought published: its state,
// its availability, and the discovery configs once its type is known.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ctl/CtlSession.h"
#include "app/ctl/commands/PollPass.h"
#include "app/ctl/serve/Broker.h"
#include "app/ctl/serve/ServeOptions.h"

namespace app {

class Gateway {
 public:
  // Publishes the line's availability, online; the broker's will says offline.
  Gateway(CtlSession& s, const ServeOptions& options, Broker& broker);

  // One pass of each instrument, in the order of the options, each at its own protocol and
  // baud rate when it has them.
  void RunRound();
  // Rounds until a signal or the time-out ends them (CtlInterrupt): each round starts once
  // what is left of the interval has passed, and a round in which no instrument answered is
  // followed by a pause, so a dead line is retried without spinning.
  [[noreturn]] void Run();

  static constexpr int RoundsToOffline = 2;
  static constexpr int64_t DeadLinePauseUs = 1000000;

 private:
  struct Instrument {
    explicit Instrument(const ServedInstrument& served) : Address(served.Address), Link(served.Link) {}
    uint8_t Address;
    std::optional<LineSetting> Link;
    int Missed = 0;  // rounds in a row with no valid reply
    std::optional<bool> Online;
    std::optional<std::pair<uint8_t, uint8_t>> Announced;  // type and version of the configs published
    std::vector<std::string> ConfigTopics;
    std::string Boxes;  // the message boxes of its last pass, printed when they change
  };

  // Whether the instrument answered.
  bool Serve(Instrument& instrument);
  PassReading ReadPass(Instrument& instrument);
  void Announce(Instrument& instrument, uint8_t type, uint8_t version);
  void SetOnline(Instrument& instrument, bool online, const std::string& why);
  void WaitUntil(int64_t deadlineUs);

  CtlSession& s_;
  ServeOptions options_;
  Broker& broker_;
  Topics topics_;
  std::vector<Instrument> instruments_;
  bool answered_ = false;  // some instrument answered in the last round
};

}  // namespace app
