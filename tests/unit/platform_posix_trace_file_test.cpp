// The trace file on a POSIX system, where the working directory may hold a symbolic link or
// a FIFO under its name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "link/TraceFile.h"
#include "tests/doubles/VirtualClock.h"

namespace {

// What a path in the working directory may be besides a file of the program's own.
TEST(TraceFileErrors, OnlyARegularFileThatNoOtherProgramHoldsIsCreated) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mv90-trace-kinds";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "io_debug.txt").string();
  platform::VirtualClock clock;
  struct Case {
    const char* Name;
    std::function<void()> Plant;
    const char* Reason;
  };
  const Case cases[] = {
      {"a symbolic link", [&] { std::filesystem::create_symlink(dir / "victim.txt", path); },
       "a symbolic link, not followed"},
      {"a FIFO", [&] { ASSERT_EQ(std::system(("mkfifo '" + path + "'").c_str()), 0); }, "not a regular file"},
      {"a directory", [&] { std::filesystem::create_directory(path); }, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove_all(path);
    std::ofstream(dir / "victim.txt") << "another user's file";
    c.Plant();
    serial::TraceFile trace(clock);
    try {
      trace.Create(path);  // a FIFO without a reader would block an open for writing here
      ADD_FAILURE() << "created";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "I/O error: cannot create \"" + path + "\": " + c.Reason);
    }
    EXPECT_FALSE(trace.IsOpen());
    std::ifstream victim(dir / "victim.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "another user's file");
  }
  std::filesystem::remove_all(dir);
}

// The trace's name removed under the open file (a POSIX unlink; Windows keeps an open file's
// name): no full trace can be read to keep, so none is made (an empty copy would stand for it)
// and the trace is not emptied.
TEST(TraceFileErrors, NoCopyIsMadeOfATraceThatCannotBeRead) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mv90-trace-unlinked";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "io_debug.txt").string();
  platform::VirtualClock clock;
  {
    serial::TraceFile trace(clock);
    trace.Create(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(640128, 'x');
    std::filesystem::remove(path);
    EXPECT_THROW(trace.SizeCheck(), std::runtime_error);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "io_debug.1.txt"));
  std::filesystem::remove_all(dir);
}

}  // namespace
