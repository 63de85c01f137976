/*
 * Gathers the names and texts of the window's boxes and prints them to standard output, either as
 * lines or as one JSON object.
 */
#include "app/ctl/NamedTexts.h"

#include <iostream>

#include "app/ctl/Json.h"

namespace app {

void PrintNamedTexts(const std::vector<NamedText>& texts, bool json) {
  if (!json) {
    // Escaping keeps a tab or line break inside a text from looking like a separator of the
    // output.
    for (const NamedText& t : texts) std::cout << t.Name << "\t" << EscapeControls(t.Text) << "\n";
    return;
  }
  JsonObject object;
  for (const NamedText& t : texts) {
    // A number goes in unquoted and unchecked, so its text must already be a valid JSON number.
    if (t.IsNumber)
      object.AddRaw(t.Name, t.Text);
    else
      object.Add(t.Name, t.Text);
  }
  std::cout << object.Text() << "\n";
}

std::vector<NamedText> ShownBoxes(const std::vector<ui::Edit*>& boxes) {
  std::vector<NamedText> texts;
  for (const ui::Edit* box : boxes)
    if (box->Showing()) texts.push_back({box->Name(), box->Text()});
  return texts;
}

std::vector<NamedText> PanelTexts(CtlSession& s) {
  std::vector<NamedText> texts{{"Label1", s.Form.Label1.Caption()}};
  for (NamedText& box : ShownBoxes(s.Form.ValueBoxes())) texts.push_back(std::move(box));
  return texts;
}

}  // namespace app
