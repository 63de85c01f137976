#include "app/ctl/config/TextOutput.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "platform/OutputFile.h"

namespace app {

void CheckOutputPath(const std::string& what, const std::string& path) {
  if (path == "-") return;
  std::error_code error;
  const auto status = std::filesystem::status(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw std::invalid_argument(what + ": " + path + " is not a regular file; nothing was sent");
}

bool WriteOutput(const std::string& what, const std::string& path, const std::string& text) {
  platform::OutputFile file =
      platform::OpenOutputFile(path, platform::OutputMode::Replace, platform::Dash::StandardOutput);
  if (!file.File) {
    std::cerr << "mv90ctl: " << what << ": cannot create " << path << ": " << file.Error << "; no file written\n";
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file.File) == text.size();
  if (platform::CloseOutputFile(file) && written) return true;
  std::cerr << "mv90ctl: " << what << ": " << path << " could not be written\n";
  return false;
}

}  // namespace app
