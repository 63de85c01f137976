// Running the built programs from end-to-end tests: mv90sim in the background with its
// pseudo-terminal paths read from its standard output, and a command run to completion
// with its output captured.
#pragma once

#include <string>
#include <vector>

namespace e2e {

class SimProcess {
 public:
  // Starts mv90sim with the arguments; reads one pty path per line for `ports` lines.
  SimProcess(const std::vector<std::string>& args, int ports = 1);
  ~SimProcess();  // SIGTERM, then waits
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  const std::vector<std::string>& Ports() const { return ports_; }
  // Sends SIGTERM and returns the exit status (-1 when it did not exit normally).
  int Stop();

 private:
  int pid_ = -1;
  int out_ = -1;
  std::vector<std::string> ports_;
};

struct RunResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// A fresh empty directory, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& Path() const { return path_; }
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

// A program started in the directory, with extra environment entries "NAME=value", running
// in the background with its output captured.
class Background {
 public:
  Background(const std::vector<std::string>& argv, const std::string& directory,
             const std::vector<std::string>& environment = {});
  ~Background();  // kills it when it still runs
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  void Signal(int signal);
  // Processor time (user and system) it has used so far, in seconds.
  double CpuSeconds() const;
  // Waits for its end.
  RunResult Wait();

 private:
  TempDir captures_;
  int pid_ = -1;
};

// Runs a program to its end.
RunResult Run(const std::vector<std::string>& argv, const std::string& directory,
              const std::vector<std::string>& environment = {});

}  // namespace e2e
