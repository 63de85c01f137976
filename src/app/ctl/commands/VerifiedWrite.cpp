#include "app/ctl/commands/VerifiedWrite.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "config/ConfigFile.h"

namespace app {

bool SameSingle(float sent, std::optional<float> readBack) {
  if (!readBack || std::isnan(*readBack)) return false;
  return std::bit_cast<uint32_t>(sent) == std::bit_cast<uint32_t>(*readBack);
}

std::string SingleText(float value) { return config::ShortestSingle(value); }

}  // namespace app
