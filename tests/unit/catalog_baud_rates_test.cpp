#include <gtest/gtest.h>

#include "catalog/BaudRates.h"

namespace {

TEST(BaudRates, CodeIsListPositionPlusFour) {
  const int rates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(catalog::BaudCode(rates[k]), k + 4) << rates[k];
    EXPECT_EQ(catalog::BaudCodeOfItem(k), k + 4) << rates[k];
    EXPECT_EQ(catalog::BaudOfCode(uint8_t(k + 4)), rates[k]);
    EXPECT_EQ(catalog::BaudItemIndex(std::to_string(rates[k])), k);
  }
  EXPECT_EQ(catalog::BaudCode(19200), 8);
}

TEST(BaudRates, OutsideTheListNamesNothing) {
  EXPECT_EQ(catalog::BaudCode(14400), std::nullopt);
  EXPECT_EQ(catalog::BaudCode(0), std::nullopt);
  for (const uint8_t code : {0, 3, 12, 255}) EXPECT_EQ(catalog::BaudOfCode(code), std::nullopt) << int(code);
  for (const char* text : {"", "19200 ", "019200", "14400", "1200.0"})
    EXPECT_EQ(catalog::BaudItemIndex(text), std::nullopt) << text;
  EXPECT_EQ(catalog::BaudOfItem(-1), std::nullopt);
  EXPECT_EQ(catalog::BaudOfItem(8), std::nullopt);
}

TEST(BaudRates, ItemsAndMessageTextFollowTheList) {
  EXPECT_EQ(catalog::BaudItems(),
            (std::vector<std::string>{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
  EXPECT_EQ(catalog::BaudListText(), "1200 2400 4800 9600 19200 38400 57600 115200");
}

}  // namespace
