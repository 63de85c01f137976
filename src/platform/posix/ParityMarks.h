// The input of a POSIX terminal set to INPCK | PARMRK, back to the bytes received. With
// PARMRK a byte that came with a parity or framing error is handed over as 0xFF 0x00 and the
// byte (a break as 0xFF 0x00 0x00), and a genuine 0xFF is doubled. INPCK alone would hand a
// bad byte over as 0x00 and say nothing; IGNPAR would drop it unseen.
#pragma once

#include <cstdint>

namespace platform {

class ParityMarks {
 public:
  // Undoes the marks in data[0 .. n - 1] in place; returns how many bytes are left. A mark
  // that the input cuts short is finished by the next call.
  int Undo(uint8_t* data, int n);
  // Whether a byte came with an error since the last call.
  bool TakeError();

 private:
  enum class Seen { Nothing, Escape, ErrorMark };  // nothing pending, 0xFF, 0xFF 0x00
  Seen seen_ = Seen::Nothing;
  bool error_ = false;
};

}  // namespace platform
