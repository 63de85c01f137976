#include "link/TraceFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "link/TraceLine.h"
#include "platform/ExclusiveFile.h"
#include "platform/OpenFileSize.h"

namespace serial {

namespace {

std::runtime_error IoError(const std::string& what, const std::string& path, const std::string& why) {
  return std::runtime_error("I/O error: " + what + " \"" + path + "\": " + why);
}

}  // namespace

TraceFile::~TraceFile() { Close(); }

// Both the destructor and Create come through here, so a failed last write is dropped and the file
// is closed either way.
void TraceFile::Close() {
  if (!file_) return;
  try {
    Flush();
  } catch (const std::exception&) {
    // Nothing can be reported once the file is let go.
  }
  std::fclose(file_);
  file_ = nullptr;
}

void TraceFile::Create(const std::string& path) {
  Close();
  path_ = path;
  buffer_.clear();
  // Our own 128-byte buffer is the only one, so the size on disk is what has been written out.
  const platform::CreatedFile created = platform::CreateExclusiveFile(path);
  if (!created.File) throw TraceCreateError(IoError("cannot create", path, created.Error).what(), created.Refusal);
  file_ = created.File;
}

void TraceFile::SizeCheck() {
  if (!file_) return;
  const int64_t size = platform::OpenFileSize(file_);
  // Whole blocks are counted: 5000 * 128 = 640000 bytes and up to 127 more still pass, so emptying
  // starts at 640128. A negative size leaves the file alone.
  if (size < 0 || size / BufferSize <= LimitBlocks) return;
  // Buffered text goes out first because KeepFull reads the trace back from disk.
  Flush();
  KeepFull();
  if (!platform::EmptyOpenFile(file_)) throw IoError("cannot empty", path_, std::strerror(errno));
}

std::string TraceFile::KeptPath() const {
  const std::string ext = ".txt";
  // The match is case-sensitive: "a.txt" becomes "a.1.txt", but "a.log" becomes "a.log.1".
  const bool txt = path_.size() >= ext.size() && path_.compare(path_.size() - ext.size(), ext.size(), ext) == 0;
  return txt ? path_.substr(0, path_.size() - ext.size()) + ".1" + ext : path_ + ".1";
}

// The full trace is copied aside before it is emptied, so the last full trace is never lost;
// when no copy can be made the trace is not emptied.
void TraceFile::KeepFull() {
  const std::string kept = KeptPath();
  std::ifstream in(path_, std::ios::binary);
  if (!in) throw IoError("cannot keep", kept, std::strerror(errno));
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const platform::CreatedFile copy = platform::CreateExclusiveFile(kept);
  if (!copy.File) throw IoError("cannot keep", kept, copy.Error);
  const bool written = std::fwrite(content.data(), 1, content.size(), copy.File) == content.size();
  // Closed even after a short write, so the handle is released.
  const bool closed = std::fclose(copy.File) == 0;
  if (!written || !closed) throw IoError("cannot write", kept, std::strerror(errno));
}

void TraceFile::Line(FrameDirection direction, const uint8_t* bytes, int n) {
  if (file_) TextLine(direction, bytes, n);
  // Capture works without an open text file, but a throw from TextLine skips it for that frame.
  if (capture_) capture_->Record(direction, std::span(bytes, size_t(n)));
}

void TraceFile::TextLine(FrameDirection direction, const uint8_t* bytes, int n) {
  const platform::LocalTime t = clock_.Local();
  Put(std::to_string(t.Minute) + ":" + std::to_string(t.Second) + ":" + std::to_string(t.Millisecond) +
      std::string(TraceMarker(direction)));
  static const char* const hex = "0123456789ABCDEF";
  for (int i = 0; i < n; ++i) Put({hex[bytes[i] >> 4], hex[bytes[i] & 0x0F], ' '});
  Put("\r\n");
}

void TraceFile::Put(const std::string& piece) {
  for (char c : piece) {
    buffer_.push_back(c);
    // This can fall in the middle of a line, so the file may end in a partial one until the next
    // Flush.
    if (int(buffer_.size()) == BufferSize) Flush();
  }
}

void TraceFile::Flush() {
  if (!file_ || buffer_.empty()) return;
  const size_t size = buffer_.size();
  const size_t written = std::fwrite(buffer_.data(), 1, size, file_);
  // Cleared before the result is checked, so bytes of a failed write are not sent again with later
  // lines.
  buffer_.clear();
  if (written != size) {
    std::clearerr(file_);
    throw IoError("cannot write", path_, std::strerror(errno));
  }
}

}  // namespace serial
