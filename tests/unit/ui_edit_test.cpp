// Edit boxes and spin edits as the user edits them: the caret, the selection, the clipboard,
// the key filter and the limits, driven through the headless backend as keys and characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/doubles/VirtualClock.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Text.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

// Checks how edit boxes and spin edits turn key presses, typed characters, focus moves and
// clipboard use into text, caret and selection. A test spells out the user's actions as a list of
// acts, which are handed to the headless backend and handled in one run of the message loop, after
// which the test reads the control's state. The tests share a fixture with one form and one edit
// box; the spin edit tests derive from it, adding a limited spin edit and a log of its change
// events.
constexpr uint16_t Home = 0x24, End = 0x23, Left = 0x25, Right = 0x27;

// One thing the user does: a key (with its modifiers) or characters typed.
struct Act {
  // Zero marks an act that types: Do looks at Key alone to choose between a key press and the
  // characters, so an act with both set would lose its characters.
  uint16_t Key = 0;
  int Shift = ui::ShiftNone;
  std::u16string Chars;
};
Act Press(uint16_t key, int shift = ui::ShiftNone) { return {key, shift, {}}; }
Act Chars(std::u16string chars) { return {0, ui::ShiftNone, std::move(chars)}; }

class UiEdit : public testing::Test {
 protected:
  // The acts only run in ProcessMessages, in the order given, so nothing between two of them can
  // be checked within one call. Anything the test posted beforehand, such as a focus change, is
  // handled in the same run.
  void Do(ui::TextField& field, const std::vector<Act>& acts) {
    for (const Act& act : acts) {
      if (act.Key)
        backend.Key(form, act.Key, act.Shift, &field);
      else
        backend.Type(field, act.Chars);
    }
    app.ProcessMessages();
  }

  platform::VirtualClock clock;
  ui::HeadlessBackend backend{clock};
  ui::Application app{clock, backend};
  ui::Form form{app, "FormSettings", 424, 310};
  ui::Edit edit{&form, "EditKt", 256, 100, 121, 21};
};

