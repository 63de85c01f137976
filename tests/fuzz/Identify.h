// The identification at Start, fuzzed: IdentifyDevice over and over, one reply each, with
// the buffers holding whatever the earlier replies left.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// input := address:u8 reply*
void FuzzIdentify(const uint8_t* data, size_t size, bool modbus);

}  // namespace fuzz
