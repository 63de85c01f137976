#include "app/ctl/discover/DiscoverSweep.h"

#include <string>

#include "app/ctl/CtlSession.h"
#include "catalog/BaudRates.h"
#include "shell/FormMain.h"

namespace app {

SweepRange ParseSweepRange(const CommandArguments& a) {
  const auto bauds = a.Value("--bauds");
  const auto protocols = a.Value("--protocols");
  return {ParseAddressList(a.Value("--addresses").value_or("0-255")),
          bauds ? ParseBaudList(*bauds) : std::vector<int>(catalog::BaudRates.begin(), catalog::BaudRates.end()),
          protocols ? ParseProtocolList(*protocols) : std::vector{Protocol::Ft12, Protocol::Modbus}};
}

std::vector<LineSetting> SettingsToTry(shell::TFormMain& form, const SweepRange& range) {
  const LineSetting selected{form.Link().ProtocolIsFt12() ? Protocol::Ft12 : Protocol::Modbus,
                             form.Link().SelectedBaud()};
  return OrderSettings(range.Bauds, range.Protocols, selected);
}

void SelectSetting(shell::TFormMain& form, const LineSetting& setting) {
  form.ComboBoxProtocol.SetItemIndex(setting.LinkProtocol == Protocol::Ft12 ? 0 : 1);
  form.ComboBoxBaudRate.SetItemIndex(IndexOf(form.ComboBoxBaudRate.Items(), std::to_string(setting.Baud)));
}

void Sweep(shell::TFormMain& form, const std::vector<uint8_t>& addresses, const std::vector<LineSetting>& settings,
           const SweepObserver& observer) {
  serial::Exchange& link = form.Link();
  serial::MainState& state = form.State();
  SweepPosition at{{}, 0, 0, settings.size() * addresses.size(), 0, SilentSweepMs(settings, addresses.size())};
  for (const LineSetting& setting : settings) {
    SelectSetting(form, setting);
    at.Setting = setting;
    link.OpenPort();
    for (const uint8_t address : addresses) {
      at.Address = address;
      if (observer.Probing) observer.Probing(at);
      // As at Start: the link starts afresh before each request.
      serial::InstrumentService& service = form.Service();
      service.ResetLink();
      if (service.Identify(address)) {
        observer.Found({address, setting, state.DeviceType, state.DeviceVersion});
        ++at.Found;
      }
      ++at.Sent;
      at.LeftMs -= SilentExchangeMs(setting);
    }
    link.ClosePort();
  }
}

}  // namespace app
