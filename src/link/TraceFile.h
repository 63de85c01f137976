// The exchange trace "io_debug.txt": one line per frame sent or received, time stamped
// with minute, second and millisecond, written through a 128-byte buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/PcapFile.h"
#include "platform/Clock.h"
#include "platform/ExclusiveFile.h"

namespace serial {

// The trace file could not be created: the I/O error, and why, for a caller that says what
// to do about it.
class TraceCreateError : public std::runtime_error {
 public:
  TraceCreateError(const std::string& what, platform::FileRefusal refusal)
      : std::runtime_error(what), Refusal(refusal) {}
  platform::FileRefusal Refusal;
};

class TraceFile {
 public:
  static constexpr const char* FileName = "io_debug.txt";
  static constexpr int BufferSize = 128;
  static constexpr long LimitBlocks = 5000;  // of 128 bytes on disk

  explicit TraceFile(platform::Clock& clock) : clock_(clock) {}
  ~TraceFile();  // writes out what is buffered
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Creates or empties the file in the working directory, only as a regular file that no
  // other program holds (a symbolic link is not followed); throws TraceCreateError otherwise.
  // A file this trace had open is written out and closed first.
  void Create(const std::string& path = FileName);
  bool IsOpen() const { return file_ != nullptr; }
  // Empties the file when its size on disk exceeds the limit, after keeping the full file as
  // io_debug.1.txt (the name with .1 before its extension).
  void SizeCheck();
  void SentLine(const uint8_t* bytes, int n) { Line(FrameDirection::Sent, bytes, n); }
  void ReceivedLine(const uint8_t* bytes, int n) { Line(FrameDirection::Received, bytes, n); }
  // Every frame traced from now on is also recorded there (none: no capture).
  void SetCapture(PcapFile* capture) { capture_ = capture; }
  // Writes out the buffer; throws on an I/O error.
  void Flush();

 private:
  void Close();
  std::string KeptPath() const;
  void KeepFull();
  void Line(FrameDirection direction, const uint8_t* bytes, int n);
  void TextLine(FrameDirection direction, const uint8_t* bytes, int n);
  void Put(const std::string& piece);

  platform::Clock& clock_;
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string buffer_;
  PcapFile* capture_ = nullptr;
};

}  // namespace serial
