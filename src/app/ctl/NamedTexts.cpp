#include "app/ctl/NamedTexts.h"

#include <iostream>

#include "app/ctl/Json.h"
#include "app/ctl/QuantityJson.h"

namespace app {

namespace {

void Print(const std::vector<NamedText>& texts, bool json, const std::vector<NamedNumber>* numbers) {
  if (!json) {
    for (const NamedText& t : texts) std::cout << t.Name << "\t" << EscapeControls(t.Text) << "\n";
    return;
  }
  JsonObject object;
  for (const NamedText& t : texts) {
    if (t.IsNumber)
      object.AddRaw(t.Name, t.Text);
    else
      object.Add(t.Name, t.Text);
  }
  if (numbers) {
    JsonObject values;
    for (const NamedNumber& n : *numbers) values.AddRaw(n.Name, n.Json);
    object.AddRaw("values", values.Text());
  }
  std::cout << object.Text() << "\n";
}

}  // namespace

void PrintNamedTexts(const std::vector<NamedText>& texts, bool json) { Print(texts, json, nullptr); }

void PrintNamedTexts(const std::vector<NamedText>& texts, bool json, const std::vector<NamedNumber>& numbers) {
  Print(texts, json, &numbers);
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

std::vector<NamedNumber> PanelNumbers(CtlSession& s, const shell::PassValues& values) {
  const serial::MainState& state = s.Form.State();
  const shell::PanelBoxes& boxes = s.Form.Panel().Boxes();
  std::vector<NamedNumber> numbers;
  for (const shell::QuantityRecord& q : shell::PassQuantities(values, state.DeviceType, state.DeviceVersion))
    numbers.push_back({boxes[q.Box].Name(), QuantityJson(q)});
  if (values.Status) numbers.push_back({boxes[shell::Box::Status].Name(), StatusJson(*values.Status)});
  return numbers;
}

}  // namespace app
