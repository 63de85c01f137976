#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/UnitUserText.h"
#include "modbus/ModbusCrc.h"
#include "sim/Line.h"
#include "support/ProgramFixture.h"
#include "ui/Text.h"

namespace {

using dialogs::TFormUserText;
using Bytes = std::vector<uint8_t>;

// A full-length text of nothing but blanks, which the dialog treats like an empty one.
const std::string Blanks32(32, ' ');
// "Введите новый текст" in code page 866.
const Bytes PromptOem = {0x82, 0xA2, 0xA5, 0xA4, 0xA8, 0xE2, 0xA5, 0x20, 0xAD, 0xAE,
                         0xA2, 0xEB, 0xA9, 0x20, 0xE2, 0xA5, 0xAA, 0xE1, 0xE2};

Bytes Padded(Bytes bytes) {
  // Fills up with blanks and would also cut anything longer than 32.
  bytes.resize(32, ' ');
  return bytes;
}

TEST(UserTextBytes, AreTheOemTextFilledUpWithBlanksToThirtyTwo) {
  struct Case {
    std::string Text;
    Bytes Expected;
  };
  // The limit is on characters converted: forty letters are cut to 32, two are filled up with
  // thirty blanks. A character that cannot be converted becomes a question mark and still takes
  // its place.
  const Case cases[] = {
      {"", Padded({})},
      {"Введите новый текст", Padded(PromptOem)},  // 13 blanks added
      {"\u0410"
       "1",
       Padded({0x80, 0x31})},
      {std::string(32, 'x'), Bytes(32, 'x')},
      {std::string(40, 'y'), Bytes(32, 'y')},
      {"\u2713", Padded({'?'})},  // neither code page has it
  };
  for (const Case& c : cases) {
    const auto bytes = dialogs::UserTextBytes(c.Text);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), c.Expected) << c.Text;
  }
}

// The program on COM2 with one instrument at address 3; the dialog opens after the stop
// rule, with the port closed.
class UserTextDialog : public testing_support::ProgramFixture {
 protected:
  UserTextDialog() {
    line.AttachTo(com2);
    // The same address the tests give their instruments; at another one the message would go
    // unanswered.
    form.SpinEditAdr.SetValue(3);
  }
  void Show(std::function<void(TFormUserText&)> act) {
    // The condition is set before ShowModal blocks, and it holds only while the modal form is this
    // dialog.
    backend.When([this] { return dynamic_cast<TFormUserText*>(app.ModalForm()) != nullptr; },
                 [this, act] { act(*dynamic_cast<TFormUserText*>(app.ModalForm())); });
    app.ShowModal(std::make_unique<TFormUserText>(form));
  }

  sim::Line line{clock};
};

TEST_F(UserTextDialog, IsDesignedAsGiven) {
  TFormUserText d(form);
  EXPECT_EQ(d.Caption(), "Пользовательские данные");
  EXPECT_EQ(d.Width(), 273);
  EXPECT_EQ(d.Height(), 128);
  EXPECT_EQ(d.Border, ui::BorderStyle::Dialog);
  EXPECT_FALSE(d.SystemMenu);
  EXPECT_EQ(d.Position, ui::FormPosition::MainFormCenter);
  // The text box comes last in the tab order, so it gets the focus at opening by being named the
  // active control.
  EXPECT_EQ(d.ActiveControl, &d.EditNewUserText);
  EXPECT_EQ(d.EditNewUserText.MaxLength, 32);
  EXPECT_LT(d.EditNewUserText.Top() + d.EditNewUserText.Height(), d.ButtonOK.Top());
  EXPECT_LT(d.ButtonOK.Left(), d.ButtonCansel.Left());
  EXPECT_EQ(d.ButtonOK.Caption(), "OK");
  EXPECT_TRUE(d.ButtonOK.Default);
  EXPECT_EQ(d.ButtonOK.ButtonModalResult, ui::ModalResult::Ok);
  EXPECT_EQ(d.ButtonCansel.Caption(), "Отмена");
  EXPECT_EQ(d.ButtonCansel.ButtonModalResult, ui::ModalResult::Cancel);
  EXPECT_EQ(d.ButtonOK.TabOrder(), 0);
  EXPECT_EQ(d.ButtonCansel.TabOrder(), 1);
  EXPECT_EQ(d.EditNewUserText.TabOrder(), 2);
}

