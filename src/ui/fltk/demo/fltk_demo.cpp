// A form with one control of every kind, for looking at the FLTK backend. Options:
//   --message   show a message box (warning icon, lines with leading blanks) after start
//   --error     show the error box after start
//   --yesno     show a Yes/No box after start
//   --save      run the save dialog after start
//   --dialog    open the modal user text dialog after start
//   --tick      step the progress bar from a timer every 100 ms
// Alt+F shows a box; the edit box "Ввод" admits only digits, ',' and backspace.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Clock.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Timer.h"
#include "ui/fltk/FltkBackend.h"

namespace {

using namespace ui;

// A modal dialog: fixed frame, centred on the main form, freed when it closes.
class TextDialog final : public Form {
 public:
  // The member controls below are constructed before this body runs, so it can already set them
  // up.
  explicit TextDialog(Application& app) : Form(app, "FormUserText", 273, 128) {
    SetCaption("Пользовательские данные");
    Border = BorderStyle::Dialog;
    SystemMenu = false;
    Position = FormPosition::MainFormCenter;
    EditNewUserText.MaxLength = 32;
    EditNewUserText.SetText("Введите новый текст");
    ActiveControl = &EditNewUserText;
    ButtonOK.SetCaption("OK");
    ButtonOK.Default = true;
    ButtonOK.ButtonModalResult = ModalResult::Ok;
    ButtonCansel.SetCaption("Отмена");
    ButtonCansel.Cancel = true;
    ButtonCansel.ButtonModalResult = ModalResult::Cancel;
    // The form is freed on closing, so whoever shows it must take the entered text out before
    // ShowModal returns.
    OnClose = [](CloseAction& action) { action = CloseAction::Free; };
  }
  Edit EditNewUserText{this, "EditNewUserText", 10, 24, 252, 21};
  Button ButtonOK{this, "ButtonOK", 40, 80, 75, 25};
  Button ButtonCansel{this, "ButtonCansel", 158, 80, 75, 25};
};

const char* const FormatsText = "Допустимые форматы ввода:\r\n     +123,4567\r\n     -1,234567e2";

class DemoForm final : public Form {
 public:
  // The controls exist by the time this body runs, with the places given in their declarations;
  // the Build methods only add captions, values and handlers.
  explicit DemoForm(Application& app) : Form(app, "FormDemo", 696, 397) {
    SetCaption("Программа конфигурирования приборов серии MV90 (демонстрация)");
    SetBounds(120, 80, 696, 397);
    KeyPreview = true;
    BuildTopBar();
    BuildBody();
    BuildBottomBar();
    // KeyPreview lets this see keys before the focused control does. The key is a virtual code, so
    // 'F' stands for the key whatever the letter's case, and the shift state must be Alt alone:
    // Alt+Shift+F does not match.
    OnKeyDown = [this](uint16_t& key, int shift) {
      if (key == 'F' && shift == ShiftAlt) App().MessageBox("Доступно только в протоколе FT1.2", "");
    };
  }

  // A parent must be declared before its children, which take its address in their initialisers;
  // members are constructed in the order of declaration. Children's coordinates count from the
  // parent, not from the form.
  Panel Panel1{this, "Panel1", 0, 0, 696, 25};
  ComboBox ComboBoxNumCom{&Panel1, "ComboBoxNumCom", 0, 0, 66, 21};
  ComboBox ComboBoxBaudRate{&Panel1, "ComboBoxBaudRate", 67, 0, 68, 21};
  SpinEdit SpinEditAdr{&Panel1, "SpinEditAdr", 136, 0, 66, 22};
  ComboBox ComboBoxProtocol{&Panel1, "ComboBoxProtocol", 202, 0, 81, 21};
  SpeedButton SpeedButtonStart{&Panel1, "SpeedButtonStart", 317, 0, 52, 20};
  SpeedButton SpeedButtonStop{&Panel1, "SpeedButtonStop", 366, 0, 53, 20};
  Button ButtonSettinds{&Panel1, "ButtonSettinds", 420, 0, 65, 20};
  Button ButtonUserMsg{&Panel1, "ButtonUserMsg", 485, 0, 39, 20};
  Button ButtonCalibr{&Panel1, "ButtonCalibr", 524, 0, 76, 20};
  Button ButtonCuts{&Panel1, "ButtonCuts", 600, 0, 46, 20};
  Button ButtonExit{&Panel1, "ButtonExit", 645, 0, 46, 20};

