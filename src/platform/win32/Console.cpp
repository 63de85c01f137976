#include "platform/Console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>

#include "platform/Utf8.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

// Collects the UTF-8 text of a stream and writes it to a console as wide text at each line
// end and flush; a character cut by a flush waits for its remaining bytes.
class ConsoleBuffer final : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}
  ~ConsoleBuffer() override { WriteOut(); }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (c == '\n') WriteOut();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, size_t(n));
    if (pending_.find('\n') != std::string::npos) WriteOut();
    return n;
  }
  int sync() override {
    WriteOut();
    return 0;
  }

 private:
  void WriteOut() {
    const size_t complete = CompleteUtf8Length(pending_);
    const std::wstring wide = WideFromUtf8(std::string_view(pending_).substr(0, complete));
    DWORD written = 0;
    if (!wide.empty()) WriteConsoleW(console_, wide.data(), DWORD(wide.size()), &written, nullptr);
    pending_.erase(0, complete);
  }

  HANDLE console_;
  std::string pending_;
};

// The console behind a standard handle, or nullptr when it goes to a file or a pipe.
HANDLE ConsoleOf(DWORD standardHandle) {
  const HANDLE handle = GetStdHandle(standardHandle);
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

ConsoleText::ConsoleText() {
  // Text mode of the C library would write CR LF for LF into files and pipes.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const struct {
    std::ostream* Stream;
    DWORD Handle;
  } streams[] = {{&std::cout, STD_OUTPUT_HANDLE}, {&std::cerr, STD_ERROR_HANDLE}};
  for (const auto& s : streams) {
    const HANDLE console = ConsoleOf(s.Handle);
    if (console == nullptr) continue;
    auto buffer = std::make_unique<ConsoleBuffer>(console);
    std::streambuf* saved = s.Stream->rdbuf(buffer.get());
    routed_.push_back({s.Stream, saved, std::move(buffer)});
  }
}

ConsoleText::~ConsoleText() {
  for (Routed& r : routed_) {
    r.Stream->flush();
    r.Stream->rdbuf(r.Saved);
  }
}

void UseParentConsole() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if ((output != nullptr && output != INVALID_HANDLE_VALUE) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE) SetStdHandle(STD_OUTPUT_HANDLE, console);
}

std::vector<std::string> CommandLineArguments(int, char**) {
  // The C library's argv holds the ANSI code page's characters; the wide command line holds all.
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace platform
