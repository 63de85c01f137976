#include "Run.h"

#include "Violation.h"
#include "sim/InstrumentTypes.h"

namespace swarm {

namespace {

const std::vector<int> Bauds = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int64_t MaxRunUs = int64_t{6} * 3600 * 1000000;  // of virtual time
constexpr long RunawayFactor = 20;                         // exchanges beyond the budget that end a run

}  // namespace

RunFolder::RunFolder(std::filesystem::path path) : path_(std::move(path)) {
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

RunFolder::~RunFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Run::Run(uint64_t seed, long exchanges, const std::filesystem::path& folder)
    : random_(seed),
      budget_(exchanges),
      folder_(folder),
      echo_(wire_, instruments_),
      madeInFolder_(folder_.Path()),
      // COM2 is listed but cannot be opened, as a port that has gone away.
      form_(app_, {state_, opener_,
                   [] {
                     return platform::PortChoice{{"COM1", "COM2"}, 0};
                   }}),
      plan_(random_),
      trace_(form_.Trace(), folder_.Path(), wire_),
      operator_({app_, backend_, form_, state_, folder_.Path(), addresses_}, random_) {
  madeInFolder_.Leave();
  instruments_.AttachTo(wire_);
  wire_.Attach(&echo_);
  lines_.Add("COM1", wire_);
  form_.SetDialogs(&dialogs_);
  SelectFirstInstrument();
  opener_.OnExchangeEnd = [this](const fuzz::Bytes& reply) {
    ExchangeEnds(reply);
    ExchangeBegins();
  };
  instruments_.OnExchange = [this](const sim::Exchange& e) {
    if (answers_.empty())
      for (int k = 0; k < FaultKindCount; ++k) figures_.Faults[size_t(k)] += faults_.Drawn[size_t(k)];
    answers_.push_back(e);
  };
  operator_.OnStop = [this] {
    stopPending_ = state_.ExchangeRunning;
    passesAtStop_ = state_.PollPasses;
  };
  operator_.OnStart = [this] { stopPending_ = false; };
}

// One to three instruments at distinct addresses, each with its own type, version,
// protocol and baud rate.
std::vector<uint8_t> Run::AddInstruments() {
  const int count = random_.Between(1, 3);
  std::vector<uint8_t> used;
  for (int i = 0; i < count; ++i) {
    const auto protocol = random_.Chance(0.5) ? sim::Protocol::Ft12 : sim::Protocol::Modbus;
    uint8_t address = protocol == sim::Protocol::Ft12 && random_.Chance(0.1) ? 0 : uint8_t(random_.Between(1, 20));
    if (std::find(used.begin(), used.end(), address) != used.end()) continue;
    used.push_back(address);
    instruments_.Add(
        {.Type = char(random_.Pick(std::vector<uint8_t>(std::begin(fuzz::KnownTypes), std::end(fuzz::KnownTypes)))),
         .Version = uint8_t(random_.Between(0, 2)),
         .Address = address,
         .LinkProtocol = protocol,
         .Baud = random_.Pick(Bauds),
         .Seed = random_.Next()});
  }
  return used;
}

// Mostly the window starts set to reach the first instrument; else as it comes.
void Run::SelectFirstInstrument() {
  if (!random_.Chance(0.8)) return;
  const sim::Instrument& first = *instruments_.Instruments().front();
  const auto baud = std::find(Bauds.begin(), Bauds.end(), first.Baud());
  form_.ComboBoxBaudRate.SetItemIndex(int(baud - Bauds.begin()));
  form_.SpinEditAdr.SetValue(first.Address());
  form_.ComboBoxProtocol.SetItemIndex(first.LinkProtocol() == sim::Protocol::Ft12 ? 0 : 1);
}

bool Run::Done() const {
  Require(clock_.NowUs() < 2 * MaxRunUs,
          "the run cannot end: the operator's Exit and leaving the dialogs have no effect");
  return figures_.Ft12Exchanges + figures_.ModbusExchanges >= budget_ || clock_.NowUs() > MaxRunUs;
}

// The reply the program read is the instrument's answer to this request, byte for byte, and
// no fault spoilt it; otherwise the exchange brought no valid reply.
std::span<const uint8_t> Run::ValidReply(const fuzz::Bytes& reply) const {
  if (faults_.Spoils()) return {};
  for (const sim::Exchange& answer : answers_)
    if (!answer.Reply.empty() && answer.Reply == reply) return reply;
  return {};
}

void Run::ExchangeEnds(const fuzz::Bytes& reply) {
  if (!exchangeOpen_) return;
  boxes_.Check(ValidReply(reply));
  trace_.Check();
  Require(!stopPending_ || state_.PollPasses <= passesAtStop_ + 1, "the poll goes on more than one pass after Stop");
  Require(figures_.Ft12Exchanges + figures_.ModbusExchanges < RunawayFactor * budget_,
          "the run goes on far past its exchanges without the operator's Exit taking effect");
}

void Run::ExchangeBegins() {
  exchangeOpen_ = true;
  answers_.clear();
  const bool modbus = wire_.Settings().Parity == platform::Parity::None;
  ++(modbus ? figures_.ModbusExchanges : figures_.Ft12Exchanges);
  faults_ = plan_.Draw(random_, modbus);
  instruments_.Faults = faults_.Switches;
  echo_.Echo = faults_.Echo;
}

Figures Run::Go() {
  operator_.Begin([this] { return Done(); });
  app_.Run(form_);
  ExchangeEnds(opener_.Reply());
  exchangeOpen_ = false;
  Require(!state_.PortOpen, "the port is open after Exit");
  figures_.Runs = 1;
  figures_.Actions = operator_.Actions();
  return figures_;
}

}  // namespace swarm
