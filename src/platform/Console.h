// The standard output and standard error of a command-line program, whose text is UTF-8.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace platform {

// While it lives, std::cout and std::cerr write their text so that it reads right where it
// goes. On a Windows console: as Unicode text (WriteConsoleW), whatever the console's code
// page. Redirected to a file or a pipe, and on Linux: the UTF-8 bytes unchanged, with no CR
// added before LF, the same bytes on every system.
class ConsoleText {
 public:
  ConsoleText();
  ~ConsoleText();
  ConsoleText(const ConsoleText&) = delete;
  ConsoleText& operator=(const ConsoleText&) = delete;

 private:
  struct Routed {
    std::ostream* Stream;
    std::streambuf* Saved;
    std::unique_ptr<std::streambuf> Console;
  };
  std::vector<Routed> routed_;
};

// For a program with a window, which Windows starts without a console: unless its standard
// output is redirected, it goes to the console of the program that started it (a command
// prompt), when there is one. Nothing to do on Linux.
void UseParentConsole();

// The program's arguments after its own name, as UTF-8 text.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace platform
