// One run of the swarm: the whole program headless on the virtual clock, on a line whose
// instruments, link settings and faults come from the run's seed, driven by the operator,
// with every invariant checked after every exchange. A broken one throws Violation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoxCheck.h"
#include "EchoPeer.h"
#include "Faults.h"
#include "Figures.h"
#include "Operator.h"
#include "ParityFault.h"
#include "Random.h"
#include "RecordingOpener.h"
#include "TraceCheck.h"
#include "World.h"
#include "dialogs/ProgramDialogs.h"
#include "sim/Line.h"
#include "tests/doubles/VirtualClock.h"

namespace swarm {

// A folder of the run's own, removed with everything in it when the run ends.
class RunFolder {
 public:
  explicit RunFolder(std::filesystem::path path);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class Run {
 public:
  Run(uint64_t seed, long exchanges, const std::filesystem::path& folder);
  // Runs until the operator's Exit; returns what the run did.
  Figures Go();

 private:
  std::vector<uint8_t> AddInstruments();
  void SelectFirstInstrument();
  void ExchangeEnds(const fuzz::Bytes& reply);
  void ExchangeBegins();
  void CheckStop();
  std::span<const uint8_t> ValidReply(const fuzz::Bytes& reply) const;
  void Answer(const sim::Exchange& e);
  void CheckSnapshotDialog(ui::Form& dialog, bool first);
  bool Done() const;
  // The exchange just ended, for a report: request, reply read, answers and faults.
  std::string Describe(const fuzz::Bytes& reply) const;

  Random random_;
  long budget_;
  RunFolder folder_;
  platform::VirtualClock clock_;
  ui::HeadlessBackend backend_{clock_};
  ui::Application app_{clock_, backend_};
  platform::SimulatedLine wire_{clock_};
  sim::Line instruments_{clock_};
  std::vector<uint8_t> addresses_ = AddInstruments();
  EchoPeer echo_;
  ParityFault parity_{wire_};
  platform::SimulatedPortOpener lines_;
  fuzz::RecordingOpener opener_{lines_};
  serial::MainState state_;
  // The run's folder is the working directory all through the run, as the program's own
  // stays where it started: the trace, its kept copy and files saved by a bare name live there.
  fuzz::ScratchWhileMade inFolder_;
  shell::TFormMain form_;
  dialogs::ProgramDialogs dialogs_{form_};
  FaultPlan plan_;
  TraceCheck trace_;
  BoxCheck boxes_{form_};
  std::optional<BoxCheck> snapshotBoxes_;  // of the snapshot dialog while it is open
  long snapshotChecked_ = 0;               // by the snapshot dialogs closed before
  Operator operator_;
  Figures figures_;
  std::vector<sim::Exchange> answers_;  // of the request in progress
  // Every request of the run and each reply an instrument made to it, before any fault.
  std::set<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> answered_;
  ReplyFaults faults_;  // drawn for the request in progress
  bool exchangeOpen_ = false;
  bool hurried_ = false;
  bool stopPending_ = false;
  uint32_t passesAtStop_ = 0;
  // Starts clicked while the port was open (taken up by the running poll at its next pass)
  // whose poll has not yet been seen to begin.
  int nestedStarts_ = 0;
};

}  // namespace swarm
