// What every fuzz target defines: the libFuzzer entry point, and the seeds the test driver
// starts from (a few good conversations, byte for byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

std::vector<Bytes> Seeds();

}  // namespace fuzz
