// The main window laid out for an instrument type of the catalogue: the model line and which
// value boxes are shown for the type and version.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/Instruments.h"
#include "shell/MeasurementPanel.h"
#include "ui/Controls.h"

namespace shell {

bool IsKnownType(uint8_t type);
// "Амперметр MV91, версия 3"; empty for an unknown type.
using catalog::ModelLine;
// Lays the window out for a known type: the model line into label1 and every value box
// shown or hidden. An unknown type changes nothing.
void ApplyModelTable(const PanelBoxes& boxes, ui::Label& label1, uint8_t type, uint8_t version);

}  // namespace shell
