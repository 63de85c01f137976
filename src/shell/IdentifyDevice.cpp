#include "shell/IdentifyDevice.h"

#include "ft12/Ft12Identify.h"
#include "modbus/ModbusIdentify.h"
#include "shell/ModelTable.h"

namespace shell {

bool IdentifyRequest(serial::Exchange& exchange, uint8_t address) {
  const bool brought = exchange.ProtocolIsFt12() ? ft12::Ft12IdentifyRequest(exchange, address)
                                                 : modbus::ModbusIdentifyRequest(exchange, address);
  return brought && IsKnownType(exchange.State().DeviceType);
}

bool IdentifyDevice(serial::Exchange& exchange, ui::SpeedButton& speedButtonStart,
                    const std::function<void()>& openSearchDialog) {
  serial::MainState& state = exchange.State();
  // The request goes out without frame count bits; the poll's link start sets them up.
  if (exchange.ProtocolIsFt12()) state.FcbState = 0;
  if (IdentifyRequest(exchange, exchange.Address())) {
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