  GroupBox GroupBox1{this, "GroupBox1", 7, 26, 430, 130};
  Edit EditUa{&GroupBox1, "EditUa", 19, 25, 130, 21};
  Edit EditUb{&GroupBox1, "EditUb", 19, 64, 130, 21};
  Edit EditIa{&GroupBox1, "EditIa", 182, 25, 130, 21};
  // A zero size is enough for a left-aligned label: its view widens it to the measured text.
  Label LabelInput{&GroupBox1, "LabelInput", 182, 67, 0, 0};
  Edit EditInput{&GroupBox1, "EditInput", 230, 64, 82, 21};
  Edit EditHidden{&GroupBox1, "EditHidden", 19, 100, 130, 21};
  // The right edge is 182 + 130 = 312, the same as that of EditInput at 230 + 82. A right-aligned
  // label keeps this edge and grows to the left if its text is wider than 130.
  Label LabelRight{&GroupBox1, "LabelRight", 182, 103, 130, 13};

  Memo MemoData{this, "MemoData", 450, 32, 120, 170};
  RadioGroup RadioGroup1{this, "RadioGroup1", 585, 26, 52, 176};

  Label LabelTime{this, "LabelTime", 28, 173, 0, 0};
  Edit EditDate{this, "EditDate", 156, 166, 105, 21};
  Edit EditTime{this, "EditTime", 156, 188, 105, 21};

  GroupBox GroupBox4{this, "GroupBox4", 26, 216, 279, 46};
  Edit EditUserText{&GroupBox4, "EditUserText", 13, 20, 252, 21};

  Button ButtonMessage{this, "ButtonMessage", 330, 230, 100, 25};
  Button ButtonError{this, "ButtonError", 440, 230, 100, 25};
  Button ButtonYesNo{this, "ButtonYesNo", 330, 262, 100, 25};
  Button ButtonSave{this, "ButtonSave", 440, 262, 100, 25};
  Label LabelResult{this, "LabelResult", 330, 300, 0, 0};
  Button ButtonDisabled{this, "ButtonDisabled", 26, 300, 120, 25};

  // 375 + 22 = 397, the form's height, so the bar starts where the bottom alignment puts it.
  Panel Panel2{this, "Panel2", 0, 375, 696, 22};
  Label Label1{&Panel2, "Label1", 0, 0, 0, 0};
  ProgressBar ProgressBar1{&Panel2, "ProgressBar1", 337, 0, 344, 18};

