// IdentifyDevice over FT1.2 with fuzzed replies to the ParameterRead of object 122.
#include "FuzzTarget.h"
#include "Identify.h"
#include "sim/Ft12Frames.h"

namespace {

fuzz::Bytes Identification(uint8_t address, uint8_t version, uint8_t type) {
  return sim::Ft12VariableFrame(0x08, address, {0xA0, 0x01, 0x2B, address, 0x7A, 0x00, version, type});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzIdentify(data, size, false);
  return 0;
}

std::vector<fuzz::Bytes> fuzz::Seeds() {
  return {
      SeedWriter().Byte(1).Answer(Identification(1, 2, 'A')).Input(),
      // An unknown type, then an MV94 of version 0, then one stray byte.
      SeedWriter().Byte(5).Answer(Identification(5, 3, 'c')).Answer(Identification(5, 0, 'K')).Answer({0xE5}).Input(),
      // A late reply that lands in the next exchange, and one cut in two by a pause.
      SeedWriter()
          .Byte(7)
          .Answer(Identification(7, 1, 'b'), 40)
          .Answer(Identification(7, 1, 'a'), ModeCut | 1)
          .Answer({}, 1)
          .Input(),
      // Wrong checksum, end byte and addresses: no instrument.
      SeedWriter()
          .Byte(2)
          .Answer({0x68, 0x0A, 0x0A, 0x68, 0x08, 0x09, 0xA0, 0x01, 0x2B, 0x09, 0x7A, 0x00, 0x04, 'T', 0x00, 0x00})
          .Input(),
  };
}
