// mv90ctl as the end-to-end tests run it, and the pieces of its output and trace they read.
#pragma once

#include <string>
#include <vector>

#include "Processes.h"

namespace e2e {

// mv90ctl with the arguments, in the directory, with MV90_PORTS set to ports.
std::vector<std::string> CtlArgv(const std::vector<std::string>& args);
std::vector<std::string> CtlEnvironment(const std::string& ports);
RunResult Ctl(const TempDir& dir, const std::vector<std::string>& args, const std::string& ports);

// The trace lines, each "m:s:ms" then the marker and the bytes.
std::vector<std::string> TraceLines(const std::string& trace);
// The rest of a trace line after its "m:s:ms" (one to two, two and three digits), or "".
std::string AfterTime(const std::string& line);
// Whether text holds line as a whole line.
bool HasLine(const std::string& text, const std::string& line);

}  // namespace e2e
