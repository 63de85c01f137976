// A small world for exchange tests: the virtual clock, the headless backend, the main
// window as the engine sees it, a simulated line with a scripted far end, a trace file in
// a fresh temporary directory, and the engine itself.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LinkWindow.h"
#include "TestFolder.h"
#include "link/Exchange.h"
#include "link/MainState.h"
#include "link/TraceFile.h"
#include "tests/doubles/SimulatedLine.h"
#include "tests/doubles/VirtualClock.h"
#include "ui/Application.h"
#include "ui/Timer.h"
#include "ui/headless/HeadlessBackend.h"

namespace testing_support {

using Bytes = std::vector<uint8_t>;

// Answers a request it recognises (the bytes received since the last answer) with canned
// bytes, after a turnaround; each answer is a list of pieces with the pause before each.
class ScriptedPeer final : public sim::LinePeer {
 public:
  struct Piece {
    int64_t DelayUs;  // from the end of the request, or of the previous piece
    Bytes Data;
    std::vector<bool> BadParity{};  // the bytes that arrive with a parity error
  };
  explicit ScriptedPeer(platform::SimulatedLine& line) : line_(line) { line.Attach(this); }
  void Answer(const Bytes& request, std::vector<Piece> pieces) { script_[request] = std::move(pieces); }
  void ByteArrived(uint8_t byte, int64_t atUs, const platform::LineSettings&) override {
    heard_.push_back(byte);
    const auto it = script_.find(heard_);
    if (it == script_.end()) return;
    heard_.clear();
    int64_t at = atUs;
    for (const Piece& p : it->second) at = line_.Transmit(p.Data, at + p.DelayUs, p.BadParity);
  }
  void Advance(int64_t) override {}

 private:
  platform::SimulatedLine& line_;
  std::map<Bytes, std::vector<Piece>> script_;
  Bytes heard_;
};

// A fresh empty directory for one test, removed with its files at the end. It is declared
// before whatever holds files open in it, so that they are closed first: Windows does not
// remove an open file.
class TestDirectory {
 public:
  std::filesystem::path operator/(const std::string& name) const { return folder_.Path() / name; }

 private:
  testing_support::TestFolder folder_{"link-"};
};

class LinkFixture : public ::testing::Test {
 protected:
  LinkFixture() {
    opener.Add("COM1", line);
    trace.Create(TracePath());
  }

  std::string TracePath() const { return (dir_ / "io_debug.txt").string(); }
  std::string TraceText() {
    trace.Flush();
    std::ifstream in(TracePath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // TxBuffer := bytes, then one whole exchange with no protocol step.
  void Exchange(const Bytes& request, const serial::ReceiveRules& rules = {}) {
    std::copy(request.begin(), request.end(), state.TxBuffer.begin());
    state.TxLength = uint16_t(request.size());
    link.Transmit([](serial::MainState&) {});
    link.WaitReply();
    link.Receive(rules);
  }
  Bytes Received() const { return Bytes(state.RxBuffer.begin(), state.RxBuffer.begin() + state.RxCount); }

  TestDirectory dir_;
  platform::VirtualClock clock{{2017, 7, 4, 10, 12, 7, 45}};
  ui::HeadlessBackend backend{clock};
  ui::Application app{clock, backend};
  LinkWindow window;
  ui::Timer timer{app};
  platform::SimulatedLine line{clock};
  platform::SimulatedPortOpener opener;
  ScriptedPeer peer{line};
  serial::MainState state;
  serial::TraceFile trace{clock};
  serial::Exchange link{state, window, timer, opener, trace, app};
};

}  // namespace testing_support
