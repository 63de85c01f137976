#include "app/ctl/serve/Gateway.h"

#include <algorithm>
#include <utility>

#include "app/ctl/discover/DiscoverSweep.h"
#include "catalog/Instruments.h"

namespace app {

namespace {

constexpr int64_t WakeUs = 200000;  // how often a wait looks for a signal

// The message boxes of a pass are kept instead of printed, and handed to the program's own
// printing afterwards only when they differ from those of the instrument's pass before: a
// line that stays dead says so once, not every round.
class BoxesKept {
 public:
  BoxesKept(ui::HeadlessBackend& backend, std::vector<ui::MessageBoxSpec>& boxes)
      : backend_(backend), printing_(std::move(backend.OnMessageBox)) {
    backend_.OnMessageBox = [&boxes](const ui::MessageBoxSpec& box) { boxes.push_back(box); };
  }
  ~BoxesKept() { backend_.OnMessageBox = std::move(printing_); }
  BoxesKept(const BoxesKept&) = delete;
  BoxesKept& operator=(const BoxesKept&) = delete;

  void Print(const std::vector<ui::MessageBoxSpec>& boxes) const {
    if (printing_)
      for (const ui::MessageBoxSpec& box : boxes) printing_(box);
  }

 private:
  ui::HeadlessBackend& backend_;
  std::function<void(const ui::MessageBoxSpec&)> printing_;
};

std::string BoxesText(const std::vector<ui::MessageBoxSpec>& boxes) {
  std::string text;
  for (const ui::MessageBoxSpec& box : boxes) text += box.Caption + "\n" + box.Text + "\n";
  return text;
}

}  // namespace

Gateway::Gateway(CtlSession& s, const ServeOptions& options, Broker& broker)
    : s_(s), options_(options), broker_(broker), topics_{options.Topic, options.Line} {
  for (const ServedInstrument& served : options.Instruments) instruments_.emplace_back(served);
  s_.Form.State().PollSetsDeviceClock = options.ClockSync;
  broker_.Publish({topics_.LineAvailability(), Online});
}

void Gateway::RunRound() {
  answered_ = false;
  for (Instrument& instrument : instruments_) answered_ |= Serve(instrument);
}

void Gateway::Run() {
  while (true) {
    const int64_t startUs = s_.App.Clock().NowUs();
    RunRound();
    WaitUntil(startUs + int64_t{options_.IntervalS} * 1000000);
    if (!answered_) WaitUntil(s_.App.Clock().NowUs() + DeadLinePauseUs);
  }
}

PassReading Gateway::ReadPass(Instrument& instrument) {
  std::vector<ui::MessageBoxSpec> boxes;
  const BoxesKept kept(s_.Backend, boxes);
  if (instrument.Link) SelectSetting(s_.Form, *instrument.Link);
  s_.Form.SpinEditAdr.SetValue(instrument.Address);
  // As the user's click: an error (a port that cannot be opened) goes to the error box.
  PassReading reading;
  s_.App.Dispatch([&] { reading = ReadOnePass(s_); });
  const std::string text = BoxesText(boxes);
  if (!boxes.empty() && text != instrument.Boxes) {
    SayServe("address " + std::to_string(instrument.Address) + ":");
    kept.Print(boxes);
  }
  instrument.Boxes = text;
  // An error box of one pass (a port that cannot be opened) ends nothing: the next round tries again.
  s_.Report.ErrorShown = false;
  return reading;
}

bool Gateway::Serve(Instrument& instrument) {
  const PassReading reading = ReadPass(instrument);
  const bool answered = reading.Found && !reading.Values.Empty();
  if (!answered) {
    if (++instrument.Missed >= RoundsToOffline) SetOnline(instrument, false, "no valid reply in two rounds");
    return false;
  }
  instrument.Missed = 0;
  Announce(instrument, reading.DeviceType, reading.DeviceVersion);
  const InstrumentPass pass{instrument.Address, reading.DeviceType, reading.DeviceVersion, reading.Values};
  broker_.Publish({topics_.State(instrument.Address), StateJson(pass, s_.App.Clock().Local())});
  SetOnline(instrument, true, catalog::ModelLine(reading.DeviceType, reading.DeviceVersion));
  return true;
}

// The configs of the type and version; those of another type that stood at the address
// before are removed (an empty retained message deletes one).
void Gateway::Announce(Instrument& instrument, uint8_t type, uint8_t version) {
  const std::pair identity{type, version};
  if (!options_.DiscoveryPrefix || instrument.Announced == identity) return;
  const std::vector<Message> configs =
      DiscoveryConfigs(topics_, *options_.DiscoveryPrefix, instrument.Address, type, version);
  for (const std::string& topic : instrument.ConfigTopics)
    if (std::none_of(configs.begin(), configs.end(), [&](const Message& m) { return m.Topic == topic; }))
      broker_.Publish({topic, ""});
  instrument.ConfigTopics.clear();
  for (const Message& config : configs) {
    broker_.Publish(config);
    instrument.ConfigTopics.push_back(config.Topic);
  }
  instrument.Announced = identity;
}

void Gateway::SetOnline(Instrument& instrument, bool online, const std::string& why) {
  if (instrument.Online == online) return;
  instrument.Online = online;
  broker_.Publish({topics_.Availability(instrument.Address), online ? Online : Offline});
  SayServe("address " + std::to_string(instrument.Address) + " " + (online ? Online : Offline) + " (" + why + ")");
}

void Gateway::WaitUntil(int64_t deadlineUs) {
  for (int64_t now = s_.App.Clock().NowUs(); now < deadlineUs; now = s_.App.Clock().NowUs()) {
    s_.Backend.PostAt(std::min(deadlineUs, now + WakeUs), [] {});
    s_.App.HandleMessage();
  }
}

}  // namespace app
