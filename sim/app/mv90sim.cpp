// mv90sim: a line of simulated MV90 instruments behind one or more pseudo-terminals.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "sim/Line.h"
#include "sim/Options.h"
#include "sim/PtyFrontEnd.h"

namespace {

// Goes to standard error, because standard output carries the terminal paths. The bytes 10 49
// print as "10 49 "; the four-character buffer holds two digits, the space and the terminator.
void PrintExchange(size_t port, const sim::Exchange& e) {
  const auto hex = [](const std::vector<uint8_t>& bytes) {
    std::string text;
    char digits[4];
    for (uint8_t b : bytes) {
      std::snprintf(digits, sizeof digits, "%02X ", b);
      text += digits;
    }
    return text;
  };
  std::cerr << "port " << port << " device " << int(e.Address) << " --> " << hex(e.Request) << "\n"
            << "port " << port << " device " << int(e.Address) << " <-- " << hex(e.Reply) << std::endl;
}

std::unique_ptr<sim::Line> BuildLine(const sim::LineOptions& options, const sim::SimOptions& all, size_t port,
                                     platform::Clock& clock) {
  auto line = std::make_unique<sim::Line>(clock);
  line->SetTurnaroundUs(all.TurnaroundUs);
  line->Faults = options.LineFaults;
  for (const sim::InstrumentConfig& config : options.Devices) line->Add(config);
  // Comes after the devices are added, since Find's result is dereferenced: each address in
  // DeviceFaults must belong to a device of this line.
  for (const auto& [address, faults] : options.DeviceFaults) line->Find(address)->Faults = faults;
  // The callback outlives this function, so it keeps its own copy of port.
  if (all.Verbose) line->OnExchange = [port](const sim::Exchange& e) { PrintExchange(port, e); };
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const sim::ParsedOptions parsed = sim::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.Options) {
    std::cerr << "mv90sim: " << parsed.Error << "\nTry 'mv90sim --help'.\n";
    return 2;
  }
  const sim::SimOptions& options = *parsed.Options;
  if (options.Help) {
    std::cout << sim::UsageText();
    return 0;
  }

  platform::RealClock clock;
  std::vector<std::unique_ptr<sim::Line>> lines;
  std::vector<std::unique_ptr<sim::PtyFrontEnd>> frontEnds;
  std::vector<sim::PtyFrontEnd*> serving;
  for (size_t port = 0; port < options.Lines.size(); ++port) {
    lines.push_back(BuildLine(options.Lines[port], options, port, clock));
    std::string error;
    frontEnds.push_back(sim::PtyFrontEnd::Open(*lines.back(), clock, error));
    if (!frontEnds.back()) {
      std::cerr << "mv90sim: cannot open a pseudo-terminal: " << error << "\n";
      return 1;
    }
    frontEnds.back()->Echo = options.Lines[port].Echo;
    serving.push_back(frontEnds.back().get());
  }
  for (const auto& f : frontEnds) std::cout << f->SlavePath() << "\n";
  std::cout.flush();
  return sim::ServeUntilSignal(serving, clock);
}
