// The service of each protocol over one exchange, and the one place that chooses between
// them: the protocol the main window's selector names at the moment of the call.
#pragma once

#include "ft12/Ft12Service.h"
#include "link/Exchange.h"
#include "link/InstrumentService.h"
#include "modbus/ModbusService.h"

namespace shell {

class ProtocolServices {
 public:
  explicit ProtocolServices(serial::Exchange& exchange) : exchange_(exchange), ft12_(exchange), modbus_(exchange) {}

  serial::InstrumentService& Selected() {
    if (exchange_.ProtocolIsFt12()) return ft12_;
    return modbus_;
  }

 private:
  serial::Exchange& exchange_;
  ft12::Ft12Service ft12_;
  modbus::ModbusService modbus_;
};

}  // namespace shell
