// The measurement panel as the polls and dialogs see it: quantities by symbol, and the
// four show operations. The main window implements it.
#pragma once

#include <array>
#include <cstdint>

namespace serial {

// The quantities in the groups the panel shows them in.
// clang-format off
enum class Quantity {
  I, U, F,
  Ia, Ib, Ic,
  Ua, Ub, Uc,
  Pa, Pb, Pc, P,
  Qa, Qb, Qc, Q,
  K,
  Fmin, Fmax, Imin, Imax, Umin, Umax, Pmin, Pmax, Qmin, Qmax,
  Kt, Kn,
};
// clang-format on

class Panel {
 public:
  virtual ~Panel() = default;
  virtual void ShowQuantity(Quantity quantity, float value) = 0;
  virtual void ShowStatus(uint16_t value) = 0;
  virtual void ShowUserText(const std::array<uint8_t, 32>& oemBytes) = 0;
  virtual void ShowDeviceClock(const std::array<uint8_t, 7>& time) = 0;
  // A whole poll pass has ended: what was shown since the last pass ended came from this one.
  virtual void PassEnded() {}
};

}  // namespace serial
