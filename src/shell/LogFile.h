// The file of a measurement log: CSV rows appended, each written out whole before the next
// pass, so that a log ended any way (a signal, a full disk) holds whole rows only.
#pragma once

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/OutputFile.h"

namespace shell {

// Why the log cannot be written, for the user.
struct LogError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class LogFile {
 public:
  // Opens path to append to, made when missing; LogError when it cannot be opened or names no
  // regular file. "-" is standard output, which gets the header first.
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
  // The rows go to standard output: "-", or a path that names the same file or pipe.
  bool OnStandardOutput() const { return onStandardOutput_; }

 private:
  void Open();
  void AppendToStandardOutput(const std::string& line);

  std::string path_;
  platform::OutputFile out_;  // no file for "-": the rows go through std::cout
  bool onStandardOutput_ = false;
  std::optional<std::string> firstLine_;  // of the file as found; none for a new or empty file
};

}  // namespace shell
