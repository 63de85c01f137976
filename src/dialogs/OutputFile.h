// The files the dialogs write, created anew under the name the operator chose.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace dialogs {

// The model's texts are UTF-8; a path made from char8_t opens the file by its Unicode name
// on Windows as well.
inline std::filesystem::path Utf8Path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// The run time's input/output error, as the application's error box shows it.
inline std::runtime_error IoError(const std::string& what, const std::string& path) {
  return std::runtime_error("I/O error: " + what + " \"" + path + "\"");
}

}  // namespace dialogs