TEST_F(UserTextDialog, OffersTheMainWindowsTextOrThePrompt) {
  struct Case {
    std::string Shown;
    std::string Offered;
  };
  // Only an empty text or the full 32 blanks bring the prompt. A single blank is offered as it
  // stands, so the rule is not "blank after trimming".
  const Case cases[] = {
      {"", "Введите новый текст"},
      {Blanks32, "Введите новый текст"},
      {" ", " "},
      {"Щит 3, фидер 12", "Щит 3, фидер 12"},
  };
  for (const Case& c : cases) {
    // Set before construction, when the dialog takes the text over.
    form.EditUserText.SetText(c.Shown);
    TFormUserText d(form);
    EXPECT_EQ(d.EditNewUserText.Text(), c.Offered) << "[" << c.Shown << "]";
  }
}

TEST_F(UserTextDialog, TypingStopsAtThirtyTwoCharacters) {
  TFormUserText d(form);
  // Removes the offered prompt, which would otherwise use up 19 of the 32 places.
  d.EditNewUserText.SetText("");
  // The limit counts characters, not bytes: this letter takes two bytes in UTF-8, so the full box
  // holds 64 bytes.
  for (int i = 0; i < 40; ++i) d.EditNewUserText.TypeKey(u'\u0416');
  EXPECT_EQ(ui::Utf8ToUtf16(d.EditNewUserText.Text()), std::u16string(32, u'\u0416'));
}

TEST_F(UserTextDialog, OkAtOnceWritesThePromptInOneMessageOfEitherProtocol) {
  struct Case {
    sim::Protocol Protocol;
    Bytes Header;
    size_t Length;
  };
  // The FT1.2 length byte 0x28 is 40: control, address, six header bytes and 32 of text. With 12
  // bytes in front and two behind, the frame has 46. Modbus has 10 in front and two of CRC, 44 in
  // all. Both name object 0xC9, low byte first.
  const Case cases[] = {
      {sim::Protocol::Ft12, {0x68, 0x28, 0x28, 0x68, 0x43, 0x03, 0xA0, 0x01, 0x2A, 0x03, 0xC9, 0x00}, 46},
      {sim::Protocol::Modbus, {0x03, 0x15, 0x20, 0x00, 0x00, 0x00, 0x00, 0xC9, 0x00, 0x20}, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Length);
    com2.ClearWrites();
    sim::Line instruments(clock);
    // The instrument has to speak the protocol of the case, or it would not take the text checked
    // below.
    sim::Instrument& mv91 = instruments.Add({.Type = 'A', .Address = 3, .LinkProtocol = c.Protocol});
    instruments.AttachTo(com2);
    form.ComboBoxProtocol.SetItemIndex(c.Protocol == sim::Protocol::Ft12 ? 0 : 1);
    Show([this](TFormUserText& d) { backend.Click(d.ButtonOK); });
    const auto frames = Frames(com2);
    ASSERT_EQ(frames.size(), 1u);
    const Bytes& f = frames[0];
    // The length is settled first because the slices below rely on it.
    ASSERT_EQ(f.size(), c.Length);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + c.Header.size()), c.Header);
    EXPECT_EQ(Bytes(f.begin() + c.Header.size(), f.begin() + c.Header.size() + 32), Padded(PromptOem));
    if (c.Protocol == sim::Protocol::Modbus) {
      EXPECT_TRUE(modbus::ModbusCheckCrc(f.data(), int(f.size())));
    } else {
      EXPECT_EQ(f.back(), 0x16);
    }
    EXPECT_EQ(Bytes(mv91.UserText.begin(), mv91.UserText.end()), Padded(PromptOem));
    EXPECT_FALSE(state.PortOpen);
    EXPECT_FALSE(app.ModalForm());
  }
}

