#include "app/ctl/config/TextOutput.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace app {

namespace {

std::filesystem::path Utf8Path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

void CheckOutputPath(const std::string& what, const std::string& path) {
  if (path == "-") return;
  std::error_code error;
  const auto status = std::filesystem::status(Utf8Path(path), error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw std::invalid_argument(what + ": " + path + " is not a regular file; nothing was sent");
}

bool WriteOutput(const std::string& what, const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text << std::flush;
    return bool(std::cout);
  }
  std::ofstream file(Utf8Path(path), std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (file) return true;
  std::cerr << "mv90ctl: " << what << ": " << path << " could not be written\n";
  return false;
}

}  // namespace app
