// What mv90ctl discover prints for each instrument, and its progress line on a terminal.
#include <gtest/gtest.h>

#include <string>

#include "app/ctl/discover/DiscoverReport.h"

namespace {

using app::Protocol;

TEST(CtlDiscoverReport, AnInstrumentIsOneTabSeparatedLineOrOneJsonObject) {
  const app::FoundInstrument found{200, {Protocol::Modbus, 115200}, 'b', 3};
  EXPECT_EQ(app::FoundLine(found), "200\tmodbus\t115200\tb\t3\tВольтметр MV92-3, версия 3");
  EXPECT_EQ(
      app::FoundJson(found),
      R"({"address":200,"protocol":"modbus","baud":115200,"type":"b","version":3,"model":"Вольтметр MV92-3, версия 3"})");
  EXPECT_EQ(app::FoundLine({0, {Protocol::Ft12, 1200}, 'K', 0}), "0\tft12\t1200\tK\t0\tВатт-варметр MV94, версия 0");
}

// Written over itself after a carriage return: every line as wide as the widest, which still
// fits an 80-column terminal without wrapping.
TEST(CtlDiscoverReport, ProgressLinesAreOfOneWidthWithinEightyColumns) {
  const app::SweepPosition widest{{Protocol::Modbus, 115200}, 255, 4095, 4096, 4096, 235264};
  const app::SweepPosition narrow{{Protocol::Ft12, 1200}, 0, 0, 1, 0, 0};
  EXPECT_EQ(app::ProgressLine(widest),
            "modbus 115200, address 255 (4096/4096), found 4096, 3 min 55.3 s left" + std::string(10, ' '));
  EXPECT_EQ(app::ProgressLine(narrow).size(), app::ProgressLine(widest).size());
  EXPECT_EQ(app::ProgressLine(narrow).rfind("ft12 1200, address 0 (1/1), found 0, 0.0 s left ", 0), 0u);
  EXPECT_LT(app::ProgressLine(widest).size(), 80u);
}

}  // namespace
