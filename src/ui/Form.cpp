#include "ui/Form.h"

#include "ui/Application.h"

namespace ui {

Form::Form(Application& app, std::string name, int clientWidth, int clientHeight)
    : Control(nullptr, std::move(name), 0, 0, clientWidth, clientHeight), app_(app) {}

Form::~Form() { app_.GetBackend().FormDestroyed(*this); }

void Form::DoCreate() {
  if (OnCreate) app_.Dispatch(OnCreate);
}

void Form::Show() { app_.GetBackend().ShowForm(*this); }

ModalResult Form::ShowModal() {
  // Leaves the modal run however it ends, so an error that escapes the loop leaves no
  // form behind in the application's modal stack.
  struct ModalRun {
    Form& form;
    explicit ModalRun(Form& f) : form(f) {
      form.modal_ = true;
      form.modalResult_ = ModalResult::None;
      form.app_.BeginModal(form);
      form.app_.GetBackend().ShowForm(form);
    }
    ~ModalRun() {
      form.app_.GetBackend().HideForm(form);
      form.focused_ = nullptr;
      form.app_.EndModal(form);
      form.modal_ = false;
    }
  } run(*this);
  for (;;) {
    while (modalResult_ == ModalResult::None && !app_.Terminated()) app_.HandleMessage();
    if (app_.Terminated() && modalResult_ == ModalResult::None) modalResult_ = ModalResult::Cancel;
    lastCloseAction_ = RunOnClose();
    if (lastCloseAction_ != CloseAction::None || app_.Terminated()) return modalResult_;
    modalResult_ = ModalResult::None;
  }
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
  // Hide stands when there is no handler or the handler leaves the action alone.
  CloseAction action = CloseAction::Hide;
  if (OnClose) app_.Dispatch([&] { OnClose(action); });
  return action;
}

// The focus coming back to the control that had it (the window is active again after a
// message box) enters nothing: the box keeps its caret and selection, as on Windows.
void Form::MoveFocus(Control* control, bool byMouse) {
  ActiveControl = control;
  if (control == focused_) return;
  auto* left = dynamic_cast<TextField*>(focused_);
  focused_ = control;
  if (left) left->DoExit();
  if (auto* entered = dynamic_cast<TextField*>(control)) entered->DoEnter(byMouse);
}

static Button* FindButton(Control& c, bool Button::*flag) {
  // The search is depth first in child order, and the first flagged button that is showing and
  // enabled wins.
  if (auto* b = dynamic_cast<Button*>(&c); b && b->*flag && b->Showing() && b->Enabled()) return b;
  for (Control* child : c.Children())
    if (Button* b = FindButton(*child, flag)) return b;
  return nullptr;
}

Button* Form::DefaultButton() { return FindButton(*this, &Button::Default); }
Button* Form::CancelButton() { return FindButton(*this, &Button::Cancel); }

}  // namespace ui
