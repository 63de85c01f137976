// The control model: what a control is (name, place, caption, hint, font, visibility) and
// how a backend hears of a change. Backends render it; the program only talks to it.
#pragma once

#include <string>
#include <vector>

namespace ui {

class Control;
class Form;

enum class Charset { Default, Russian };

struct Font {
  std::string Name = "MS Sans Serif";
  int Height = 10;  // pixels
  Charset CharSet = Charset::Default;
  bool operator==(const Font&) const = default;
};

enum class Align { None, Top, Bottom };

// A backend attaches one observer per form; every property change of a control of that
// form is reported to it.
class ControlObserver {
 public:
  virtual ~ControlObserver() = default;
  virtual void ControlChanged(Control& control) = 0;
};

class Control {
 public:
  Control(Control* parent, std::string name, int left, int top, int width, int height);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  Control* Parent() const { return parent_; }
  const std::vector<Control*>& Children() const { return children_; }
  Form* OwnerForm();

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  const ui::Font& Font() const { return font_; }
  void SetFont(const ui::Font& font);
  ui::Align Align() const { return align_; }
  void SetAlign(ui::Align align);
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order) { tabOrder_ = order; }

  // Visible itself and every parent up to the form.
  bool Showing() const;
  // The control of this name among this control and its descendants, or nullptr.
  Control* Find(const std::string& name);

  // Lets a backend keep its widget with the control.
  void* BackendData = nullptr;

 protected:
  void Changed();

 private:
  Control* parent_;
  std::vector<Control*> children_;
  std::string name_;
  int left_, top_, width_, height_;
  std::string caption_;
  std::string hint_;
  bool showHint_ = false;
  bool visible_ = true;
  bool enabled_ = true;
  ui::Font font_;
  ui::Align align_ = ui::Align::None;
  int tabOrder_ = -1;
};

}  // namespace ui
