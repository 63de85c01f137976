#include "shell/TrendColors.h"

namespace shell {

uint32_t TrendColor(serial::Quantity quantity) {
  using serial::Quantity;
  switch (quantity) {
    case Quantity::I:
    case Quantity::Ia:
      return 0x1F77B4;
    case Quantity::Ib:
      return 0x17BECF;
    case Quantity::Ic:
      return 0x393B79;
    case Quantity::U:
    case Quantity::Ua:
      return 0xD62728;
    case Quantity::Ub:
      return 0xFF7F0E;
    case Quantity::Uc:
      return 0x8C564B;
    case Quantity::F:
    case Quantity::Pa:
      return 0x2CA02C;
    case Quantity::Pb:
      return 0x6B8E23;
    case Quantity::Pc:
      return 0x005A00;
    case Quantity::P:
      return 0x000000;
    case Quantity::Qa:
      return 0x9467BD;
    case Quantity::Qb:
      return 0xE377C2;
    case Quantity::Qc:
      return 0x7B4173;
    case Quantity::Q:
      return 0x7F7F7F;
    case Quantity::K:
      return 0xBCBD22;
    default:
      return 0x404040;
  }
}

}  // namespace shell
