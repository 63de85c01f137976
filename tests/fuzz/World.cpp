/*
 * Builds the program around a simulated line and keeps its files in a scratch directory. The
 * members of World depend on their order of declaration: madeInScratch switches the working
 * directory before form is made, and the constructor body switches it back afterwards.
 */
#include "World.h"

#include <random>
#include <string>

namespace fuzz {

namespace {

class Scratch {
 public:
  Scratch() {
    path_ = std::filesystem::temp_directory_path() / ("mv90-fuzz-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

constexpr int ModbusItem = 1;

}  // namespace

const std::filesystem::path& ScratchDirectory() {
  static const Scratch scratch;
  return scratch.Path();
}

ScratchWhileMade::ScratchWhileMade(const std::filesystem::path& scratch) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(scratch);
}

ScratchWhileMade::~ScratchWhileMade() { Leave(); }

void ScratchWhileMade::Leave() {
  // An empty path means the directory was already restored, so the destructor does nothing after
  // an explicit Leave().
  if (previous_.empty()) return;
  std::filesystem::current_path(previous_);
  previous_.clear();
}

// Bytes from 0xF0 up pass unchanged; below that, 0x03 gives 'K', and 0xEF gives 'b', as 239 % 8 is
// 7.
uint8_t DeviceTypeFrom(uint8_t b) { return b >= 0xF0 ? b : KnownTypes[b % std::size(KnownTypes)]; }

World::World(std::deque<Reply> replies, bool modbus)
    : Modbus(modbus), peer(line, std::move(replies)), form(app, {state, opener, [] {
                                                                   return platform::PortChoice{{"COM1"}, 0};
                                                                 }}) {
  madeInScratch.Leave();
  lines.Add("COM1", line);
  form.ComboBoxProtocol.SetItemIndex(modbus ? ModbusItem : 0);
}

// The result 0 also stands for no request yet and for a frame too short to hold an address.
uint8_t World::LastRequestAddress() const {
  const auto& writes = line.Writes();
  if (writes.empty()) return 0;
  const Bytes& frame = writes.back().Bytes;
  // Modbus: the first byte; FT1.2: the link address of a fixed or a variable frame.
  const size_t at = Modbus ? 0 : !frame.empty() && frame[0] == 0x10 ? 2 : 5;
  return frame.size() > at ? frame[at] : 0;
}

}  // namespace fuzz
