// The colour of each measured quantity's curve, the same in the window's trend and in the
// pictures mv90ctl draws of a log: the phases of a kind apart, each kind its own hues.
#pragma once

#include <cstdint>

#include "link/Panel.h"

namespace shell {

uint32_t TrendColor(serial::Quantity quantity);  // 0xRRGGBB

}  // namespace shell
