// The errors of the files the dialogs write, as the application's error box shows them.
#pragma once

#include <stdexcept>
#include <string>

namespace dialogs {

// The run time's input/output error, with the reason when one is known.
inline std::runtime_error IoError(const std::string& what, const std::string& path, const std::string& why = "") {
  return std::runtime_error("I/O error: " + what + " \"" + path + "\"" + (why.empty() ? "" : ": " + why));
}

}  // namespace dialogs
