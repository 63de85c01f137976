// A file the user names for the program to write (a measurement log, a report, a capture, ADC
// samples, a trace): opened only when it is a regular file or none exists yet, so that a FIFO,
// a device or a folder given by mistake is refused with a clear reason, and opening never waits.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

enum class OutputMode { Replace, Append };

// What "-" names: a file of that name, or standard output (where a command offers it).
enum class Dash { FileName, StandardOutput };

struct OutputFile {
  std::FILE* File = nullptr;  // open for writing in binary; null when refused
  bool Standard = false;      // File is standard output: flushed at the end, never closed
  std::string Error;          // why it was refused, for the user ("a FIFO, not a regular file")
};

// Opens path (UTF-8) for writing: Replace empties it, Append writes on at its end; a missing
// file is made. A symbolic link is followed to what it names, which must be a regular file.
OutputFile OpenOutputFile(const std::string& path, OutputMode mode, Dash dash = Dash::FileName);

// Closes what OpenOutputFile opened (standard output is only flushed); false when what was
// written could not all be written out. The File is null afterwards.
bool CloseOutputFile(OutputFile& file);

}  // namespace platform
