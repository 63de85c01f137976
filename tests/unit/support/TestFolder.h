// A fresh folder of the running test's own under the system's temporary folder, removed with
// everything in it at the end. Its name is one path component: the '/' of a parameterised
// test's name ("Faults/ProgramTest", "Name/0") would make nested folders, of which only the
// innermost went away.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

namespace testing_support {

class TestFolder {
 public:
  explicit TestFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "x";
    std::replace(name.begin(), name.end(), '/', '_');
    // A number of this run's own, so that two builds' suites run side by side apart.
    path_ = std::filesystem::temp_directory_path() /
            ("mv90-" + prefix + name + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
