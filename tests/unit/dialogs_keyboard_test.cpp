// The service dialogs from the keyboard: Enter on a focused Выход writes nothing, Delete in
// a number box deletes without the filter's message, and the user text box opens selected.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "dialogs/UnitCalibr.h"
#include "dialogs/UnitSettings.h"
#include "dialogs/UnitUserText.h"
#include "sim/Line.h"
#include "support/ProgramFixture.h"

namespace {

class DialogKeyboard : public testing_support::ProgramFixture {
 protected:
  DialogKeyboard() {
    line.Add({.Type = 'K', .Address = 0, .DriftFraction = 0});
    line.AttachTo(com2);
    state.DeviceType = 'K';
    state.DeviceVersion = 1;
  }
  // Shows the dialog and runs script on it once it is the modal form.
  template <class TForm>
  ui::ModalResult Run(std::function<void(TForm&)> script) {
    backend.When([this] { return dynamic_cast<TForm*>(app.ModalForm()) != nullptr; },
                 [this, script] { script(*dynamic_cast<TForm*>(app.ModalForm())); });
    return app.ShowModal(std::make_unique<TForm>(form));
  }
  // Tab to the cancel button, then Enter: the dialog closes and nothing goes out.
  template <class TForm>
  void EnterOnCancel() {
    SCOPED_TRACE(typeid(TForm).name());
    com2.ClearWrites();
    const auto result = Run<TForm>([this](TForm& d) {
      backend.Focus(d.ButtonCansel);
      backend.Key(d, ui::VK_RETURN, ui::ShiftNone, &d.ButtonCansel);
    });
    EXPECT_EQ(result, ui::ModalResult::Cancel);
    EXPECT_TRUE(com2.Writes().empty());
    EXPECT_TRUE(backend.MessageBoxes().empty());
    EXPECT_FALSE(app.ModalForm());
  }

  sim::Line line{clock};
};

TEST_F(DialogKeyboard, EnterOnTheFocusedExitButtonClosesWithoutWriting) {
  EnterOnCancel<dialogs::TFormSettings>();
  EnterOnCancel<dialogs::TFormUserText>();
  EnterOnCancel<dialogs::TFormCalibr>();
}

TEST_F(DialogKeyboard, DeleteInANumberBoxDeletesWithoutTheFilterMessage) {
  Run<dialogs::TFormSettings>([this](dialogs::TFormSettings& d) {
    backend.Focus(d.EditKt);
    backend.Type(d.EditKt, u"12,5");
    backend.Key(d, 0x24, ui::ShiftNone, &d.EditKt);  // Home
    backend.Key(d, ui::VK_DELETE, ui::ShiftNone, &d.EditKt);
    backend.When([&d] { return d.EditKt.Text() == "2,5"; }, [this, &d] { backend.Click(d.ButtonCansel); });
  });
  EXPECT_TRUE(backend.MessageBoxes().empty());
}

// A refused key leaves the box as it was: the message box gives the focus back to the box it
// came from, with the text, caret and selection the key found there.
TEST_F(DialogKeyboard, ARefusedKeyLeavesTextAndCaretAsTheyWere) {
  std::string text;
  int caret = -1, selected = -1;
  Run<dialogs::TFormSettings>([&](dialogs::TFormSettings& d) {
    backend.Focus(d.EditKt);
    backend.Type(d.EditKt, u"12.");
    backend.Post([&] { caret = d.EditKt.Caret(), selected = d.EditKt.SelLength(); });
    backend.Type(d.EditKt, u",5");
    backend.Post([&] { text = d.EditKt.Text(); });
    backend.Click(d.ButtonCansel);
  });
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes()[0].Caption, "Неизвестный символ!");
  EXPECT_EQ(caret, 2);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(text, "12,5");
}

// The box opens holding the instrument's 32 characters, all selected: what the user types
// replaces them.
TEST_F(DialogKeyboard, TypingInTheUserTextBoxReplacesTheTextShown) {
  form.EditUserText.SetText("Подстанция 7, ввод 2            ");
  Run<dialogs::TFormUserText>([this](dialogs::TFormUserText& d) {
    backend.Type(d.EditNewUserText, u"Щит 1");
    backend.Click(d.ButtonOK);
  });
  const auto& text = line.Instruments()[0]->UserText;
  EXPECT_EQ(std::string(text.begin(), text.begin() + 6), "\x99\xA8\xE2 1 ");
}

}  // namespace
