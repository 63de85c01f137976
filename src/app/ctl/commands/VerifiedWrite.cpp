#include "app/ctl/commands/VerifiedWrite.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace app {

bool SameSingle(float sent, std::optional<float> readBack) {
  if (!readBack || std::isnan(*readBack)) return false;
  return std::bit_cast<uint32_t>(sent) == std::bit_cast<uint32_t>(*readBack);
}

std::string SingleText(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace app
