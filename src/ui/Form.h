// A form: the top-level window of the model, with its modal run and close rules.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/Controls.h"

namespace ui {

class Application;

enum class BorderStyle { Sizeable, Dialog };
enum class FormPosition { Designed, MainFormCenter, ScreenCenter };
enum class CloseAction { None, Hide, Free };

// Modifier state of a key event.
enum Shift : int { ShiftNone = 0, ShiftShift = 1, ShiftAlt = 2, ShiftCtrl = 4 };

// Virtual key codes as Windows numbers them.
inline constexpr uint16_t VK_BACK = 8;
inline constexpr uint16_t VK_RETURN = 13;
inline constexpr uint16_t VK_ESCAPE = 27;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;

class Form : public Control {
 public:
  // Width and height are those of the client area.
  Form(Application& app, std::string name, int clientWidth, int clientHeight);
  ~Form() override;

  Application& App() const { return app_; }
  BorderStyle Border = BorderStyle::Sizeable;
  bool SystemMenu = true;
  FormPosition Position = FormPosition::Designed;
  bool KeyPreview = false;
  // The smallest client area a sizeable frame can be dragged to; 0 for no limit.
  int MinClientWidth = 0;
  int MinClientHeight = 0;
  // The control with the input focus, and where it starts when the form is shown.
  Control* ActiveControl = nullptr;
  // The focus has moved to control (the backend tells): the box it leaves and the box it
  // enters hear of it, unless it is the control that already had the focus.
  void MoveFocus(Control* control, bool byMouse);

  std::function<void()> OnCreate;
  std::function<void(CloseAction& action)> OnClose;
  std::function<void(uint16_t& key, int shift)> OnKeyDown;

  ModalResult GetModalResult() const { return modalResult_; }
  void SetModalResult(ModalResult result) { modalResult_ = result; }
  bool Modal() const { return modal_; }
  // Shows the form beside the others, without a modal run (a form already shown comes to the front).
  void Show();
  // Runs the form's modal loop until a modal result is set; returns it.
  ModalResult ShowModal();
  // A modal form ends its loop with Cancel; the main form ends the application.
  void Close();
  // The close action the form chose when it last closed.
  CloseAction LastCloseAction() const { return lastCloseAction_; }

  void SetObserver(ControlObserver* observer) { observer_ = observer; }
  ControlObserver* Observer() const { return observer_; }
  // The default and cancel buttons of the form, or nullptr.
  Button* DefaultButton();
  Button* CancelButton();

 protected:
  // Runs OnCreate; an exception leaving it is shown in the error box and creation goes on.
  void DoCreate();

 private:
  CloseAction RunOnClose();

  Application& app_;
  ModalResult modalResult_ = ModalResult::None;
  bool modal_ = false;
  CloseAction lastCloseAction_ = CloseAction::None;
  ControlObserver* observer_ = nullptr;
  Control* focused_ = nullptr;  // the control the focus last entered; none once a modal run ends
};

}  // namespace ui
