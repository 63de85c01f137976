/*
 * Checks the text that the measurement panel writes and the box it writes to. A test builds a
 * fresh PanelWorld, sets state.DeviceType where the box depends on it, calls one of the Show
 * methods and reads the boxes back. The device type picks the box, while the quantity picks label,
 * decimals and unit. Filled() lists the boxes that hold text, which catches a value written to a
 * second box or to a wrong one.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "link/MainState.h"
#include "shell/MeasurementPanel.h"

namespace {

using serial::Quantity;
using shell::Box;

// The panel's boxes, standing alone, and a panel over them with a comma separator.
struct PanelWorld {
  // The order is that of the Box enumerators. The first element names its type because a bare
  // brace there would be taken for the one around the inner array.
  std::array<ui::Edit, shell::BoxCount> edits{
      ui::Edit{nullptr, "EditUa", 0, 0, 0, 0}, {nullptr, "EditUb", 0, 0, 0, 0},       {nullptr, "EditUc", 0, 0, 0, 0},
      {nullptr, "EditIa", 0, 0, 0, 0},         {nullptr, "EditIb", 0, 0, 0, 0},       {nullptr, "EditIc", 0, 0, 0, 0},
      {nullptr, "EditPa", 0, 0, 0, 0},         {nullptr, "EditPb", 0, 0, 0, 0},       {nullptr, "EditPc", 0, 0, 0, 0},
      {nullptr, "EditP", 0, 0, 0, 0},          {nullptr, "EditQa", 0, 0, 0, 0},       {nullptr, "EditQb", 0, 0, 0, 0},
      {nullptr, "EditQc", 0, 0, 0, 0},         {nullptr, "EditQ", 0, 0, 0, 0},        {nullptr, "EditK", 0, 0, 0, 0},
      {nullptr, "EditKn", 0, 0, 0, 0},         {nullptr, "EditKt", 0, 0, 0, 0},       {nullptr, "EditMin1", 0, 0, 0, 0},
      {nullptr, "EditMax1", 0, 0, 0, 0},       {nullptr, "EditMin2", 0, 0, 0, 0},     {nullptr, "EditMax2", 0, 0, 0, 0},
      {nullptr, "EditStatus", 0, 0, 0, 0},     {nullptr, "EditUserText", 0, 0, 0, 0}, {nullptr, "EditDate", 0, 0, 0, 0},
      {nullptr, "EditTime", 0, 0, 0, 0},
  };
  // The boxes refer to the edits above, so a copied PanelWorld would still write to the edits of
  // its source.
  shell::PanelBoxes boxes{edits[0],  edits[1],  edits[2],  edits[3],  edits[4],  edits[5],  edits[6],
                          edits[7],  edits[8],  edits[9],  edits[10], edits[11], edits[12], edits[13],
                          edits[14], edits[15], edits[16], edits[17], edits[18], edits[19], edits[20],
                          edits[21], edits[22], edits[23], edits[24]};
  serial::MainState state;
  // Built from boxes and state, so it must be declared after both.
  shell::MeasurementPanel panel{boxes, state, ','};

  std::string Text(Box box) const { return boxes[box].Text(); }
  // Every box that is not empty, by name.
  std::string Filled() const {
    // A space follows each name, so one filled box gives "EditUa " and callers add that space when
    // they compare.
    std::string names;
    for (const ui::Edit& edit : edits)
      if (!edit.Text().empty()) names += edit.Name() + " ";
    return names;
  }
};

TEST(ShellPanel, BoxesAreHandedOverByRole) {
  PanelWorld world;
  for (int i = 0; i < shell::BoxCount; ++i) EXPECT_EQ(&world.boxes[Box(i)], &world.edits[size_t(i)]) << i;
}

TEST(ShellPanel, ShowQuantityByTypeLabelFormatAndUnit) {
  struct Case {
    uint8_t Type;
    Quantity Shown;
    float Value;
    Box In;
    std::string Text;
  };
  // The number is left-aligned in ten characters and the unit follows: 1,235 gets five spaces,
  // while 12345,5000 fills all ten and touches Hz. Decimals depend on the quantity: three for
  // currents, two for voltages and powers, four for K and frequency, one for ratios and power
  // limits. A tie rounds away from zero, so 20.25 gives 20,3, where printf would usually give
  // 20.2.
  const Case cases[] = {
      {'K', Quantity::Ia, 1.2345f, Box::Ia, "Ia = 1,235     A"},
      {'a', Quantity::Ia, 1.2345f, Box::Ua, "Ia = 1,235     A"},
      {'B', Quantity::U, -220.5f, Box::Ua, "U = -220,50   B"},
      {'P', Quantity::K, 0.98f, Box::K, "K = 0,9800    "},
      {'K', Quantity::Pmax, 1500.0f, Box::Max1, "Pmax = 1500,0    Вт"},
      {'K', Quantity::Qmax, 20.25f, Box::Max2, "Qmax = 20,3      вар"},
      {'T', Quantity::Qmin, -5.0f, Box::Min1, "Qmin = -5,0      вар"},
      {'C', Quantity::F, 49.99f, Box::Ua, "F = 49,9900   Hz"},
      {'A', Quantity::I, 5.0f, Box::Ua, "I = 5,000     A"},
      {'A', Quantity::Kt, 40.0f, Box::Kt, "Kt = 40,0      "},
      {'b', Quantity::Kn, 100.0f, Box::Kn, "Kn = 100,0     "},
      {'b', Quantity::Uc, 230.0f, Box::Uc, "Uc = 230,00    B"},
      {'P', Quantity::P, 12345.678f, Box::P, "P = 12345,68  Вт"},
      {'T', Quantity::Q, 12345.5f, Box::Q, "Q = 12345,50  вар"},
      {'C', Quantity::Fmax, 12345.5f, Box::Max1, "Fmax = 12345,5000Hz"},
  };
  for (const Case& c : cases) {
    // A new world per case keeps the text of an earlier case out of Filled().
    PanelWorld world;
    world.state.DeviceType = c.Type;
    world.panel.ShowQuantity(c.Shown, c.Value);
    EXPECT_EQ(world.Text(c.In), c.Text) << c.Type << " " << int(c.Shown);
    EXPECT_EQ(world.Filled(), world.boxes[c.In].Name() + " ") << "one box only";
  }
}

TEST(ShellPanel, QuantityTheTypeDoesNotUseChangesNoBox) {
  const std::pair<uint8_t, Quantity> unused[] = {
      {'P', Quantity::Qmin}, {'P', Quantity::Qmax}, {'A', Quantity::Ia}, {'a', Quantity::I},
      {'A', Quantity::Kn},   {'B', Quantity::Kt},   {'C', Quantity::Kt}, {'T', Quantity::Pmin},
      {'K', Quantity::F},    {0, Quantity::Ua},     {'c', Quantity::I},
  };
  for (const auto& [type, quantity] : unused) {
    PanelWorld world;
    world.state.DeviceType = type;
    world.panel.ShowQuantity(quantity, 1.0f);
    EXPECT_EQ(world.Filled(), "") << type << " " << int(quantity);
  }
}

TEST(ShellPanel, QuantityTextUsesTheGivenSeparator) {
  EXPECT_EQ(shell::QuantityText(Quantity::Ua, 220.0f, '.'), "Ua = 220.00    B");
  // 0.125 is exact in binary, so this is a true tie and again rounds up to 0,13.
  EXPECT_EQ(shell::QuantityText(Quantity::Pa, 0.125f, ','), "Pa = 0,13      Вт");
}

TEST(ShellPanel, StatusIsFourUpperCaseHexDigits) {
  PanelWorld world;
  world.panel.ShowStatus(0x00A5);
  EXPECT_EQ(world.Text(Box::Status), "00A5");
  world.panel.ShowStatus(0xBEEF);
  EXPECT_EQ(world.Text(Box::Status), "BEEF");
}

TEST(ShellPanel, UserTextEndsAtTheFirstZeroByte) {
  PanelWorld world;
  std::array<uint8_t, 32> text{};
  // All 32 bytes are in use and no zero follows, so the reader must stop at the end of the array
  // by itself.
  text.fill(' ');
  world.panel.ShowUserText(text);
  EXPECT_EQ(world.Text(Box::UserText), std::string(32, ' '));

  const uint8_t privet[] = {0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2};  // "Привет" in code page 866
  text.fill(0);
  std::copy(std::begin(privet), std::end(privet), text.begin());
  text[7] = 'x';  // after the terminator: not shown
  world.panel.ShowUserText(text);
  EXPECT_EQ(world.Text(Box::UserText), "Привет");

  // A zero in the first byte must empty the box, which still holds the previous text.
  text[0] = 0;
  world.panel.ShowUserText(text);
  EXPECT_EQ(world.Text(Box::UserText), "");
}

TEST(ShellPanel, DeviceClockWithoutLeadingZeros) {
  struct Case {
    std::array<uint8_t, 7> Time;
    std::string Date;
    std::string Clock;
  };
  // The first two bytes are milliseconds within the minute, low byte first: 0x0BE2 is 3042, thus 3
  // seconds and 42 milliseconds. The fraction is a plain count without padding, so 3.042 s reads
  // 3.42. Minutes, hours, day, month and the year since 2000 follow: 0x11 is 2017.
  const Case cases[] = {
      {{0xE2, 0x0B, 0x05, 0x09, 0x04, 0x07, 0x11}, "4.7.2017", "9:5:3.42"},
      {{0x5F, 0xEA, 0x3B, 0x17, 0x1F, 0x0C, 0x63}, "31.12.2099", "23:59:59.999"},  // 59999 ms
      {{0x07, 0x00, 0x80 | 30, 0x00, 0x01, 0x01, 0x00}, "1.1.2000", "0:30:0.7"},   // minutes bit 7 cleared
  };
  for (const Case& c : cases) {
    PanelWorld world;
    world.panel.ShowDeviceClock(c.Time);
    EXPECT_EQ(world.Text(Box::Date), c.Date);
    EXPECT_EQ(world.Text(Box::Time), c.Clock);
  }
}

}  // namespace
