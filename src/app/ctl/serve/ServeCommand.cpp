#include <csignal>
#include <stdexcept>

#include "app/ctl/Commands.h"
#include "app/ctl/serve/Gateway.h"
#include "app/ctl/serve/MosquittoBroker.h"
#include "app/ctl/serve/ServeOptions.h"

namespace app {

namespace {

constexpr int LastMessageWaitMs = 2000;

std::string SelectedPort(CtlSession& s) {
  const ui::ComboBox& ports = s.Form.ComboBoxNumCom;
  if (ports.ItemIndex() < 0) throw std::invalid_argument("serve: no port is selected; give --port");
  return ports.Items()[size_t(ports.ItemIndex())];
}

BrokerSettings SettingsOf(const ServeOptions& o, const Topics& topics) {
  BrokerSettings settings{o.Host, o.Port, o.ClientId, o.Username, {}, o.TlsCa, {topics.LineAvailability(), Offline}};
  if (o.PasswordFile) settings.Password = ReadPasswordFile(*o.PasswordFile);
  return settings;
}

// Every option, the password file among them, before the window makes its trace.
void CheckServe(const CtlOptions& o) {
  const ServeOptions options = ParseServeOptions(o.Arguments, o.Port.value_or("line"), o.Address.value_or(0));
  if (options.PasswordFile) ReadPasswordFile(*options.PasswordFile);
}

int Serve(CtlSession& s, const CtlOptions& o) {
  const ServeOptions options = ParseServeOptions(o.Arguments, SelectedPort(s), s.Form.SpinEditAdr.Value());
  const Topics topics{options.Topic, options.Line};
  MosquittoBroker broker(SettingsOf(options, topics));
  try {
    Gateway(s, options, broker).Run();
  } catch (const CtlInterrupt& interrupt) {
    s.Form.StopRule();
    broker.CloseWith({topics.LineAvailability(), Offline}, LastMessageWaitMs);
    const bool asked = interrupt.ExitCode == ExitSignalBase + SIGTERM || interrupt.ExitCode == ExitSignalBase + SIGINT;
    if (!asked) throw;
    return ExitOk;
  }
}

}  // namespace

const CtlCommand ServeCommand{"serve", ServeUsage, CheckServe, Serve};

}  // namespace app