 private:
  void BuildTopBar() {
    Panel1.SetAlign(Align::Top);
    Panel1.SingleBorder = true;
    ComboBoxNumCom.SetItems({"/dev/ttyUSB0", "/dev/ttyS0", "COM&1"});
    ComboBoxNumCom.SetItemIndex(0);
    ComboBoxBaudRate.SetItems({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
    // Counted from zero, so 4 selects "19200"; the list has to be filled first.
    ComboBoxBaudRate.SetItemIndex(4);
    SpinEditAdr.MaxValue = 255;
    ComboBoxProtocol.Style = ComboStyle::DropDown;
    ComboBoxProtocol.SetItems({"FT1.2", "MODBUS"});
    ComboBoxProtocol.SetItemIndex(0);
    SpeedButtonStart.SetCaption("Старт");
    SpeedButtonStop.SetCaption("Стоп");
    SpeedButtonStart.GroupIndex = SpeedButtonStop.GroupIndex = 1;
    SpeedButtonStop.SetDown(true);
    const ui::Font bigger{"MS Sans Serif", 11, Charset::Russian};
    for (Button* b : {&ButtonSettinds, &ButtonUserMsg, &ButtonCalibr}) b->SetFont(bigger);
    ButtonSettinds.SetCaption("Установки");
    ButtonUserMsg.SetCaption("Текст");
    ButtonCalibr.SetCaption("Калибровка");
    ButtonCuts.SetCaption("Срезы");
    ButtonExit.SetCaption("Выход");
    ButtonExit.OnClick = [this] { Close(); };
    ButtonUserMsg.OnClick = [this] { EditText(); };
    Hint(ComboBoxNumCom, "Номер СОМ-порта");
    Hint(ComboBoxBaudRate, "Скорость обмена");
    Hint(SpinEditAdr, "Адрес прибора");
    Hint(ComboBoxProtocol, "Выбор протокола");
    Hint(SpeedButtonStart, "Старт обмена");
    Hint(SpeedButtonStop, "Стоп обмена");
    Hint(ButtonSettinds, "Адрес, скорость обмена, уставки и коэффициены трансформации");
  }

  void BuildBody() {
    GroupBox1.SetCaption("Измерения");
    // EditInput is left out: it is the one edit box of this form the user can type in.
    for (Edit* e : {&EditUa, &EditUb, &EditIa, &EditHidden, &EditDate, &EditTime, &EditUserText}) e->SetReadOnly(true);
    EditUa.SetText("Ua = 220,013   В");
    EditUb.SetText("Ub = 219,870   В");
    EditIa.SetText("Ia = 4,998     А");
    EditHidden.SetText("скрыто");
    // It has both a text and a place of its own, so it would be noticed in the group if hiding
    // failed.
    EditHidden.SetVisible(false);
    LabelInput.SetCaption("Ввод");
    // Runs before the text changes. A key set to 0 is dropped, so "5" goes in while "." leaves the
    // text as it was and brings up the box. Code 8 is backspace, which arrives here as a character
    // and must be let through for deleting to work.
    EditInput.OnKeyPress = [this](Control&, char16_t& key) {
      if (key == 8 || key == ',' || (key >= '0' && key <= '9')) return;
      key = 0;
      App().MessageBox(FormatsText, "Неизвестный символ!");
    };
    Hint(EditInput, "Только цифры и запятая");
    LabelRight.RightAligned = true;
    LabelRight.SetCaption("справа:");
    // Gives 32017 to 32510 in 30 lines, which would have under 6 pixels each in the 170-pixel box,
    // so there is something to scroll.
    for (int i = 1; i <= 30; ++i) MemoData.AddLine(std::to_string(32000 + i * 17));
    MemoData.VerticalScrollBar = true;
    RadioGroup1.SetCaption("Канал");
    RadioGroup1.Items = {"Ia", "Ib", "Ic", "Ua", "Ub", "Uc", "Vref"};
    RadioGroup1.SetItemIndex(0);
    Hint(RadioGroup1, "Выберете необходимый канал");
    LabelTime.SetCaption("Время прибора");
    EditDate.SetText("04.07.2017");
    EditTime.SetText("09:05:03");
    GroupBox4.SetCaption("Пользовательские данные");
    EditUserText.SetText("Щит 3, ввод №2 (ЁЖЗИЙ ёжзий)");
    BuildButtons();
  }

  void BuildButtons() {
    ButtonMessage.SetCaption("Сообщение");
    ButtonMessage.OnClick = [this] { ShowWarning(); };
    ButtonError.SetCaption("Ошибка");
    // Nothing in this program catches the exception; turning it into an error box is left to the
    // application that runs the handler.
    ButtonError.OnClick = [] { throw std::runtime_error("Ошибка подключения к СОМ-порту"); };
    ButtonYesNo.SetCaption("Да или нет");
    ButtonYesNo.OnClick = [this] {
      // Blocks until answered, while the application's timers go on ticking. Any result other than
      // Yes is shown as "no".
      const auto r = App().MessageBox("Продолжить?", "Вопрос", MessageButtons::YesNo, MessageIcon::Warning);
      LabelResult.SetCaption(r == ModalResult::Yes ? "Ответ: да" : "Ответ: нет");
    };
    ButtonSave.SetCaption("Сохранить");
    ButtonSave.OnClick = [this] { Save(); };
    ButtonDisabled.SetCaption("Недоступна");
    ButtonDisabled.SetEnabled(false);
    LabelResult.SetCaption("Ответ: —");
  }

  void BuildBottomBar() {
    Panel2.SetAlign(Align::Bottom);
    Panel2.SingleBorder = true;
    Label1.SetCaption("Прибор не найден");
    ProgressBar1.BorderWidth = 2;
    ProgressBar1.SetPosition(35);
  }

  // Both calls are needed: a hint's text alone gives the widget no tooltip until showing it is
  // switched on.
  static void Hint(Control& c, const std::string& text) {
    c.SetHint(text);
    c.SetShowHint(true);
  }

 public:
  void ShowWarning() {
    App().MessageBox(FormatsText, "  Калибровка невозможна!", MessageButtons::Ok, MessageIcon::Warning);
  }
  // ShowModal takes ownership of the dialog, which frees itself on closing, so the OK handler
  // copies the text out while the dialog still exists. The handler's references to locals hold
  // because ShowModal returns only after the dialog is done. On cancel the copied text is not used
  // and EditUserText keeps its own.
  void EditText() {
    auto dialog = std::make_unique<TextDialog>(App());
    TextDialog& d = *dialog;
    std::string text;
    d.ButtonOK.OnClick = [&] { text = d.EditNewUserText.Text(); };
    if (App().ShowModal(std::move(dialog)) == ModalResult::Ok) EditUserText.SetText(text);
  }
  // Only asks for a name and shows it; no file is written. The filter is a description and a
  // pattern parted by '|', and a name typed without an extension gets the default one: "samples"
  // becomes "samples.txt".
  void Save() {
    SaveDialog dialog(App());
    dialog.DefaultExt = "txt";
    dialog.Filter = "текстовые(*.txt)|*.txt";
    LabelResult.SetCaption(dialog.Execute() ? "Файл: " + dialog.FileName : "Отменено");
  }
};

}  // namespace

// The order of declaration matters: the backend uses the clock, the application uses both, and the
// form and the timers use the application. Destruction runs in reverse, so the timers, whose
// handlers refer to the form, go first.
int main(int argc, char** argv) {
  platform::RealClock clock;
  FltkBackend backend(clock);
  Application app(clock, backend);
  app.Title = "mv90cfg";
  DemoForm form(app);

  std::string action = argc > 1 ? argv[1] : "";
  bool tick = action == "--tick";
  // Fires once, 300 ms on, when Run is already processing messages, so that the box or dialog
  // opens over a running main form.
  Timer startup(app);
  startup.SetInterval(300);
  startup.OnTimer = [&] {
    // Must come first: timers tick on while a modal box waits, so a timer left enabled would open
    // another box every 300 ms.
    startup.SetEnabled(false);
    if (action == "--message") form.ShowWarning();
    // Thrown inside Dispatch so that the exception meets the application's handling, which shows
    // the error box.
    if (action == "--error") app.Dispatch([] { throw std::runtime_error("Ошибка подключения к СОМ-порту"); });
    if (action == "--yesno") form.ButtonYesNo.Click();
    if (action == "--save") form.Save();
    if (action == "--dialog") form.EditText();
  };
  // Off without an option and for --tick, which has its own timer. An unknown option starts it,
  // but no branch matches.
  startup.SetEnabled(!action.empty() && !tick);
  Timer stepper(app);
  stepper.SetInterval(100);
  // The remainder by 101 keeps the position within 0 to 100, both included: 99 goes to 100, then
  // 100 to 0. From the initial 35 the bar is full after 65 steps, about 6.5 seconds.
  stepper.OnTimer = [&] { form.ProgressBar1.SetPosition((form.ProgressBar1.Position() + 1) % 101); };
  stepper.SetEnabled(tick);

  // Returns when the application ends; the form still exists then, so its last result can be
  // printed for whoever started the demo from a terminal.
  app.Run(form);
  std::printf("%s\n", form.LabelResult.Caption().c_str());
  return 0;
}