TEST_F(UserTextDialog, TheReplyIsAwaitedTwoHundredMillisecondsAfterTheMessage) {
  struct Case {
    int Protocol;
    int64_t PacedMs;  // 46 or 44 bytes at 19200 baud
  };
  // The waits come to 38 + 200 + 9 = 247 ms for FT1.2 and 37 + 200 + 9 = 246 ms for Modbus.
  for (const Case c : {Case{0, 38}, Case{1, 37}}) {
    com2.ClearWrites();
    form.ComboBoxProtocol.SetItemIndex(c.Protocol);
    Show([this](TFormUserText& d) { backend.Click(d.ButtonOK); });
    ASSERT_EQ(com2.Writes().size(), 1u);
    // Nobody answers: the wait ends at the first tick of the 9 ms timer.
    EXPECT_EQ(clock.NowUs() - com2.Writes()[0].AtUs, (c.PacedMs + 200 + 9) * 1000) << c.Protocol;
  }
}

TEST_F(UserTextDialog, EmptyBoxWritesThirtyTwoBlanks) {
  sim::Instrument& mv91 = line.Add({.Type = 'A', .Address = 3});
  Show([this](TFormUserText& d) {
    // One backspace for each of the 19 characters of the prompt, which leaves the box empty.
    backend.Type(d.EditNewUserText, std::u16string(19, u'\b'));
    backend.Click(d.ButtonOK);
  });
  // An emptied box is written as blanks and not skipped, and the prompt is not put back in its
  // place.
  EXPECT_EQ(Bytes(mv91.UserText.begin(), mv91.UserText.end()), Bytes(32, ' '));
}

TEST_F(UserTextDialog, ASecondOkWhileTheReplyIsAwaitedSendsNothingMore) {
  for (const int protocol : {0, 1}) {
    SCOPED_TRACE(protocol);
    com2.ClearWrites();
    form.ComboBoxProtocol.SetItemIndex(protocol);
    sim::Line line(clock);
    line.Add({.Type = 'A', .Address = 3, .LinkProtocol = protocol == 0 ? sim::Protocol::Ft12 : sim::Protocol::Modbus});
    line.AttachTo(com2);
    Show([this](TFormUserText& d) {
      // Set up before the first click, so it is ready when the write appears. The second OK then
      // comes while the reply is still being awaited.
      backend.When([this] { return com2.Writes().size() == 1; }, [this, &d] { backend.Click(d.ButtonOK); });
      backend.Click(d.ButtonOK);
    });
    EXPECT_EQ(com2.Writes().size(), 1u);
    EXPECT_FALSE(state.PortOpen);
    EXPECT_FALSE(app.ModalForm());
  }
}

TEST_F(UserTextDialog, CancelSendsNothing) {
  Show([this](TFormUserText& d) { backend.Click(d.ButtonCansel); });
  EXPECT_TRUE(com2.Writes().empty());
  EXPECT_FALSE(state.PortOpen);
  // The dialog is destroyed after Cancel as well, once.
  EXPECT_EQ(backend.DestroyedForms(), 1);
}

TEST_F(UserTextDialog, APortThatCannotBeOpenedSendsNothingAndTheDialogCloses) {
  com2.FailOpen = true;
  Show([this](TFormUserText& d) { backend.Click(d.ButtonOK); });
  EXPECT_TRUE(com2.Writes().empty());
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  EXPECT_EQ(backend.MessageBoxes()[0].Text.rfind("Ошибка подключения к СОМ-порту.\r\n", 0), 0u);
  EXPECT_FALSE(app.ModalForm());
}

}  // namespace
