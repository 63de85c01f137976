// The instrument types: their one-letter codes, the model line of the main window and
// which value boxes are shown for each type and version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/MeasurementPanel.h"
#include "ui/Controls.h"

namespace shell {

// Which part of the measurement grid a type shows.
enum class GridShown { FirstBox, FirstColumn, Whole };

struct ModelEntry {
  uint8_t Type;
  const char* Prefix;  // followed by the version in decimal
  GridShown Grid;
  bool PowerFactor;  // EditK, and only when the version is not 0
  bool Kn;
  bool Kt;
  bool FirstSetpoints;   // EditMin1, EditMax1
  bool SecondSetpoints;  // EditMin2, EditMax2
};

const ModelEntry* FindModel(uint8_t type);
bool IsKnownType(uint8_t type);
// "Амперметр MV91, версия 3"; empty for an unknown type.
std::string ModelLine(uint8_t type, uint8_t version);
// Whether the value box is shown for the type and version. EditStatus and EditUserText
// always are; EditDate and EditTime follow the protocol, not the type.
bool BoxShown(const ModelEntry& model, uint8_t version, Box box);
// Lays the window out for a known type: the model line into label1 and every value box
// shown or hidden. An unknown type changes nothing.
void ApplyModelTable(const PanelBoxes& boxes, ui::Label& label1, uint8_t type, uint8_t version);

}  // namespace shell
