// The controls the program uses, with the events and change rules it relies on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/TextField.h"

namespace ui {

enum class ModalResult { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class Label : public Control {
 public:
  using Control::Control;
  bool RightAligned = false;
};

class Edit : public TextField {
 public:
  using TextField::TextField;
};

class Button : public Control {
 public:
  using Control::Control;
  ModalResult ButtonModalResult = ModalResult::None;
  bool Default = false;
  bool Cancel = false;
  // A click: the form's modal result is set before OnClick runs.
  void Click();
  NotifyEvent OnClick;
};

// A check box: a click toggles it, then OnClick runs; setting it from code fires nothing.
class CheckBox : public Control {
 public:
  using Control::Control;
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  void Click();
  NotifyEvent OnClick;

 private:
  bool checked_ = false;
};

class SpeedButton : public Control {
 public:
  using Control::Control;
  int GroupIndex = 0;
  bool Down() const { return down_; }
  // Pressing one button of a group releases the others of its parent with the same group.
  void SetDown(bool down);
  // A click presses the button (a pressed one stays pressed) and always fires OnClick.
  void Click();
  NotifyEvent OnClick;

 private:
  bool down_ = false;
};

enum class ComboStyle { DropDown, DropDownList };

class ComboBox : public Control {
 public:
  using Control::Control;
  ComboStyle Style = ComboStyle::DropDownList;
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(const std::vector<std::string>& items);
  void Clear();
  void AddItem(const std::string& item);
  int ItemIndex() const { return itemIndex_; }
  // Selecting from code fires no change event.
  void SetItemIndex(int index);
  // The selected item's text, or what was typed into the edit field.
  const std::string& Text() const { return text_; }
  // The user picks an item: selection, then OnChange.
  void UserSelect(int index);
  // The user types into the edit field (DropDown style): the matching item, if any, is
  // selected, else none; then OnChange.
  void UserType(const std::string& text);
  NotifyEvent OnChange;

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  std::string text_;
};

// The text is kept as typed until the box loses the focus or the arrows step it; only then
// is it limited to MinValue..MaxValue, as a Windows spin edit does. Only what makes a number
// can be typed.
class SpinEdit : public TextField {
 public:
  SpinEdit(Control* parent, std::string name, int left, int top, int width, int height);
  int MinValue = 0;
  int MaxValue = 0;  // no limit when not above MinValue
  // The number typed, limited to the range; MinValue when the text is no number.
  int Value() const;
  // From code: the value, limited, is shown; OnChange when the text changes.
  void SetValue(int value);
  // The up and down arrows.
  void Step(int delta);
  // Leaving the box shows the value in effect.
  void DoExit() override { SetValue(Value()); }

 protected:
  bool AcceptsChar(char16_t key) const override;

 private:
  int Limited(long long value) const;
  void Show(long long value) { SetText(std::to_string(Limited(value))); }
};

class ProgressBar : public Control {
 public:
  using Control::Control;
  int Min = 0;
  int Max = 100;
  int BorderWidth = 0;
  bool Smooth = false;
  int Step = 10;
  int Position() const { return position_; }
  void SetPosition(int position);

 private:
  int position_ = 0;
};

class GroupBox : public Control {
 public:
  using Control::Control;
};

class Panel : public Control {
 public:
  using Control::Control;
  bool SingleBorder = false;
  // Redraws the panel at once, outside the message loop.
  void Repaint() { Changed(); }
};

class Memo : public Control {
 public:
  using Control::Control;
  bool VerticalScrollBar = false;
  const std::vector<std::string>& Lines() const { return lines_; }
  void AddLine(const std::string& line);

 private:
  std::vector<std::string> lines_;
};

class RadioGroup : public Control {
 public:
  using Control::Control;
  int Columns = 1;
  std::vector<std::string> Items;
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);

 private:
  int itemIndex_ = -1;
};

}  // namespace ui
