#include "shell/LogFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "platform/OpenFileSize.h"
#include "platform/StandardOutput.h"

namespace shell {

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

LogFile::LogFile(const std::string& path) : path_(path), onStandardOutput_(path == "-") {
  if (!onStandardOutput_) Open();
}

void LogFile::Open() {
  out_ = platform::OpenOutputFile(path_, platform::OutputMode::Append);
  if (!out_.File) throw LogError("cannot open " + path_ + ": " + out_.Error);
  onStandardOutput_ = platform::IsStandardOutput(out_.File);
  // Unbuffered: each row goes out in one write, and nothing of a failed one is left to follow.
  std::setvbuf(out_.File, nullptr, _IONBF, 0);
  const int64_t size = platform::OpenFileSize(out_.File);
  if (size < 0) {
    platform::CloseOutputFile(out_);
    throw LogError("cannot open " + path_ + ": its size cannot be told");
  }
  if (size > 0) firstLine_ = FirstLine(path_);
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
  const std::string line = row + kLineEnd;
  if (!out_.File) return AppendToStandardOutput(line);
  const int64_t before = platform::OpenFileSize(out_.File);
  if (std::fwrite(line.data(), 1, line.size(), out_.File) == line.size() && std::fflush(out_.File) == 0) return;
  const std::string reason = std::strerror(errno);
  std::clearerr(out_.File);
  if (before >= 0) platform::CutOpenFile(out_.File, before);
  throw LogError("cannot write " + path_ + ": " + reason + " (the rows before are kept)");
}

void LogFile::AppendToStandardOutput(const std::string& line) {
  if (std::cout << line << std::flush) return;
  std::cout.clear();
  throw LogError("cannot write the standard output");
}

}  // namespace shell
