#include "platform/posix/ParityMarks.h"

namespace platform {

namespace {

constexpr uint8_t Escape = 0xFF;

}  // namespace

int ParityMarks::Undo(uint8_t* data, int n) {
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const uint8_t b = data[i];
    switch (seen_) {
      case Seen::Nothing:
        if (b == Escape)
          seen_ = Seen::Escape;
        else
          data[kept++] = b;
        break;
      case Seen::Escape:
        if (b == 0x00) {
          seen_ = Seen::ErrorMark;
          break;
        }
        data[kept++] = Escape;              // 0xFF 0xFF: one genuine 0xFF
        if (b != Escape) data[kept++] = b;  // no terminal sends this; kept as it came
        seen_ = Seen::Nothing;
        break;
      case Seen::ErrorMark:
        data[kept++] = b;  // the byte as received
        error_ = true;
        seen_ = Seen::Nothing;
        break;
    }
  }
  return kept;
}

bool ParityMarks::TakeError() {
  const bool error = error_;
  error_ = false;
  return error;
}

}  // namespace platform
