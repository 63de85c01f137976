/*
 * Decides from the device type and version what the main window shows. One row per known type
 * holds the start of the model line and the visibility flags. The known-type test, the model line
 * and the layout share one lookup, so adding a row makes a type known to all three at once,
 * including the identification at Start.
 */
#include "shell/ModelTable.h"

namespace shell {

namespace {

constexpr ModelEntry Models[] = {
    {'A', "Амперметр MV91, версия ", GridShown::FirstBox, false, false, true, true, false},
    {'B', "Вольтметр MV92, версия ", GridShown::FirstBox, false, true, false, true, false},
    {'C', "Частотомер MV93, версия ", GridShown::FirstBox, false, false, false, true, false},
    {'K', "Ватт-варметр MV94, версия ", GridShown::Whole, true, true, true, true, true},
    {'P', "Ваттметр MV95, версия ", GridShown::Whole, true, true, true, true, false},
    {'T', "Варметр MV96, версия ", GridShown::Whole, true, true, true, true, false},
    {'a', "Амперметр MV91-3, версия ", GridShown::FirstColumn, false, false, true, true, false},
    {'b', "Вольтметр MV92-3, версия ", GridShown::FirstColumn, false, true, false, true, false},
};

// The return after the switch covers a value outside the enumeration and hides the box.
bool GridBoxShown(GridShown grid, Box box) {
  switch (grid) {
    case GridShown::FirstBox:
      return box == Box::Ua;
    case GridShown::FirstColumn:
      return box == Box::Ua || box == Box::Ub || box == Box::Uc;
    case GridShown::Whole:
      return true;
  }
  return false;
}

// The boxes whose visibility the model table sets, in the order of Box.
constexpr Box ValueBoxes[] = {Box::Ua, Box::Ub,   Box::Uc,   Box::Ia,   Box::Ib,   Box::Ic,     Box::Pa,      Box::Pb,
                              Box::Pc, Box::P,    Box::Qa,   Box::Qb,   Box::Qc,   Box::Q,      Box::K,       Box::Kn,
                              Box::Kt, Box::Min1, Box::Max1, Box::Min2, Box::Max2, Box::Status, Box::UserText};

}  // namespace

// The result points into the constant table, so it stays valid and the caller must not delete it.
const ModelEntry* FindModel(uint8_t type) {
  for (const ModelEntry& model : Models)
    if (model.Type == type) return &model;
  return nullptr;
}

bool IsKnownType(uint8_t type) { return FindModel(type) != nullptr; }

std::string ModelLine(uint8_t type, uint8_t version) {
  const ModelEntry* model = FindModel(type);
  return model ? model->Prefix + std::to_string(version) : std::string();
}

bool BoxShown(const ModelEntry& model, uint8_t version, Box box) {
  switch (box) {
    case Box::K:
      // Decided here and not by the grid, since Whole would show K for every version. Type 'K'
      // hides the box at version 0 and shows it from version 1.
      return model.PowerFactor && version != 0;
    case Box::Kn:
      return model.Kn;
    case Box::Kt:
      return model.Kt;
    case Box::Min1:
    case Box::Max1:
      return model.FirstSetpoints;
    case Box::Min2:
    case Box::Max2:
      return model.SecondSetpoints;
    case Box::Status:
    case Box::UserText:
    case Box::Date:
    case Box::Time:
      return true;
    // Left over are the phase and total boxes from Ua to Q, which depend on the grid alone.
    default:
      return GridBoxShown(model.Grid, box);
  }
}

void ApplyModelTable(const PanelBoxes& boxes, ui::Label& label1, uint8_t type, uint8_t version) {
  const ModelEntry* model = FindModel(type);
  if (!model) return;
  label1.SetCaption(ModelLine(type, version));
  // Date and Time are not in ValueBoxes, so their visibility stays as it was.
  for (Box box : ValueBoxes) boxes[box].SetVisible(BoxShown(*model, version, box));
}

}  // namespace shell
