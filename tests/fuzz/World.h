// The whole program headless on the virtual clock for one fuzz input: the main window with
// its one port "COM1", a simulated line whose far end answers each request with the next
// reply of the input, and the watch on what the program reads. The trace file and the sample
// files go to a scratch directory of the process's own; the working directory stays the
// caller's, so the paths of inputs and the fuzzer's artifacts mean what the caller meant.
#pragma once

#include <deque>
#include <filesystem>

#include "FuzzInput.h"
#include "RecordingOpener.h"
#include "ScriptPeer.h"
#include "link/MainState.h"
#include "platform/PortList.h"
#include "shell/FormMain.h"
#include "tests/doubles/SimulatedLine.h"
#include "tests/doubles/VirtualClock.h"
#include "ui/Application.h"
#include "ui/headless/HeadlessBackend.h"

namespace fuzz {

// Created on first use, removed when the process ends.
const std::filesystem::path& ScratchDirectory();

inline constexpr uint8_t KnownTypes[] = {'A', 'B', 'C', 'K', 'P', 'T', 'a', 'b'};
// A set-up byte as a device type: mostly one of the eight known codes, now and then
// another byte, which the program must survive as well.
uint8_t DeviceTypeFrom(uint8_t b);

// The scratch directory is the working directory from its making until Leave() (or its end):
// the main window makes its trace file in the working directory, and writes it on through the
// open file wherever the working directory is afterwards.
class ScratchWhileMade {
 public:
  explicit ScratchWhileMade(const std::filesystem::path& scratch);
  ~ScratchWhileMade();
  ScratchWhileMade(const ScratchWhileMade&) = delete;
  ScratchWhileMade& operator=(const ScratchWhileMade&) = delete;
  void Leave();

 private:
  std::filesystem::path previous_;
};

class World {
 public:
  World(std::deque<Reply> replies, bool modbus);

  serial::Exchange& Link() { return form.Link(); }
  // The address the last request went to.
  uint8_t LastRequestAddress() const;

  const std::filesystem::path& Scratch = ScratchDirectory();  // before the trace file is made
  bool Modbus;
  platform::VirtualClock clock;
  ui::HeadlessBackend backend{clock};
  ui::Application app{clock, backend};
  platform::SimulatedLine line{clock};
  platform::SimulatedPortOpener lines;
  RecordingOpener opener{lines};
  ScriptPeer peer;
  serial::MainState state;
  ScratchWhileMade madeInScratch{Scratch};
  shell::TFormMain form;
};

}  // namespace fuzz
