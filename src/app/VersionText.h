// What --version prints, the same for both programs on both systems: the program and its
// version (MV90_VERSION, from the project's version in the build), then its licence.
#pragma once

#include <string>
#include <vector>

namespace app {

inline std::string VersionText(const std::string& program) {
  return program + " " MV90_VERSION
                   "\n"
                   "Copyright (c) 2026 the mv90cfg developers\n"
                   "MIT License: free to use, copy, change and pass on, with no warranty (see LICENSE).\n";
}

// True when the arguments ask for the version alone.
inline bool AsksForVersion(const std::vector<std::string>& arguments) {
  return arguments.size() == 1 && arguments[0] == "--version";
}

}  // namespace app
