// What the commands print: names with their texts, as NAME<TAB>TEXT lines or, with --json,
// as one JSON object of the same names and texts.
#pragma once

#include <string>
#include <vector>

#include "app/ctl/CtlSession.h"
#include "ui/Controls.h"

namespace app {

struct NamedText {
  std::string Name;
  std::string Text;
  bool IsNumber = false;  // a spin edit's value: a JSON number
};

// Lines with control characters escaped, or the object on one line.
void PrintNamedTexts(const std::vector<NamedText>& texts, bool json);
// The boxes that are shown.
std::vector<NamedText> ShownBoxes(const std::vector<ui::Edit*>& boxes);
// The model line and every visible box of the main window.
std::vector<NamedText> PanelTexts(CtlSession& s);

}  // namespace app
