/*
 * Checks ParseTypedNumber, which turns typed text with a decimal comma into a single. Malformed
 * text and values too large throw runtime_error with different messages, while values too small
 * become zero. Spaces around a number are accepted, but not inside it.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/NumberParse.h"

namespace {

TEST(PlatformNumberParse, TypedNumbersBecomeTheNearestSingle) {
  // Digits may be missing on one side of the comma, but a lone comma is refused below. Results are
  // compared exactly, so each must be the correctly rounded single.
  const struct {
    const char* Text;
    float Expected;
  } cases[] = {
      {"+123,4567", 123.4567f},
      {"-1,234567e2", -123.4567f},
      {"0", 0.0f},
      {"42", 42.0f},
      {",5", 0.5f},
      {"1,", 1.0f},
      {"1,e2", 100.0f},
      {"1E3", 1000.0f},
      {"1e+3", 1000.0f},
      {"25e-1", 2.5f},
      {"0,1", 0.1f},
      {"  7,5  ", 7.5f},
      {"3,4028235e38", FLT_MAX},
      {"1e-40", 1e-40f},  // subnormal
      // Just above the midpoint between 1 and the next single: rounding through a double would
      // land on the midpoint and then round to even, giving 1.
      {"1,00000005960464477539062501", std::nextafter(1.0f, 2.0f)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ParseTypedNumber(c.Text), c.Expected) << c.Text;
  }
}

TEST(PlatformNumberParse, TooSmallForASingleIsZeroOfItsSign) {
  EXPECT_EQ(platform::ParseTypedNumber("1e-50"), 0.0f);
  // -0.0f equals 0.0f in a comparison, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(platform::ParseTypedNumber("-1e-50")));
  // The exponent has twenty digits, more than a 64-bit integer holds.
  EXPECT_EQ(platform::ParseTypedNumber("0,001e-99999999999999999999"), 0.0f);
}

TEST(PlatformNumberParse, TextThatIsNoNumberIsRefusedNamingIt) {
  const char* cases[] = {"",    " ",     "+",   "-",   ",",     "1-2",   "1+2", "1e",  "1e+", "E5",    "e",
                         "1.5", "1,2,3", "--1", "+-1", "1e5e3", "1e2,5", "abc", "1 2", "12a", "1,5.3", "+,"};
  for (const char* text : cases) {
    try {
      platform::ParseTypedNumber(text);
      // This records a failure without throwing, so the catch below does not see it and the loop
      // goes on.
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid floating point value");
    }
  }
}

TEST(PlatformNumberParse, BeyondTheRangeOfASingleOverflows) {
  // The long number is 3.40282357e38, just past the halfway point above FLT_MAX, so it no longer
  // rounds down to it.
  const char* cases[] = {"3,5e38", "-1e39", "1e400", "340282357000000000000000000000000000000",
                         "1e99999999999999999999"};
  for (const char* text : cases) {
    try {
      platform::ParseTypedNumber(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Floating point overflow") << text;
    }
  }
}

}  // namespace
