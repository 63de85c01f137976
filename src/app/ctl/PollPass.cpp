#include "app/ctl/PollPass.h"

#include <memory>

#include "dialogs/UnitFindApparat.h"

namespace app {

namespace {

// The panel tells the reading what it shows while the pass runs, and nothing after it,
// however the pass ends.
class Recording {
 public:
  Recording(shell::MeasurementPanel& panel, PassReading& reading) : panel_(panel) {
    panel_.OnValueShown = [&reading](shell::Box box, float value) { reading.Values[box] = value; };
  }
  ~Recording() {
    panel_.OnValueShown = nullptr;
    *running_ = false;
  }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  // Cleared when the pass is over, so that the watches armed for it do nothing later.
  std::shared_ptr<bool> Running() const { return running_; }

 private:
  shell::MeasurementPanel& panel_;
  std::shared_ptr<bool> running_ = std::make_shared<bool>(true);
};

dialogs::TFormFindApparat* SearchDialog(CtlSession& s) {
  return dynamic_cast<dialogs::TFormFindApparat*>(s.App.ModalForm());
}

}  // namespace

PassReading ReadOnePass(CtlSession& s) {
  PassReading reading;
  serial::MainState& state = s.Form.State();
  const Recording recording(s.Form.Panel(), reading);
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
