// The whole program headless on the virtual clock: the main window over two simulated
// lines "COM1" and "COM2" (COM2 selected at start, as the port list rule does), in a
// fresh working directory of its own so that io_debug.txt belongs to this test alone.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "link/MainState.h"
#include "platform/PortList.h"
#include "shell/FormMain.h"
#include "tests/doubles/SimulatedLine.h"
#include "tests/doubles/VirtualClock.h"
#include "ui/Application.h"
#include "ui/headless/HeadlessBackend.h"

namespace testing_support {

// Moves the process into a new empty directory for the lifetime of the object.
class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.Path()); }
  ~ScratchDirectory() { std::filesystem::current_path(previous_); }
  const std::filesystem::path& Path() const { return folder_.Path(); }

 private:
  std::filesystem::path previous_;
  TestFolder folder_{""};
};

class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture() { app.SetMainForm(form); }

  // The trace file as written so far.
  std::string TraceText() {
    form.Trace().Flush();
    std::ifstream in("io_debug.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs a click on the Start button as the user's input would, until its handler returns.
  void PressStart() {
    backend.Click(form.SpeedButtonStart);
    app.ProcessMessages();
  }
  // Everything written to a line, as frames.
  static std::vector<std::vector<uint8_t>> Frames(const platform::SimulatedLine& line) {
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& w : line.Writes()) frames.push_back(w.Bytes);
    return frames;
  }

  ScratchDirectory scratch;
  platform::VirtualClock clock{{2017, 7, 4, 9, 5, 3, 42}};
  ui::HeadlessBackend backend{clock};
  ui::Application app{clock, backend};
  platform::SimulatedLine com1{clock};
  platform::SimulatedLine com2{clock};
  platform::SimulatedPortOpener opener = [this] {
    platform::SimulatedPortOpener o;
    o.Add("COM1", com1);
    o.Add("COM2", com2);
    return o;
  }();
  serial::MainState state;
  shell::TFormMain form{app, {state, opener, [] { return platform::ChooseSpoolerPorts({"COM1:", "COM2:"}); }}};
};

}  // namespace testing_support
