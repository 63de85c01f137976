#include "Run.h"

#include "Violation.h"
#include "dialogs/UnitCuts.h"
#include "sim/InstrumentTypes.h"

namespace swarm {

namespace {

const std::vector<int> Bauds = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int64_t MaxRunUs = int64_t{6} * 3600 * 1000000;  // of virtual time
// Exchanges past the budget that end a run: room for an ADC series the operator cannot stop
// (up to 50,000 samples) on top of twenty budgets.
constexpr long RunawayFactor = 20;
constexpr long LongestSeries = 50000;

// A request as its reply cannot tell it apart: an FT1.2 frame without its frame count bit
// (and so without its checksum); a Modbus register read without its first register (its
// reply holds address, function and byte count only).
std::vector<uint8_t> AsAnswered(std::vector<uint8_t> request) {
  const bool fixed = request.size() == 5 && request[0] == 0x10;
  const bool variable = request.size() > 8 && request[0] == 0x68;
  const bool registerRead = request.size() == 8 && !fixed && !variable && (request[1] == 0x03 || request[1] == 0x04);
  if (registerRead) return {request[0], request[1], request[4], request[5]};
  if (!fixed && !variable) return request;
  request[fixed ? 1 : 4] &= 0xDF;
  request[request.size() - 2] = 0;
  return request;
}

// The bytes of a reply that may hold values: of an FT1.2 frame the control field, address
// and user data; of a Modbus frame all before the CRC.
std::span<const uint8_t> Payload(std::span<const uint8_t> reply, bool modbus) {
  if (modbus) return reply.size() > 2 ? reply.first(reply.size() - 2) : std::span<const uint8_t>{};
  const bool variable = reply.size() > 8 && reply[0] == 0x68;
  return variable ? reply.subspan(4, reply.size() - 6) : std::span<const uint8_t>{};
}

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
      inFolder_(folder_.Path()),
      // COM2 is listed but cannot be opened, as a port that has gone away.
      form_(app_, {state_, opener_,
                   [] {
                     return platform::PortChoice{{"COM1", "COM2"}, 0};
                   }}),
      plan_(random_),
      trace_(form_.Trace(), folder_.Path(), wire_),
      operator_({app_, backend_, form_, state_, folder_.Path(), addresses_}, random_) {
  instruments_.AttachTo(wire_);
  instruments_.SetTransmitter(&parity_);
  wire_.Attach(&echo_);
  lines_.Add("COM1", wire_);
  form_.SetDialogs(&dialogs_);
  SelectFirstInstrument();
  opener_.OnExchangeEnd = [this](const fuzz::Bytes& reply) {
    ExchangeEnds(reply);
    ExchangeBegins();
  };
  instruments_.OnExchange = [this](const sim::Exchange& e) { Answer(e); };
  // The poll has ended once the port is closed: what opens it next is another sequence.
  operator_.OnStop = [this] {
    stopPending_ = state_.ExchangeRunning;
    passesAtStop_ = state_.PollPasses;
    if (stopPending_) backend_.When([this] { return !state_.PortOpen; }, [this] { stopPending_ = false; });
  };
  operator_.OnStart = [this] {
    stopPending_ = false;
    if (state_.PortOpen) ++nestedStarts_;
  };
  operator_.OnDialogAction = [this](ui::Form& dialog, bool first) { CheckSnapshotDialog(dialog, first); };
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

// The snapshot dialog shows what the reply of its read brought; it is held to that reply at
// the operator's next action, while it is still open.
void Run::CheckSnapshotDialog(ui::Form& dialog, bool first) {
  auto* cuts = dynamic_cast<dialogs::TFormCuts*>(&dialog);
  if (!cuts) return;
  if (first || !snapshotBoxes_) {
    if (snapshotBoxes_) snapshotChecked_ += snapshotBoxes_->Checked();
    snapshotBoxes_.emplace(cuts->ValueBoxes(), nullptr);
  }
  try {
    snapshotBoxes_->Check(ValidReply(opener_.Reply()));
  } catch (const Violation& v) {
    throw Violation{"snapshot dialog: " + v.What + Describe(opener_.Reply())};
  }
}

bool Run::Done() const {
  Require(clock_.NowUs() < 2 * MaxRunUs,
          "the run cannot end: the operator's Exit and leaving the dialogs have no effect");
  return figures_.Ft12Exchanges + figures_.ModbusExchanges >= budget_ || clock_.NowUs() > MaxRunUs;
}

// The reply the program read is, byte for byte, what an instrument answered to this request
// before a fault touched it, or to an earlier request that only the FT1.2 frame count bit
// tells from this one: a late reply, or one that waited behind others on the line, is the
// same reply to the program as the one it waits for, and is taken as such. What follows the
// echo of the request, as many bytes as it has, is such a reply too. Otherwise the exchange
// brought no valid reply.
std::span<const uint8_t> Run::ValidReply(const fuzz::Bytes& reply) const {
  if (reply.empty() || wire_.Writes().empty()) return {};
  const platform::SimulatedLine::Write& request = wire_.Writes().back();
  const auto answers = [&](std::span<const uint8_t> bytes) {
    return answered_.contains({AsAnswered(request.Bytes), fuzz::Bytes(bytes.begin(), bytes.end())});
  };
  std::span<const uint8_t> read(reply);
  if (read.size() > request.Bytes.size() && answers(read.subspan(request.Bytes.size())))
    read = read.subspan(request.Bytes.size());
  else if (!answers(read))
    return {};
  return Payload(read, request.Settings.Parity == platform::Parity::None);
}

// The instrument's own reply, as it was before the faults shaped it; none when its
// checksum was spoilt.
void Run::Answer(const sim::Exchange& e) {
  if (answers_.empty())
    for (int k = 0; k < FaultKindCount; ++k) figures_.Faults[size_t(k)] += faults_.Drawn[size_t(k)];
  answers_.push_back(e);
  const std::vector<uint8_t>& stray = faults_.Switches.StrayBytes;
  std::vector<uint8_t> own = e.Reply;
  if (!stray.empty() && own.size() >= stray.size()) own.resize(own.size() - stray.size());
  if (!own.empty() && !faults_.Switches.BadChecksum) answered_.insert({AsAnswered(e.Request), std::move(own)});
}

std::string Run::Describe(const fuzz::Bytes& reply) const {
  const auto hex = [](const std::vector<uint8_t>& bytes) {
    std::string text;
    for (const uint8_t b : bytes) text += "0123456789ABCDEF"[b >> 4] + std::string(1, "0123456789ABCDEF"[b & 15]) + " ";
    return text;
  };
  std::string text = "\n  request: " + (wire_.Writes().empty() ? std::string() : hex(wire_.Writes().back().Bytes));
  text += "\n  read:    " + hex(reply);
  for (const sim::Exchange& answer : answers_) text += "\n  answer:  " + hex(answer.Reply);
  for (int k = 0; k < FaultKindCount; ++k)
    if (faults_.Drawn[size_t(k)]) text += "\n  fault:   " + std::string(FaultName(FaultKind(k)));
  return text;
}

void Run::ExchangeEnds(const fuzz::Bytes& reply) {
  if (!exchangeOpen_) return;
  try {
    boxes_.Check(ValidReply(reply));
  } catch (const Violation& v) {
    throw Violation{v.What + Describe(reply)};
  }
  trace_.Check();
  CheckStop();
  Require(figures_.Ft12Exchanges + figures_.ModbusExchanges < RunawayFactor * budget_ + LongestSeries,
          "the run goes on far past its exchanges without the operator's Exit taking effect");
}

// Stop ends the running poll after its current pass. A Stop during an identification stops
// nothing: Stop only clears ExchangeRunning, which the start sequence sets again for its poll.
// A Start clicked while polling is taken up at the top of the poll's next pass: the instrument
// is identified again, with ExchangeRunning still set, and polled anew. A Stop during that
// identification is a Stop during an identification: ExchangeRunning comes back, set by the
// new poll, one poll for each such Start. The new sequence's first whole pass, or the port
// closing, shows that no such identification is under way any more.
void Run::CheckStop() {
  if ((state_.PollPasses > 0 && !state_.StartPending) || !state_.PortOpen) nestedStarts_ = 0;
  if (stopPending_ && state_.ExchangeRunning && nestedStarts_ > 0) {
    --nestedStarts_;
    stopPending_ = false;
  }
  Require(!stopPending_ || state_.PollPasses <= passesAtStop_ + 1,
          "the poll goes on after Stop: " + std::to_string(passesAtStop_) + " passes done at the click, " +
              std::to_string(state_.PollPasses) + " now");
}

void Run::ExchangeBegins() {
  exchangeOpen_ = true;
  answers_.clear();
  const bool modbus = wire_.Settings().Parity == platform::Parity::None;
  ++(modbus ? figures_.ModbusExchanges : figures_.Ft12Exchanges);
  if (!hurried_ && Done()) {
    hurried_ = true;
    operator_.Hurry();
  }
  faults_ = plan_.Draw(random_, modbus);
  instruments_.Faults = faults_.Switches;
  echo_.Echo = faults_.Echo;
  parity_.Armed = faults_.Parity;
}

Figures Run::Go() {
  operator_.Begin([this] { return Done(); });
  app_.Run(form_);
  ExchangeEnds(opener_.Reply());
  exchangeOpen_ = false;
  Require(!state_.PortOpen, "the port is open after Exit");
  figures_.Runs = 1;
  figures_.Actions = operator_.Actions();
  figures_.BoxesChecked = boxes_.Checked() + snapshotChecked_;
  return figures_;
}

}  // namespace swarm
