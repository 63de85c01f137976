#include "shell/IdentifyDevice.h"

#include "shell/ProtocolServices.h"

namespace shell {

bool IdentifyDevice(serial::Exchange& exchange, ui::SpeedButton& speedButtonStart,
                    const std::function<void()>& openSearchDialog) {
  serial::MainState& state = exchange.State();
  ProtocolServices services(exchange);
  serial::InstrumentService& service = services.Selected();
  service.ResetLink();
  if (service.Identify(exchange.Address())) {
    state.DeviceFound = true;
    return true;
  }
  if (openSearchDialog) openSearchDialog();
  if (state.DeviceFound) {
    // The search may have closed the port by changing the address box.
    exchange.OpenPort();
    speedButtonStart.SetDown(true);
    return true;
  }
  exchange.App().MessageBox(NotFoundMessage, NotFoundCaption);
  exchange.ClosePort();
  return false;
}

}  // namespace shell
