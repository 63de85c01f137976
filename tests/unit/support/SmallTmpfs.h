// A small file system of its own (tmpfs) that a test can fill, mounted at a fresh directory
// for the lifetime of the object. Mounting needs root (CI runs as root); where it is not
// allowed, Mounted() is false and the test skips with a message.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class SmallTmpfs {
 public:
  SmallTmpfs(const std::string& name, int sizeKb) {
    // A name of this run's own, so that runs side by side never mount on one another.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() / ("mv90-tmpfs-" + name + "-" + std::to_string(stamp));
    std::filesystem::create_directories(path_);
    const std::string command =
        "mount -t tmpfs -o size=" + std::to_string(sizeKb) + "k tmpfs '" + path_.string() + "' 2>/dev/null";
    mounted_ = std::system(command.c_str()) == 0;
  }
  ~SmallTmpfs() {
    if (mounted_) std::system(("umount '" + path_.string() + "'").c_str());
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool Mounted() const { return mounted_; }
  const std::filesystem::path& Path() const { return path_; }
  // Writes a filler file until the file system is full.
  void Fill() {
    std::ofstream filler(Filler(), std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
  }
  // Gives the space back.
  void Free() { std::filesystem::remove(Filler()); }

 private:
  std::filesystem::path Filler() const { return path_ / "filler"; }

  std::filesystem::path path_;
  bool mounted_ = false;
};

}  // namespace testing_support
