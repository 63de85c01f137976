// Buttons, check boxes and speed buttons. A push button and a check box are the native BUTTON; a speed button is a
// window of the backend's own that never takes the focus, as a speed button of the Windows forms does: it shows the
// model's Down state, looks pressed while the mouse holds it, and fires its click when the mouse is released over it.
#include "ui/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/OwnWindow.h"
#include "ui/win32/ViewKinds.h"
#include "ui/win32/WideText.h"

namespace ui::win32 {

namespace {

class ButtonView final : public ControlView {
 public:
  ButtonView(Button& button, FormWindow& form) : ControlView(button, form), button_(button) {}

  void Command(HWND, WORD code) override {
    if (code == BN_CLICKED) UserInput([this] { button_.Click(); });
  }

 protected:
  void Make(HWND parent) override {
    const DWORD kind = button_.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    AddChild(L"BUTTON", Widen(button_.Caption()), kind | WS_TABSTOP | WS_GROUP, parent);
  }
  void SyncContent() override { ShowText(Handle(), button_.Caption()); }

 private:
  Button& button_;
};

// The box shows the model's state; a click goes to the model, which toggles it.
class CheckBoxView final : public ControlView {
 public:
  CheckBoxView(CheckBox& box, FormWindow& form) : ControlView(box, form), box_(box) {}

  void Command(HWND, WORD code) override {
    if (code == BN_CLICKED) UserInput([this] { box_.Click(); });
  }

 protected:
  void Make(HWND parent) override {
    AddChild(L"BUTTON", Widen(box_.Caption()), BS_CHECKBOX | WS_TABSTOP | WS_GROUP, parent);
  }
  void SyncContent() override {
    ShowText(Handle(), box_.Caption());
    SendMessageW(Handle(), BM_SETCHECK, box_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
  }

 private:
  CheckBox& box_;
};

class SpeedButtonView final : public ControlView, public OwnMessages {
 public:
  SpeedButtonView(SpeedButton& button, FormWindow& form) : ControlView(button, form), button_(button) {}

  bool WindowMessage(HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT& result) override {
    result = 0;
    switch (message) {
      case WM_PAINT:
        Paint(window);
        return true;
      case WM_ERASEBKGND:
        result = 1;
        return true;
      case WM_LBUTTONDOWN:
        SetCapture(window);
        tracking_ = inside_ = true;
        InvalidateRect(window, nullptr, FALSE);
        return true;
      case WM_MOUSEMOVE:
        if (tracking_) Track(window, lParam);
        return true;
      case WM_LBUTTONUP:
        if (tracking_) Release(window, lParam);
        return true;
      case WM_CAPTURECHANGED:
        tracking_ = false;
        InvalidateRect(window, nullptr, FALSE);
        return true;
      default:
        return false;
    }
  }

 protected:
  void Make(HWND parent) override { AddChild(OwnWindowClass(), Widen(button_.Caption()), 0, parent); }
  void SyncContent() override {
    ShowText(Handle(), button_.Caption());
    InvalidateRect(Handle(), nullptr, FALSE);
  }

 private:
  static bool Inside(HWND window, LPARAM lParam) {
    RECT r{};
    GetClientRect(window, &r);
    const POINT at{short(LOWORD(lParam)), short(HIWORD(lParam))};
    return PtInRect(&r, at) != FALSE;
  }
  void Track(HWND window, LPARAM lParam) {
    const bool inside = Inside(window, lParam);
    if (inside == inside_) return;
    inside_ = inside;
    InvalidateRect(window, nullptr, FALSE);
  }
  // The capture goes first: the click may run a whole exchange.
  void Release(HWND window, LPARAM lParam) {
    const bool clicked = Inside(window, lParam);
    ReleaseCapture();
    if (clicked) UserInput([this] { button_.Click(); });
  }
  // A pressed-down button shows the checked face of a latched push button.
  void Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT r{};
    GetClientRect(window, &r);
    const bool pushed = button_.Down() || (tracking_ && inside_);
    DrawFrameControl(dc, &r, DFC_BUTTON,
                     DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | (button_.Down() ? DFCS_CHECKED : 0));
    if (pushed) OffsetRect(&r, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(dc, FontHandle(button_.Font()));
    const std::wstring caption = Widen(button_.Caption());
    DrawTextW(dc, caption.c_str(), int(caption.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(window, &paint);
  }

  SpeedButton& button_;
  bool tracking_ = false;  // the mouse went down on the button and has not been released
  bool inside_ = false;
};

}  // namespace

std::unique_ptr<ControlView> MakeButtonView(Control& control, FormWindow& form) {
  if (auto* button = dynamic_cast<Button*>(&control)) return std::make_unique<ButtonView>(*button, form);
  if (auto* speed = dynamic_cast<SpeedButton*>(&control)) return std::make_unique<SpeedButtonView>(*speed, form);
  if (auto* box = dynamic_cast<CheckBox*>(&control)) return std::make_unique<CheckBoxView>(*box, form);
  return nullptr;
}

}  // namespace ui::win32
