#include "app/ctl/commands/VerifiedWrite.h"

#include "config/ConfigFile.h"

namespace app {

bool SameSingle(float sent, std::optional<float> readBack) { return config::SameSingle(sent, readBack); }

std::string SingleText(float value) { return config::ShortestSingle(value); }

}  // namespace app
