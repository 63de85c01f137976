/*
 * Maintains the tree of controls and the properties they share. Parents and children are linked by
 * plain pointers without ownership, set up and undone by the constructor and destructor. Setters
 * store a value and then call Changed, which climbs to the form at the root and tells its
 * observer, if there is one.
 */
#include "ui/Control.h"

#include <algorithm>

#include "ui/Form.h"

namespace ui {

Control::Control(Control* parent, std::string name, int left, int top, int width, int height)
    : parent_(parent), name_(std::move(name)), left_(left), top_(top), width_(width), height_(height) {
  if (parent_) {
    parent_->children_.push_back(this);
    // The font is copied once; a later SetFont on the parent does not reach existing children.
    font_ = parent_->font_;
  }
}

Control::~Control() {
  if (parent_) std::erase(parent_->children_, this);
  // Children may outlive their parent, and without this their own destructors would reach into a
  // destroyed object.
  for (Control* child : children_) child->parent_ = nullptr;
}

Form* Control::OwnerForm() {
  Control* c = this;
  while (c->parent_) c = c->parent_;
  // Null when the root of the tree is not a form; changes are then reported to nobody.
  return dynamic_cast<Form*>(c);
}

void Control::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed();
}

void Control::SetCaption(const std::string& caption) {
  // An unchanged caption causes no notification, which spares the observer needless work.
  if (caption_ == caption) return;
  caption_ = caption;
  Changed();
}

void Control::SetHint(const std::string& hint) {
  hint_ = hint;
  Changed();
}

void Control::SetShowHint(bool show) {
  showHint_ = show;
  Changed();
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Changed();
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

void Control::SetFont(const ui::Font& font) {
  font_ = font;
  Changed();
}

void Control::SetAlign(ui::Align align) {
  align_ = align;
  Changed();
}

bool Control::Showing() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

// Searches depth first in the order of creation, so with duplicate names the first one met wins.
Control* Control::Find(const std::string& name) {
  if (name_ == name) return this;
  for (Control* child : children_)
    if (Control* found = child->Find(name)) return found;
  return nullptr;
}

void Control::Changed() {
  if (Form* form = OwnerForm(); form && form->Observer()) form->Observer()->ControlChanged(*this);
}

}  // namespace ui
