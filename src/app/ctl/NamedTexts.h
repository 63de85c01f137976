// What the commands print: names with their texts, as NAME<TAB>TEXT lines or, with --json,
// as one JSON object of the same names and texts, with the numbers behind the texts beside
// them.
#pragma once

#include <string>
#include <vector>

#include "app/ctl/CtlSession.h"
#include "shell/PassRecord.h"
#include "ui/Controls.h"

namespace app {

struct NamedText {
  std::string Name;
  std::string Text;
  bool IsNumber = false;  // a spin edit's value: a JSON number
};

// A box's number as JSON: {"quantity":"Ua","value":230.5,"unit":"V"}.
struct NamedNumber {
  std::string Name;
  std::string Json;
};

// Lines with control characters escaped, or the object on one line.
void PrintNamedTexts(const std::vector<NamedText>& texts, bool json);
// The same; the object ends with "values", an object of the numbers by name (which the lines
// leave out).
void PrintNamedTexts(const std::vector<NamedText>& texts, bool json, const std::vector<NamedNumber>& numbers);
// The boxes that are shown.
std::vector<NamedText> ShownBoxes(const std::vector<ui::Edit*>& boxes);
// The model line and every visible box of the main window.
std::vector<NamedText> PanelTexts(CtlSession& s);
// The numbers a pass brought, by the main window's box that shows each; the status too.
std::vector<NamedNumber> PanelNumbers(CtlSession& s, const shell::PassValues& values);

}  // namespace app
