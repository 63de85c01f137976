#include "platform/Console.h"

namespace platform {

// A POSIX terminal takes the UTF-8 bytes as they are.
ConsoleText::ConsoleText() = default;
ConsoleText::~ConsoleText() = default;

void UseParentConsole() {}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace platform
