#include "app/ctl/LogFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/OpenFileSize.h"

namespace app {

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string FirstLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

LogFile::LogFile(const std::string& path)
    : path_(path), out_(platform::OpenOutputFile(path, platform::OutputMode::Append)) {
  if (!out_.File) throw LogError("cannot open " + path + ": " + out_.Error);
  // Unbuffered: each row goes out in one write, and nothing of a failed one is left to follow.
  std::setvbuf(out_.File, nullptr, _IONBF, 0);
  const int64_t size = platform::OpenFileSize(out_.File);
  if (size < 0) {
    platform::CloseOutputFile(out_);
    throw LogError("cannot open " + path + ": its size cannot be told");
  }
  if (size > 0) firstLine_ = FirstLine(path);
}

LogFile::~LogFile() { platform::CloseOutputFile(out_); }

void LogFile::Begin(const std::string& header) {
  if (firstLine_ && *firstLine_ != header)
    throw LogError(path_ + " has other columns than this instrument's (another instrument's log?), so nothing " +
                   "was added to it; give another file.\n  in the file: " + *firstLine_ + "\n  this one:    " + header);
  if (!firstLine_) Append(header);
  firstLine_ = header;
}

void LogFile::Append(const std::string& row) {
  const int64_t before = platform::OpenFileSize(out_.File);
  const std::string line = row + kLineEnd;
  if (std::fwrite(line.data(), 1, line.size(), out_.File) == line.size() && std::fflush(out_.File) == 0) return;
  const std::string reason = std::strerror(errno);
  std::clearerr(out_.File);
  if (before >= 0) platform::CutOpenFile(out_.File, before);
  throw LogError("cannot write " + path_ + ": " + reason + " (the rows before are kept)");
}

}  // namespace app
