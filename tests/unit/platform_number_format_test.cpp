/*
 * Checks FormatFixed, which writes a double with a fixed number of decimals and the caller's
 * separator, then pads it with spaces on the right. Rounding works on the exact binary value, so a
 * decimal literal that looks like a tie may round down. Infinities and NaN come out as words,
 * padded in the same way.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "platform/NumberFormat.h"

namespace {

struct FormatCase {
  // A single passed here widens to double without change, so the digits are those of the single:
  // 0.1f shows 0,100000001 at nine decimals.
  double Value;
  int Decimals;
  // A minimum, not a limit: 0 adds no padding and longer text is kept whole.
  int Width;
  const char* Expected;
};

TEST(PlatformNumberFormat, FixedPointPaddedOnTheRight) {
  const FormatCase cases[] = {
      {1.2345f, 3, 10, "1,235     "},
      {-220.5f, 2, 10, "-220,50   "},
      {0.98f, 4, 10, "0,9800    "},
      {1500.0f, 1, 10, "1500,0    "},
      {12345.678f, 2, 10, "12345,68  "},  // the single 12345.677734375
      {12345.5f, 4, 10, "12345,5000"},
      {123456789012.0, 2, 10, "123456789012,00"},  // longer than the width: not cut
      {7.0, 0, 4, "7   "},
      {0.0, 2, 0, "0,00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FormatFixed(c.Value, c.Decimals, c.Width, ','), c.Expected) << c.Value;
  }
}

TEST(PlatformNumberFormat, RoundsTheExactBinaryValueWithTiesAwayFromZero) {
  // Rounding ties to even would give 0,12 for 0.125, 2 for 2.5 and 0 for 0.5.
  const FormatCase cases[] = {
      {0.125, 2, 0, "0,13"},    // exact tie
      {-0.125, 2, 0, "-0,13"},  // exact tie, negative
      {2.5, 0, 0, "3"},
      {0.5, 0, 0, "1"},
      {-0.5, 0, 0, "-1"},
      {1.005, 2, 0, "1,00"},  // 1.00499999999999989...: below the tie
      {2.675, 2, 0, "2,67"},  // 2.67499999999999982...
      {0.1f, 9, 0, "0,100000001"},
      {9.996, 2, 0, "10,00"},  // carry into the whole part
      {99.5, 0, 0, "100"},
      {1e-300, 2, 0, "0,00"},
      {-1e-300, 2, 0, "-0,00"},  // as printf: the sign of a negative value stays
      {std::numeric_limits<double>::denorm_min(), 2, 0, "0,00"},
      {1e20, 1, 0, "100000000000000000000,0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FormatFixed(c.Value, c.Decimals, c.Width, ','), c.Expected) << c.Value;
  }
}

TEST(PlatformNumberFormat, LargestDoubleIsWrittenInFull) {
  const std::string text = platform::FormatFixed(DBL_MAX, 0, 0, ',');
  // With zero decimals no separator is written, so all 309 characters are digits.
  EXPECT_EQ(text.size(), 309u);
  EXPECT_EQ(text.substr(0, 17), "17976931348623157");
}

TEST(PlatformNumberFormat, UsesTheGivenSeparator) { EXPECT_EQ(platform::FormatFixed(1.5, 2, 6, '.'), "1.50  "); }

TEST(PlatformNumberFormat, NonFiniteValuesAreNamed) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(platform::FormatFixed(inf, 3, 10, ','), "+INF      ");
  EXPECT_EQ(platform::FormatFixed(-inf, 3, 10, ','), "-INF      ");
  EXPECT_EQ(platform::FormatFixed(std::nan(""), 3, 10, ','), "NAN       ");
  // NaN loses its sign, unlike infinity, and a width of 2 does not cut the three letters.
  EXPECT_EQ(platform::FormatFixed(-std::nan(""), 3, 2, ','), "NAN");
}

}  // namespace
