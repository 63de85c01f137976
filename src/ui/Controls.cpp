#include "ui/Controls.h"

#include <charconv>
#include <climits>
#include <string_view>

#include "ui/Form.h"

namespace ui {

void Button::Click() {
  if (ButtonModalResult != ModalResult::None)
    if (Form* form = OwnerForm()) form->SetModalResult(ButtonModalResult);
  if (OnClick) OnClick();
}

void CheckBox::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Changed();
}

void CheckBox::Click() {
  SetChecked(!checked_);
  if (OnClick) OnClick();
}

void SpeedButton::SetDown(bool down) {
  // Group 0 means no group: such a button releases no siblings.
  if (down && GroupIndex != 0 && Parent()) {
    for (Control* sibling : Parent()->Children()) {
      auto* other = dynamic_cast<SpeedButton*>(sibling);
      if (other && other != this && other->GroupIndex == GroupIndex && other->down_) {
        other->down_ = false;
        other->Changed();
      }
    }
  }
  if (down_ == down) return;
  down_ = down;
  Changed();
}

void SpeedButton::Click() {
  // Outside a group this passes the current state back, so nothing changes and only OnClick has an
  // effect.
  SetDown(GroupIndex != 0 ? true : down_);
  if (OnClick) OnClick();
}

void ComboBox::SetItems(const std::vector<std::string>& items) {
  items_ = items;
  // The old index could point at a different item, or past the end, of the new list.
  itemIndex_ = -1;
  text_.clear();
  Changed();
}

void ComboBox::Clear() { SetItems({}); }

void ComboBox::AddItem(const std::string& item) {
  items_.push_back(item);
  Changed();
}

void ComboBox::SetItemIndex(int index) {
  itemIndex_ = (index >= 0 && index < int(items_.size())) ? index : -1;
  // An index out of range blanks a DropDownList, but a DropDown keeps its typed text.
  if (itemIndex_ >= 0 || Style == ComboStyle::DropDownList) text_ = itemIndex_ >= 0 ? items_[itemIndex_] : "";
  Changed();
}

void ComboBox::UserSelect(int index) {
  SetItemIndex(index);
  if (OnChange) OnChange();
}

void ComboBox::UserType(const std::string& text) {
  itemIndex_ = -1;
  // The scan doesn't stop at a match, so among duplicate items the last one is selected.
  for (int i = 0; i < int(items_.size()); ++i)
    if (items_[i] == text) itemIndex_ = i;
  text_ = text;
  Changed();
  if (OnChange) OnChange();
}

SpinEdit::SpinEdit(Control* parent, std::string name, int left, int top, int width, int height)
    : TextField(parent, std::move(name), left, top, width, height) {
  SetText("0");
}

int SpinEdit::Limited(long long value) const {
  if (MaxValue > MinValue) value = value < MinValue ? MinValue : (value > MaxValue ? MaxValue : value);
  return int(value);
}

int SpinEdit::Value() const {
  // from_chars takes a leading minus but no plus, so "+5" must lose its sign first.
  std::string_view text = Text();
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up and fit an int: "12x", an empty box and 99999999999 all yield
  // MinValue.
  const bool number = error == std::errc() && end == text.data() + text.size() && value >= INT_MIN && value <= INT_MAX;
  return number ? Limited(value) : MinValue;
}

void SpinEdit::SetValue(int value) { Show(value); }

// Adding in long long lets a step beyond INT_MAX reach the range limit without overflowing first.
void SpinEdit::Step(int delta) { Show((long long)Value() + delta); }

bool SpinEdit::AcceptsChar(char16_t key) const { return (key >= u'0' && key <= u'9') || key == u'-' || key == u'+'; }

void ProgressBar::SetPosition(int position) {
  position = position < Min ? Min : (position > Max ? Max : position);
  if (position_ == position) return;
  position_ = position;
  Changed();
}

void Memo::AddLine(const std::string& line) {
  lines_.push_back(line);
  Changed();
}

void RadioGroup::SetItemIndex(int index) {
  itemIndex_ = index;
  Changed();
}

}  // namespace ui
