// The file of a measurement log: CSV rows appended, each written out whole before the next
// pass, so that a log ended any way (a signal, a full disk) holds whole rows only.
#pragma once

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/OutputFile.h"

namespace app {

// Why the log cannot be written, for the user.
struct LogError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class LogFile {
 public:
  // Opens path to append to, made when missing; LogError when it cannot be opened or names no
  // regular file.
  explicit LogFile(const std::string& path);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Writes the header into a new or empty file. A file that starts with another header (the
  // log of another instrument) is refused with LogError, and nothing is written to it.
  void Begin(const std::string& header);
  // Writes one row and its line end; on an error the file is cut back to the rows before
  // it, and LogError says why.
  void Append(const std::string& row);

 private:
  std::string path_;
  platform::OutputFile out_;
  std::optional<std::string> firstLine_;  // of the file as found; none for a new or empty file
};

}  // namespace app
