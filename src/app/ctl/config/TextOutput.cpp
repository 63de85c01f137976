#include "app/ctl/config/TextOutput.h"

#include <iostream>

#include "platform/OutputFile.h"

namespace app {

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
