// A file that one program alone writes, in a directory others can write to as well (the
// trace file in a shared working directory).
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Why a file could not be made, for a caller that says what to do about it.
enum class FileRefusal { None, HeldByAnother, Denied, Other };

struct CreatedFile {
  std::FILE* File = nullptr;  // open for writing, unbuffered; null when it could not be made
  std::string Error;          // why not, for the user
  FileRefusal Refusal = FileRefusal::None;
};

// Creates path, or empties it when it is a regular file, and holds an exclusive lock on it
// until the file is closed. Only a regular file is written: a symbolic link is not followed
// (its target stays as it is), a FIFO or device is not opened for writing, so nothing waits.
// A file that another program holds locked is left as it is.
CreatedFile CreateExclusiveFile(const std::string& path);

// Empties an open file and writes on from its start, keeping its lock; false on an error.
bool EmptyOpenFile(std::FILE* file);

}  // namespace platform
