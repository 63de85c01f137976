#include "link/TraceFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/OpenFileSize.h"

namespace serial {

namespace {

std::runtime_error IoError(const std::string& what, const std::string& path) {
  return std::runtime_error("I/O error: " + what + " \"" + path + "\": " + std::strerror(errno));
}

}  // namespace

TraceFile::~TraceFile() {
  if (!file_) return;
  try {
    Flush();
  } catch (const std::exception&) {
    // Nothing can be reported once the program is ending.
  }
  std::fclose(file_);
}

void TraceFile::Create(const std::string& path) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) throw IoError("cannot create", path);
  // Our own 128-byte buffer is the only one, so the size on disk is what has been written out.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  buffer_.clear();
}

void TraceFile::SizeCheck() {
  if (!file_) return;
  const int64_t size = platform::OpenFileSize(file_);
  if (size < 0 || size / BufferSize <= LimitBlocks) return;
  Flush();
  if (!std::freopen(path_.c_str(), "wb", file_)) {
    file_ = nullptr;
    throw IoError("cannot empty", path_);
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

void TraceFile::Line(const char* marker, const uint8_t* bytes, int n) {
  if (!file_) return;
  const platform::LocalTime t = clock_.Local();
  Put(std::to_string(t.Minute) + ":" + std::to_string(t.Second) + ":" + std::to_string(t.Millisecond) + marker);
  static const char* const hex = "0123456789ABCDEF";
  for (int i = 0; i < n; ++i) Put({hex[bytes[i] >> 4], hex[bytes[i] & 0x0F], ' '});
  Put("\r\n");
}

void TraceFile::Put(const std::string& piece) {
  for (char c : piece) {
    buffer_.push_back(c);
    if (int(buffer_.size()) == BufferSize) Flush();
  }
}

void TraceFile::Flush() {
  if (!file_ || buffer_.empty()) return;
  const size_t written = std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
  buffer_.clear();
  if (written != BufferSize && std::ferror(file_)) {
    std::clearerr(file_);
    throw IoError("cannot write", path_);
  }
}

}  // namespace serial
