/*
 * Starts child programs with posix_spawn, collects what they print and reaps them. SimProcess
 * reads its child's standard output through a pipe while the child runs, whereas Background sends
 * output to files in its own TempDir and reads them back once the child has ended. Both set their
 * pid to -1 after waiting, which tells the destructor that nothing is left to stop.
 */
#include "Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {

namespace {

// The pointers refer into the caller's strings, which must stay alive and unchanged until the
// spawn call returns. The final null ends the array.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Reading one byte at a time takes nothing beyond the newline, so the next call starts at the next
// line. End of file or a read error returns what has come so far.
std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
  return line;
}

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args, int ports) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> argv{MV90SIM_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  auto cargv = CStrings(argv);
  if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, cargv.data(), environ) != 0)
    throw std::runtime_error("cannot start mv90sim");
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy of the write end closed, ReadLine meets end of file if the child exits
  // early, instead of blocking.
  close(pipeFds[1]);
  out_ = pipeFds[0];
  for (int i = 0; i < ports; ++i) ports_.push_back(ReadLine(out_));
}

int SimProcess::Stop() {
  if (pid_ < 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  close(out_);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SimProcess::~SimProcess() { Stop(); }

Background::Background(const std::vector<std::string>& argvIn, const std::string& directory,
                       const std::vector<std::string>& environment) {
  const std::string outPath = captures_.Path() + "/out", errPath = captures_.Path() + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<std::string> argv = argvIn;
  auto cargv = CStrings(argv);
  auto cenv = CStrings(env);
  // The child inherits the working directory, so the whole test process moves there for the spawn
  // and back afterwards. A relative argv[0] is therefore looked up from that directory.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), cenv.data());
  std::filesystem::current_path(previous);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
  pid_ = pid;
}

Background::~Background() {
  if (pid_ < 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void Background::Signal(int signal) { kill(pid_, signal); }

double Background::CpuSeconds() const {
  // Fields 14 and 15 of /proc/PID/stat, after the command name in parentheses.
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  const std::string stat{std::istreambuf_iterator<char>(in), {}};
  // The name may itself hold spaces or parentheses, so the search is for the last ')'. Skipping it
  // and the space leaves field 3 first, where the count below starts.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stol(field);
  // At 100 ticks a second, 250 ticks give 2.5 seconds.
  return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

RunResult Background::Wait() {
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  RunResult result;
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read only after the child has been reaped, so the files hold all that it wrote itself.
  result.Out = captures_.Read("out");
  result.Err = captures_.Read("err");
  return result;
}

RunResult Run(const std::vector<std::string>& argv, const std::string& directory,
              const std::vector<std::string>& environment) {
  return Background(argv, directory, environment).Wait();
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mv90-e2e-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() { std::filesystem::remove_all(path_); }

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace e2e
