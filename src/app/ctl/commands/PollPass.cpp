#include "app/ctl/commands/PollPass.h"

#include <memory>

#include "dialogs/UnitFindApparat.h"

namespace app {

namespace {

// Listens to the panel while the pass runs, and not after it, however the pass ends.
class Recording {
 public:
  Recording(shell::MeasurementPanel& panel, const serial::MainState& state)
      : record_(state), listening_(panel, record_) {}
  ~Recording() { *running_ = false; }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  const shell::PassValues& Values() const { return record_.Values(); }
  // Cleared when the pass is over, so that the watches armed for it do nothing later.
  std::shared_ptr<bool> Running() const { return running_; }

 private:
  shell::PassRecord record_;
  shell::PanelListening listening_;
  std::shared_ptr<bool> running_ = std::make_shared<bool>(true);
};

dialogs::TFormFindApparat* SearchDialog(CtlSession& s) {
  return dynamic_cast<dialogs::TFormFindApparat*>(s.App.ModalForm());
}

}  // namespace

PassReading ReadOnePass(CtlSession& s) {
  PassReading reading;
  serial::MainState& state = s.Form.State();
  const Recording recording(s.Form.Panel(), state);
  const auto running = recording.Running();
  // Each watch ends with the pass, as a no-op when the pass did not need it, so that passes
  // read one after another (a gateway's, for months) leave none behind.
  s.Backend.When([running, &s] { return !*running || SearchDialog(s); },
                 [running, &s] {
                   if (*running) SearchDialog(s)->ButtonNo.Click();
                 });
  s.Backend.When([running, &state] { return !*running || (state.ExchangeRunning && state.PollPasses > 0); },
                 [running, &s] {
                   if (*running) s.Form.SpeedButtonStop.Click();
                 });
  s.Backend.PostAt(s.App.Clock().NowUs() + int64_t{PassLimitS} * 1000000, [running, &s] {
    if (*running) s.Form.SpeedButtonStop.Click();
  });
  s.Form.SpeedButtonStart.Click();
  reading.Found = s.Form.Label1.Caption() != shell::TFormMain::NotFoundText;
  reading.DeviceType = state.DeviceType;
  reading.DeviceVersion = state.DeviceVersion;
  reading.Values = recording.Values();
  return reading;
}

}  // namespace app
