#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "shell/MeasurementPanel.h"
#include "shell/ModelTable.h"

namespace {

using serial::Quantity;
using shell::Box;

// Case matters: 'A' and 'a' are different instruments with different boxes.
constexpr uint8_t KnownTypes[] = {'A', 'B', 'C', 'K', 'P', 'T', 'a', 'b'};
// The 21 boxes whose visibility depends on the type. Of the 25 boxes, Status, UserText, Date and
// Time are left out, as other rules govern them.
constexpr Box ValueBoxes[] = {Box::Ua, Box::Ub, Box::Uc, Box::Ia,   Box::Ib,   Box::Ic,   Box::Pa,
                              Box::Pb, Box::Pc, Box::P,  Box::Qa,   Box::Qb,   Box::Qc,   Box::Q,
                              Box::K,  Box::Kn, Box::Kt, Box::Min1, Box::Max1, Box::Min2, Box::Max2};

std::set<Box> Shown(uint8_t type, uint8_t version) {
  std::set<Box> shown;
  for (Box box : ValueBoxes)
    if (catalog::BoxShown(*catalog::FindType(type), version, box)) shown.insert(box);
  return shown;
}

TEST(ShellPanelModel, KnownTypesAndModelLines) {
  EXPECT_EQ(shell::ModelLine('A', 3), "Амперметр MV91, версия 3");
  EXPECT_EQ(shell::ModelLine('B', 0), "Вольтметр MV92, версия 0");
  EXPECT_EQ(shell::ModelLine('C', 1), "Частотомер MV93, версия 1");
  EXPECT_EQ(shell::ModelLine('K', 12), "Ватт-варметр MV94, версия 12");
  EXPECT_EQ(shell::ModelLine('P', 255), "Ваттметр MV95, версия 255");
  EXPECT_EQ(shell::ModelLine('T', 2), "Варметр MV96, версия 2");
  EXPECT_EQ(shell::ModelLine('a', 1), "Амперметр MV91-3, версия 1");
  EXPECT_EQ(shell::ModelLine('b', 1), "Вольтметр MV92-3, версия 1");
  for (uint8_t type : KnownTypes) EXPECT_TRUE(shell::IsKnownType(type)) << type;
  // Only 'a' and 'b' exist in lower case. 0xC1 is 'A' with bit 7 set, so the lookup must compare
  // the whole byte.
  for (int type : {0, int('c'), int('k'), int('p'), int('t'), int('D'), int('Z'), 0xC1})
    EXPECT_FALSE(shell::IsKnownType(uint8_t(type))) << type;
}

TEST(ShellPanelModel, ShownBoxesPerTypeAndVersion) {
  const std::set<Box> grid = {Box::Ua, Box::Ub, Box::Uc, Box::Ia, Box::Ib, Box::Ic, Box::Pa,
                              Box::Pb, Box::Pc, Box::P,  Box::Qa, Box::Qb, Box::Qc, Box::Q};
  // Takes the set by value, so the shared grid stays as it is between the expectations.
  auto with = [](std::set<Box> boxes, std::initializer_list<Box> more) {
    boxes.insert(more);
    return boxes;
  };
  EXPECT_EQ(Shown('A', 1), (std::set<Box>{Box::Ua, Box::Kt, Box::Min1, Box::Max1}));
  EXPECT_EQ(Shown('B', 1), (std::set<Box>{Box::Ua, Box::Kn, Box::Min1, Box::Max1}));
  EXPECT_EQ(Shown('C', 1), (std::set<Box>{Box::Ua, Box::Min1, Box::Max1}));
  EXPECT_EQ(Shown('K', 1), with(grid, {Box::K, Box::Kn, Box::Kt, Box::Min1, Box::Max1, Box::Min2, Box::Max2}));
  // Version 0 lacks the K box: type 'K' shows all 21 value boxes at version 1 and 20 at version 0.
  EXPECT_EQ(Shown('K', 0), with(grid, {Box::Kn, Box::Kt, Box::Min1, Box::Max1, Box::Min2, Box::Max2}));
  EXPECT_EQ(Shown('P', 1), with(grid, {Box::K, Box::Kn, Box::Kt, Box::Min1, Box::Max1}));
  EXPECT_EQ(Shown('P', 0), with(grid, {Box::Kn, Box::Kt, Box::Min1, Box::Max1}));
  EXPECT_EQ(Shown('T', 2), with(grid, {Box::K, Box::Kn, Box::Kt, Box::Min1, Box::Max1}));
  EXPECT_EQ(Shown('a', 0), (std::set<Box>{Box::Ua, Box::Ub, Box::Uc, Box::Kt, Box::Min1, Box::Max1}));
  EXPECT_EQ(Shown('b', 0), (std::set<Box>{Box::Ua, Box::Ub, Box::Uc, Box::Kn, Box::Min1, Box::Max1}));
}

// The boxes a type shows are exactly those its quantities are shown in.
TEST(ShellPanelModel, ShownBoxesAreThoseThePanelWritesTo) {
  for (uint8_t type : KnownTypes) {
    for (uint8_t version : {0, 1}) {
      std::set<Box> used;
      // The loop ends at Kn, so a quantity numbered after Kn would go unchecked until this bound
      // is moved.
      for (int q = 0; q <= int(Quantity::Kn); ++q) {
        // QuantityBox() takes no version, so the rule that version 0 has no K is applied here.
        if (version == 0 && Quantity(q) == Quantity::K) continue;
        if (const auto box = shell::QuantityBox(type, Quantity(q))) used.insert(*box);
      }
      EXPECT_EQ(used, Shown(type, version)) << type << " version " << int(version);
    }
  }
}

TEST(ShellPanelModel, ApplyLaysOutTheWindow) {
  std::vector<std::unique_ptr<ui::Edit>> edits;
  for (int i = 0; i < shell::BoxCount; ++i) edits.push_back(std::make_unique<ui::Edit>(nullptr, "", 0, 0, 0, 0));
  auto e = [&](int i) -> ui::Edit& { return *edits[size_t(i)]; };
  // The boxes are passed by position, so the order must be that of the Box enumerators.
  const shell::PanelBoxes boxes{e(0),  e(1),  e(2),  e(3),  e(4),  e(5),  e(6),  e(7),  e(8),
                                e(9),  e(10), e(11), e(12), e(13), e(14), e(15), e(16), e(17),
                                e(18), e(19), e(20), e(21), e(22), e(23), e(24)};
  ui::Label label1{nullptr, "Label1", 0, 0, 0, 0};
  // Both start hidden, so that a box made visible can be told from one left alone: Status must
  // appear and Date must stay hidden.
  boxes[Box::Status].SetVisible(false);
  boxes[Box::Date].SetVisible(false);

  shell::ApplyModelTable(boxes, label1, 'a', 4);
  EXPECT_EQ(label1.Caption(), "Амперметр MV91-3, версия 4");
  for (Box box : ValueBoxes) EXPECT_EQ(boxes[box].Visible(), Shown('a', 4).count(box) == 1) << int(box);
  EXPECT_TRUE(boxes[Box::Status].Visible());
  EXPECT_TRUE(boxes[Box::UserText].Visible());
  EXPECT_FALSE(boxes[Box::Date].Visible()) << "the date follows the protocol, not the type";

  // Applied on top of the 'a' layout, so the caption and Ub show that the earlier state survives.
  shell::ApplyModelTable(boxes, label1, 'c', 4);
  EXPECT_EQ(label1.Caption(), "Амперметр MV91-3, версия 4") << "an unknown type changes nothing";
  EXPECT_TRUE(boxes[Box::Ub].Visible());
}

}  // namespace
