/*
 * Builds the arguments and environment of one mv90ctl run, hands them to Run and returns its
 * result; the other functions are plain string searches over the trace and output such a run
 * leaves.
 */
#include "CtlRun.h"

#include <cctype>

namespace e2e {

std::vector<std::string> CtlArgv(const std::vector<std::string>& args) {
  std::vector<std::string> argv{MV90CTL_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

std::vector<std::string> CtlEnvironment(const std::string& ports) { return {"MV90_PORTS=" + ports, "LC_ALL=C"}; }

RunResult Ctl(const TempDir& dir, const std::vector<std::string>& args, const std::string& ports) {
  return Run(CtlArgv(args), dir.Path(), CtlEnvironment(ports));
}

std::vector<std::string> TraceLines(const std::string& trace) {
  std::vector<std::string> lines;
  // Text after the last CR LF is dropped, so an unfinished line is not returned.
  for (size_t at = 0, end; (end = trace.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(trace.substr(at, end - at));
  return lines;
}

std::string AfterTime(const std::string& line) {
  size_t at = 0;
  // "1:02:345-->" passes as 1, 02 and 345 and leaves "-->"; "1:234:5" gives "" because its second
  // field has three digits.
  for (int field = 0; field < 3; ++field) {
    const size_t start = at;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
    if (at == start || at - start > (field == 2 ? 3u : 2u)) return "";
    if (field < 2 && (at >= line.size() || line[at++] != ':')) return "";
  }
  return line.substr(at);
}

bool HasLine(const std::string& text, const std::string& line) {
  // The added newline lets the first line match; a last line matches only when text ends in a
  // newline.
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

}  // namespace e2e
