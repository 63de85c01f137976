#include "ui/Form.h"

#include "ui/Application.h"

namespace ui {

Form::Form(Application& app, std::string name, int clientWidth, int clientHeight)
    : Control(nullptr, std::move(name), 0, 0, clientWidth, clientHeight), app_(app) {}

Form::~Form() { app_.GetBackend().FormDestroyed(*this); }

void Form::DoCreate() {
  if (OnCreate) app_.Dispatch(OnCreate);
}

ModalResult Form::ShowModal() {
  modal_ = true;
  modalResult_ = ModalResult::None;
  app_.BeginModal(*this);
  app_.GetBackend().ShowForm(*this);
  for (;;) {
    while (modalResult_ == ModalResult::None && !app_.Terminated()) app_.HandleMessage();
    if (app_.Terminated() && modalResult_ == ModalResult::None) modalResult_ = ModalResult::Cancel;
    lastCloseAction_ = RunOnClose();
    if (lastCloseAction_ != CloseAction::None || app_.Terminated()) break;
    modalResult_ = ModalResult::None;
  }
  app_.GetBackend().HideForm(*this);
  app_.EndModal(*this);
  modal_ = false;
  return modalResult_;
}

void Form::Close() {
  if (modal_) {
    modalResult_ = ModalResult::Cancel;
    return;
  }
  lastCloseAction_ = RunOnClose();
  if (lastCloseAction_ == CloseAction::None) return;
  app_.GetBackend().HideForm(*this);
  if (app_.MainForm() == this) app_.Terminate();
}

CloseAction Form::RunOnClose() {
  CloseAction action = CloseAction::Hide;
  if (OnClose) app_.Dispatch([&] { OnClose(action); });
  return action;
}

static Button* FindButton(Control& c, bool Button::*flag) {
  if (auto* b = dynamic_cast<Button*>(&c); b && b->*flag && b->Showing() && b->Enabled()) return b;
  for (Control* child : c.Children())
    if (Button* b = FindButton(*child, flag)) return b;
  return nullptr;
}

Button* Form::DefaultButton() { return FindButton(*this, &Button::Default); }
Button* Form::CancelButton() { return FindButton(*this, &Button::Cancel); }

}  // namespace ui
