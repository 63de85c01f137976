// IdentifyDevice over Modbus RTU with fuzzed replies to the read of register 10.
#include "FuzzTarget.h"
#include "Identify.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzIdentify(data, size, true);
  return 0;
}

std::vector<fuzz::Bytes> fuzz::Seeds() {
  return {
      SeedWriter().Byte(1).ModbusAnswer({0x01, 0x04, 0x02, 'A', 0x02}).Input(),
      // The exception reply, a good frame with a stray byte after it, then an MV92-3.
      SeedWriter()
          .Byte(1)
          .ModbusAnswer({0x01, 0x84, 0x02})
          .Answer({0x01, 0x04, 0x02, 0x41, 0x02, 0x08, 0xA1, 0x5A})
          .ModbusAnswer({0x01, 0x04, 0x02, 'b', 0x01})
          .Input(),
      // A bad CRC, a reply cut in two by a pause, a late one.
      SeedWriter()
          .Byte(9)
          .Answer({0x09, 0x04, 0x02, 'K', 0x01, 0x00, 0x00})
          .Answer({0x09, 0x04, 0x02, 'P', 0x01}, ModeCrc | ModeCut | 1)
          .Answer({0x09, 0x04, 0x02, 'T', 0x00}, ModeCrc | 50)
          .Answer({}, 1)
          .Input(),
  };
}
