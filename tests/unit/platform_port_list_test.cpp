/*
 * Checks how ChooseSpoolerPorts filters the spooler's port names and picks the one selected at
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PortList.h"

namespace {

using Items = std::vector<std::string>;

TEST(PlatformPortList, SpoolerListKeepsComPortsWithoutTheColon) {
  const struct {
    Items Spooler;
    Items Expected;
    // An index into the filtered items, or -1 for none: the lists with two or more ports select
    // index 1, those with fewer select nothing.
    int Selected;
  } cases[] = {
      {{"COM1:", "COM3:", "LPT1:", "FILE:"}, {"COM1", "COM3"}, 1},
      {{"COM1:"}, {"COM1"}, -1},
      {{"com5:", "Com6:", "COM2:"}, {"COM2"}, -1},
      {{"COM10:", "COM2:", "COM1:"}, {"COM10", "COM2", "COM1"}, 1},  // the spooler's order
      {{"LPT1:", "XPSPort:"}, {}, -1},
      {{}, {}, -1},
  };
  for (const auto& c : cases) {
    const platform::PortChoice choice = platform::ChooseSpoolerPorts(c.Spooler);
    EXPECT_EQ(choice.Items, c.Expected);
    EXPECT_EQ(choice.Selected, c.Selected);
  }
}

}  // namespace
