#include "app/ctl/commands/PollPass.h"

#include <memory>

#include "dialogs/UnitFindApparat.h"

namespace app {

namespace {

// Listens to the panel while the pass runs, and not after it, however the pass ends: keeps
// each value the instrument sent in the box that shows it.
class Recording final : public serial::Panel {
 public:
  Recording(shell::MeasurementPanel& panel, const serial::MainState& state, PassReading& reading)
      : panel_(panel), state_(state), reading_(reading) {
    panel_.AddListener(*this);
  }
  ~Recording() override {
    panel_.RemoveListener(*this);
    *running_ = false;
  }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  void ShowQuantity(serial::Quantity quantity, float value) override {
    if (const auto box = shell::QuantityBox(state_.DeviceType, quantity)) reading_.Values[*box] = value;
  }
  void ShowStatus(uint16_t) override {}
  void ShowUserText(const std::array<uint8_t, 32>&) override {}
  void ShowDeviceClock(const std::array<uint8_t, 7>&) override {}

  // Cleared when the pass is over, so that the watches armed for it do nothing later.
  std::shared_ptr<bool> Running() const { return running_; }

 private:
  shell::MeasurementPanel& panel_;
  const serial::MainState& state_;
  PassReading& reading_;
  std::shared_ptr<bool> running_ = std::make_shared<bool>(true);
};

dialogs::TFormFindApparat* SearchDialog(CtlSession& s) {
  return dynamic_cast<dialogs::TFormFindApparat*>(s.App.ModalForm());
}

}  // namespace

PassReading ReadOnePass(CtlSession& s) {
  PassReading reading;
  serial::MainState& state = s.Form.State();
  const Recording recording(s.Form.Panel(), state, reading);
  const auto running = recording.Running();
  s.Backend.When([running, &s] { return *running && SearchDialog(s); }, [&s] { SearchDialog(s)->ButtonNo.Click(); });
  s.Backend.When([running, &state] { return *running && state.ExchangeRunning && state.PollPasses > 0; },
                 [&s] { s.Form.SpeedButtonStop.Click(); });
  s.Backend.PostAt(s.App.Clock().NowUs() + int64_t{PassLimitS} * 1000000, [running, &s] {
    if (*running) s.Form.SpeedButtonStop.Click();
  });
  s.Form.SpeedButtonStart.Click();
  reading.Found = s.Form.Label1.Caption() != shell::TFormMain::NotFoundText;
  reading.DeviceType = state.DeviceType;
  reading.DeviceVersion = state.DeviceVersion;
  return reading;
}

}  // namespace app