TEST_F(UiEdit, EditsAtTheCaretAndReplacesTheSelection) {
  struct Case {
    const char* name;
    // 0 means no limit: the first case grows the text from four characters to five.
    int maxLength;
    std::vector<Act> acts;
    std::string text;
    int selStart, selLength;
  };
  // Each case starts from "12,5" with the caret at 0. In the Shift+Left case End puts the caret at
  // 4, two steps back select ",5", and "0" replaces that, giving "120" with the caret at 3.
  const Case cases[] = {
      {"typing goes in at the caret", 0, {Press(Home), Press(Right), Chars(u"0")}, "102,5", 2, 0},
      {"Ctrl+A, then a character replaces all", 0, {Press('A', ui::ShiftCtrl), Chars(u"7")}, "7", 1, 0},
      {"Ctrl+A, then Delete empties the box", 0, {Press('A', ui::ShiftCtrl), Press(ui::VK_DELETE)}, "", 0, 0},
      {"Backspace deletes before the caret", 0, {Press(Home), Press(Right), Press(Right), Chars(u"\b")}, "1,5", 1, 0},
      {"Delete deletes after the caret", 0, {Press(Home), Press(ui::VK_DELETE)}, "2,5", 0, 0},
      {"Shift+Left selects, typing replaces",
       0,
       {Press(End), Press(Left, ui::ShiftShift), Press(Left, ui::ShiftShift), Chars(u"0")},
       "120",
       3,
       0},
      {"Shift+Home selects back to the start", 0, {Press(End), Press(Left), Press(Home, ui::ShiftShift)}, "12,5", 0, 3},
      {"Left ends a selection at its start", 0, {Press('A', ui::ShiftCtrl), Press(Left), Chars(u"9")}, "912,5", 1, 0},
      {"Backspace deletes the selection only", 0, {Press(End, ui::ShiftShift), Chars(u"\b")}, "", 0, 0},
      {"a full box refuses another character", 4, {Press(End), Chars(u"6")}, "12,5", 4, 0},
      {"a full box takes a character over a selection", 4, {Press('A', ui::ShiftCtrl), Chars(u"6")}, "6", 1, 0},
      {"arrows stop at the ends", 0, {Press(Home), Press(Left), Chars(u"-")}, "-12,5", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.MaxLength = c.maxLength;
    // Some cases end with the text still "12,5" but the caret or selection moved. Emptying the box
    // first makes the next call a real change of text, whatever the case before left.
    edit.SetText("");
    edit.SetText("12,5");
    Do(edit, c.acts);
    EXPECT_EQ(edit.Text(), c.text);
    EXPECT_EQ(edit.SelStart(), c.selStart);
    EXPECT_EQ(edit.SelLength(), c.selLength);
  }
}

TEST_F(UiEdit, TextFromCodeShowsFromTheStartWithNothingSelected) {
  // Typing moves the caret to 2 first, so the 0 expected below shows that SetText moved it back.
  Do(edit, {Chars(u"99")});
  edit.SetText("Ia = 12345,678 A");
  EXPECT_EQ(edit.Caret(), 0);
  EXPECT_EQ(edit.SelLength(), 0);
}

TEST_F(UiEdit, CutCopyAndPasteGoThroughTheClipboard) {
  edit.SetText("12,5");
  Do(edit, {Press(End), Press(Left, ui::ShiftShift), Press('C', ui::ShiftCtrl)});
  EXPECT_EQ(backend.ClipboardText(), "5");
  Do(edit, {Press(Home), Press('V', ui::ShiftCtrl)});
  EXPECT_EQ(edit.Text(), "512,5");
  // The paste left the caret at 1, behind the new "5", so Shift+End selects the old "12,5" and the
  // cut leaves just the pasted character.
  Do(edit, {Press(End, ui::ShiftShift), Press(ui::VK_DELETE, ui::ShiftShift)});  // Shift+Del cuts
  EXPECT_EQ(backend.ClipboardText(), "12,5");
  EXPECT_EQ(edit.Text(), "5");
  Do(edit, {Press(Home, ui::ShiftShift), Press(ui::VK_INSERT, ui::ShiftCtrl)});  // Ctrl+Ins copies
  EXPECT_EQ(backend.ClipboardText(), "5");
  // A cut with an empty selection must leave both the text and the clipboard alone.
  Do(edit, {Press(End), Press(ui::VK_INSERT, ui::ShiftShift), Press('X', ui::ShiftCtrl)});  // nothing selected
  EXPECT_EQ(edit.Text(), "55");
  EXPECT_EQ(backend.ClipboardText(), "5");
}

TEST_F(UiEdit, PasteStopsAtALineBreakAndAtTheLimit) {
  edit.MaxLength = 6;
  edit.SetText("12,5");
  backend.SetClipboardText("7\r\n8");
  Do(edit, {Press(End), Press('V', ui::ShiftCtrl)});
  EXPECT_EQ(edit.Text(), "12,57");
  backend.SetClipboardText("890");
  // The caret is still behind the pasted "7", and five of six places are taken, so only the "8" of
  // "890" fits.
  Do(edit, {Press('V', ui::ShiftCtrl)});
  EXPECT_EQ(edit.Text(), "12,578");
}

TEST_F(UiEdit, AReadOnlyBoxMovesAndCopiesButNeverChanges) {
  edit.SetText("Ia = 5,000 A");
  edit.SetReadOnly(true);
  backend.SetClipboardText("x");
  // The refused edits must also keep the selection: the "A" selected by Shift+Left is still there
  // for Ctrl+X, which copies it over the "x" but removes nothing.
  Do(edit, {Press(End), Press(Left, ui::ShiftShift), Chars(u"7\b"), Press(ui::VK_DELETE), Press('X', ui::ShiftCtrl),
            Press('V', ui::ShiftCtrl)});
  EXPECT_EQ(edit.Text(), "Ia = 5,000 A");
  EXPECT_EQ(edit.SelText(), "A");
  EXPECT_EQ(backend.ClipboardText(), "A");
}

// The filter sees what Windows would give it as characters: printable ones and Backspace;
// editing keys, clipboard keys and pasted text never reach it.
TEST_F(UiEdit, TheKeyFilterSeesTypedCharactersOnly) {
  std::u16string seen;
  edit.OnKeyPress = [&](ui::Control&, char16_t& key) {
    seen += key;
    // Setting the key to 0 discards the character, after it has been recorded in seen.
    if (key == u'.') key = 0;
  };
  edit.SetText("12,5");
  backend.SetClipboardText("3");
  // Delete leaves "2,5", which is then copied over the "3" and pasted onto itself. "4" makes it
  // "2,54", the point is dropped, and Backspace brings back "2,5".
  Do(edit, {Press(ui::VK_DELETE), Press(Right), Press(Home), Press('A', ui::ShiftCtrl), Press('C', ui::ShiftCtrl),
            Press('V', ui::ShiftCtrl), Chars(u"4.\b")});
  EXPECT_EQ(seen, u"4.\b");
  EXPECT_EQ(edit.Text(), "2,5");
}

TEST_F(UiEdit, ADoubleClickSelectsTheWord) {
  edit.SetText("Ia = 220,5 A");
  // Position 6 lies inside "220", and the comma ends the word. Position 3 below is the equals
  // sign, where the run of blanks and signs between words is taken instead.
  edit.SelectWordAt(6);
  EXPECT_EQ(edit.SelText(), "220");
  Do(edit, {Chars(u"230")});
  EXPECT_EQ(edit.Text(), "Ia = 230,5 A");
  edit.SelectWordAt(3);
  EXPECT_EQ(edit.SelText(), " = ");
}

// The focus arriving by the keyboard selects the whole text; by the mouse it does not.
TEST_F(UiEdit, TheKeyboardFocusSelectsAll) {
  ui::Button ok{&form, "ButtonOK", 112, 274, 75, 25};
  edit.SetText("Щит 1");
  backend.Focus(edit);
  app.ProcessMessages();
  // Lengths count characters, not bytes: the three Cyrillic letters take two bytes each in UTF-8.
  EXPECT_EQ(edit.SelLength(), 5);
  // The focus has to leave the box first, or the second Focus call would not be an arrival.
  backend.Focus(ok);
  app.ProcessMessages();
  edit.SetSel(2, 2);  // where the click puts the caret
  backend.Focus(edit, true);
  app.ProcessMessages();
  EXPECT_EQ(edit.SelLength(), 0);
}

class UiSpinEdit : public UiEdit {
 protected:
  UiSpinEdit() {
    // Three characters still allow 999, so typed text can exceed the maximum and the range rule is
    // tested apart from the length limit.
    spin.MaxValue = 255;
    spin.MaxLength = 3;
    spin.OnChange = [this] { seen.push_back(spin.Text()); };
  }
  ui::SpinEdit spin{&form, "SpinEditNewAddr", 256, 20, 121, 22};
  std::vector<std::string> seen;
};

// The text stays as typed until the box loses the focus or an arrow steps it; the value
// read meanwhile is already within the range.
TEST_F(UiSpinEdit, KeepsWhatIsTypedUntilTheFocusLeaves) {
  struct Case {
    std::u16string typed;
    std::string shown;
    int value;
    std::string afterLeaving;
  };
  // Letters are refused as they are typed, and so is a fourth character; a sign is accepted, and a
  // lone "-" reads as 0.
  const Case cases[] = {
      {u"999", "999", 255, "255"},  {u"-7", "-7", 0, "0"},     {u"1a2b", "12", 12, "12"},
      {u"1234", "123", 123, "123"}, {u"+42", "+42", 42, "42"}, {u"-", "-", 0, "0"},
  };
  ui::Button ok{&form, "ButtonOK", 112, 274, 75, 25};
  for (const Case& c : cases) {
    SCOPED_TRACE(ui::Utf16ToUtf8(c.typed));
    spin.SetValue(1);
    // Keyboard focus selects the "1" set above, so the typed characters replace it rather than
    // join it.
    backend.Focus(spin);
    Do(spin, {Chars(c.typed)});
    EXPECT_EQ(spin.Text(), c.shown);
    EXPECT_EQ(spin.Value(), c.value);
    backend.Focus(ok);
    app.ProcessMessages();
    EXPECT_EQ(spin.Text(), c.afterLeaving);
  }
}

TEST_F(UiSpinEdit, ArrowsStepFromTheTypedValueWithinTheRange) {
  backend.Focus(spin);
  Do(spin, {Chars(u"300")});
  // The step starts from the value as read, not from the text: 300 reads as 255, and one more
  // stays at 255. Likewise -7 reads as 0 and stepping down stays there.
  backend.Step(spin, 1);
  app.ProcessMessages();
  EXPECT_EQ(spin.Text(), "255");
  // The box already has the focus and "255" fills its three places, so the text is selected for
  // the new characters to replace it.
  Do(spin, {Press('A', ui::ShiftCtrl), Chars(u"-7")});
  backend.Step(spin, -1);
  app.ProcessMessages();
  EXPECT_EQ(spin.Text(), "0");
  // Each typed character and each step that alters the text reports one change; replacing "255"
  // with "-" counts as one, with no empty text in between.
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "30", "300", "255", "-", "-7", "0"}));
}

}  // namespace
