#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/DecimalSeparator.h"

// glibc's newlocale() never frees the list it makes of LOCPATH, which this test sets to find the
// locale it builds; the leak detector of sanitized builds is told to let that one go (the fast
// unwinder often sees only the list's own function).
extern "C" const char* __lsan_default_suppressions() { return "leak:__newlocale\nleak:__argz_add_sep\n"; }

namespace {

namespace fs = std::filesystem;

// Sets the locale variables of the environment for one test and puts them back afterwards.
class PlatformDecimalSeparator : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
    if (!localeDir_.empty()) fs::remove_all(localeDir_);
  }

  // Builds a Russian locale into a directory of the test's own, so the test does not depend
  // on the locales the machine has installed.
  bool MakeRussianLocale() {
    localeDir_ = fs::temp_directory_path() / ("mv90-locale-" + std::to_string(std::random_device{}()));
    fs::create_directories(localeDir_);
    const std::string command =
        "localedef -i ru_RU -f CP1251 '" + (localeDir_ / "ru_RU.CP1251").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    setenv("LOCPATH", localeDir_.c_str(), 1);
    return true;
  }

  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"};
  std::vector<std::optional<std::string>> saved_;
  fs::path localeDir_;
};

TEST_F(PlatformDecimalSeparator, PointWithoutARegionalLocale) {
  const struct {
    const char* Name;
    const char* Value;
  } cases[] = {{"LC_ALL", "C"}, {"LC_ALL", "C.UTF-8"}, {"LANG", "POSIX"}, {"LC_ALL", "xx_NOWHERE.UTF-8"}};
  for (const auto& c : cases) {
    setenv(c.Name, c.Value, 1);
    EXPECT_EQ(platform::DecimalSeparator(), '.') << c.Name << "=" << c.Value;
    unsetenv(c.Name);
  }
  EXPECT_EQ(platform::DecimalSeparator(), '.') << "nothing set";
}

TEST_F(PlatformDecimalSeparator, RussianLocaleGivesCommaAndLeavesTheProcessLocaleAlone) {
  if (!MakeRussianLocale()) GTEST_SKIP() << "localedef cannot build ru_RU here";
  const struct {
    const char* LcAll;
    const char* LcNumeric;
    const char* Lang;
    char Expected;
  } cases[] = {
      {nullptr, nullptr, "ru_RU.CP1251", ','},
      {nullptr, "ru_RU.CP1251", "C", ','},
      {"C", "ru_RU.CP1251", nullptr, '.'},  // LC_ALL wins
      {nullptr, "C", "ru_RU.CP1251", '.'},  // LC_NUMERIC wins over LANG
  };
  for (const auto& c : cases) {
    for (const auto& [name, value] : {std::pair{"LC_ALL", c.LcAll}, {"LC_NUMERIC", c.LcNumeric}, {"LANG", c.Lang}}) {
      if (value != nullptr) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
    EXPECT_EQ(platform::DecimalSeparator(), c.Expected)
        << (c.LcAll ? c.LcAll : "-") << " " << (c.LcNumeric ? c.LcNumeric : "-") << " " << (c.Lang ? c.Lang : "-");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  }
}

}  // namespace
