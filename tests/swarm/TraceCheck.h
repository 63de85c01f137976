// Holds the trace file to the simulated line's own log: line by line, every frame the
// program wrote and every read that brought bytes, in order and byte for byte, and nothing
// else. It reads on from where it last stopped, through the kept copy where the size limit
// emptied the file in between.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "link/TraceFile.h"
#include "tests/doubles/SimulatedLine.h"

namespace swarm {

class TraceCheck {
 public:
  TraceCheck(serial::TraceFile& trace, const std::filesystem::path& folder, const platform::SimulatedLine& line);

  // Between exchanges: the trace holds all that went over the line so far.
  void Check();

 private:
  std::string NewText();
  void Match(const std::string& line);

  serial::TraceFile& trace_;
  std::filesystem::path path_;
  std::filesystem::path keptPath_;
  const platform::SimulatedLine& line_;
  std::ifstream in_;
  size_t offset_ = 0;
  size_t writesSeen_ = 0;
  size_t readsSeen_ = 0;
};

}  // namespace swarm
