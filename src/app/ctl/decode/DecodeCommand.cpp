// mv90ctl decode: the trace file read back, each frame in words. A tool: it runs before the
// main window is made, whose creation would start a new trace and empty the file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "app/ctl/Commands.h"
#include "app/ctl/CtlSession.h"
#include "app/ctl/decode/TraceDecoder.h"
#include "link/TraceFile.h"

namespace app {

namespace {

constexpr size_t ShownOfBadLine = 60;

int Decode(const CtlOptions& options) {
  const size_t words = std::min<size_t>(options.Arguments.size(), 1);
  const CommandArguments args = ParseCommandArguments("decode", options.Arguments, {}, {}, words);
  const std::string path = args.Words.empty() ? serial::TraceFile::FileName : args.Words[0];
  // A folder opens for reading on POSIX and reads as nothing: said, not decoded as no frames.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    std::cerr << "mv90ctl: decode: \"" << path << "\" is a folder, not a trace file\n";
    return ExitUsage;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "mv90ctl: decode: cannot open \"" << path << "\"\n";
    return ExitUsage;
  }
  TraceDecoder decoder;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (const auto decoded = decoder.Decode(line)) {
      std::cout << *decoded << "\n";
      continue;
    }
    std::cerr << "mv90ctl: decode: " << path << ":" << number << ": not a trace line, skipped: \""
              << EscapeControls(line.substr(0, ShownOfBadLine)) << (line.size() > ShownOfBadLine ? "..." : "")
              << "\"\n";
  }
  return ExitOk;
}

}  // namespace

const CtlTool DecodeTool{"decode",
                         "  decode [FILE]\n"
                         "      Reads a trace (default io_debug.txt) and prints each frame in words, one per line:\n"
                         "      time, direction, then the FT1.2 frame (kind, control field, address, ASDU type,\n"
                         "      cause, common address, object) or the Modbus frame (address, function, registers\n"
                         "      or object), the values in the panel's units, and the checksum or CRC. A frame that\n"
                         "      is cut, fails its checksum or CRC, or answers another request than the one before\n"
                         "      it is marked \"!!\". Bytes received that begin with the whole request are its echo\n"
                         "      (a two-wire adapter), said so, and the reply after it is decoded. A line that is\n"
                         "      not a trace line is named on stderr and skipped. Needs no port and does not touch\n"
                         "      the trace.\n",
                         Decode};

}  // namespace app
