#include "ui/Controls.h"

#include "ui/Form.h"
#include "ui/Text.h"

namespace ui {

void Edit::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  Changed();
  if (OnChange) OnChange();
}

void Edit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  Changed();
}

void Edit::TypeKey(char16_t key) {
  if (OnKeyPress) OnKeyPress(*this, key);
  if (key == 0 || readOnly_) return;
  std::u16string text = Utf8ToUtf16(text_);
  if (key == VK_BACK) {
    if (text.empty()) return;
    text.pop_back();
  } else {
    if (MaxLength > 0 && int(text.size()) >= MaxLength) return;
    text.push_back(key);
  }
  SetText(Utf16ToUtf8(text));
}

void Button::Click() {
  if (ButtonModalResult != ModalResult::None)
    if (Form* form = OwnerForm()) form->SetModalResult(ButtonModalResult);
  if (OnClick) OnClick();
}

void SpeedButton::SetDown(bool down) {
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
  SetDown(GroupIndex != 0 ? true : down_);
  if (OnClick) OnClick();
}

void ComboBox::SetItems(const std::vector<std::string>& items) {
  items_ = items;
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
  if (itemIndex_ >= 0 || Style == ComboStyle::DropDownList) text_ = itemIndex_ >= 0 ? items_[itemIndex_] : "";
  Changed();
}

void ComboBox::UserSelect(int index) {
  SetItemIndex(index);
  if (OnChange) OnChange();
}

void ComboBox::UserType(const std::string& text) {
  itemIndex_ = -1;
  for (int i = 0; i < int(items_.size()); ++i)
    if (items_[i] == text) itemIndex_ = i;
  text_ = text;
  Changed();
  if (OnChange) OnChange();
}

void SpinEdit::SetValue(int value) {
  if (MaxValue > MinValue) value = value < MinValue ? MinValue : (value > MaxValue ? MaxValue : value);
  if (value_ == value) return;
  value_ = value;
  Changed();
  if (OnChange) OnChange();
}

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
