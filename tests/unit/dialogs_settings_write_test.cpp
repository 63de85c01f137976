/*
 * Runs the settings dialog modally on a headless backend and checks what reaches COM2: which
 * messages, in which order, to which address, at which line settings and when. A test queues the
 * operator's input and an OK or Cancel, ShowModal returns once the dialog has closed, and the
 * frames recorded by the port are then decoded and compared. Some tests attach a simulated
 * instrument to confirm that it took the values. Main window selectors, recorded writes and
 * message boxes outlive a dialog, so looping tests reset or count them for each case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/UnitSettings.h"
#include "sim/Line.h"
#include "support/ProgramFixture.h"

namespace {

using dialogs::TFormSettings;
using Bytes = std::vector<uint8_t>;

// Even parity with one stop bit here and no parity with two stop bits for Modbus, so a wrong
// protocol shows in the settings recorded with a write even at an equal baud rate.
constexpr platform::LineSettings Ft12At(int baud) { return {baud, 8, platform::Parity::Even, 1}; }
constexpr platform::LineSettings ModbusAt(int baud) { return {baud, 8, platform::Parity::None, 2}; }

// What a settings message names, read back from its frame.
struct Message {
  uint8_t Address;
  int Target;  // FT1.2 object; Modbus object (0x15) or register (0x10)
  Bytes Value;
  // Lets whole message lists be compared at once, order and count included.
  bool operator==(const Message&) const = default;
};

// The address is the link address after the second 0x68. The object comes low byte first, and the
// value runs up to the checksum and end byte. 68 09 09 68 43 01 A0 01 2A 01 97 00 09 B0 16 reads
// as address 1, object 151, value {9}. The length is not checked, so pass only a complete settings
// frame.
Message Ft12Message(const Bytes& f) { return {f[5], f[10] | f[11] << 8, Bytes(f.begin() + 12, f.end() - 2)}; }
Message ModbusMessage(const Bytes& f) {
  // The two functions differ in byte order: the 0x15 object is low byte first, the 0x10 register
  // high byte first. 01 15 01 00 00 00 00 02 00 01 0B plus CRC gives object 2 and value {11}; 01
  // 10 00 64 ... gives register 100. Both drop the two CRC bytes.
  if (f[1] == 0x15) return {f[0], f[7] | f[8] << 8, Bytes(f.begin() + 10, f.end() - 2)};
  return {f[0], f[2] << 8 | f[3], Bytes(f.begin() + 7, f.end() - 2)};
}
// Copies the float in the byte order of the host. The frames carry the low byte first, 123.4567 as
// D5 E9 F6 42, so the comparison holds on a little-endian machine.
Bytes SingleBytes(float value) {
  Bytes b(4);
  std::memcpy(b.data(), &value, 4);
  return b;
}

// The program on COM2 (19200 baud, FT1.2, address 0 unless a test sets others); the
// dialog opens after the stop rule, with the port closed.
class SettingsWrite : public testing_support::ProgramFixture {
 protected:
  // 'K' has both ratios and both pairs of setpoints, so a test can type into every box unless it
  // picks another type.
  SettingsWrite() { state.DeviceType = 'K'; }

  // Opens the dialog, lets edit queue the operator's input and then presses OK.
  void Write(std::function<void(TFormSettings&)> edit) {
    Show([this, edit](TFormSettings& d) {
      edit(d);
      // Queued after everything edit has queued, so OK is pressed on the finished input.
      backend.Click(d.ButtonOK);
    });
  }
  void Show(std::function<void(TFormSettings&)> act) {
    // Registered before ShowModal, which does not return until the dialog is closed. The cast
    // keeps act waiting until the modal form is this dialog and not another form or none.
    backend.When([this] { return dynamic_cast<TFormSettings*>(app.ModalForm()) != nullptr; },
                 [this, act] { act(*dynamic_cast<TFormSettings*>(app.ModalForm())); });
    // The dialog is handed over and is gone when this returns, so a reference given to act must
    // not be kept for later checks.
    result = app.ShowModal(std::make_unique<TFormSettings>(form));
  }
  std::vector<Message> Messages() {
    std::vector<Message> messages;
    // Decodes by the protocol the main window shows now, not the one in force when the frame was
    // sent. A test that ends in the other protocol has to decode for itself.
    for (const auto& f : Frames(com2))
      messages.push_back(form.ComboBoxProtocol.ItemIndex() == 0 ? Ft12Message(f) : ModbusMessage(f));
    return messages;
  }
  void UseModbus() { form.ComboBoxProtocol.SetItemIndex(1); }

  ui::ModalResult result = ui::ModalResult::None;
};

TEST_F(SettingsWrite, OkWithoutChangesOpensAndClosesThePortAndSendsNothing) {
  bool opened = false;
  // The port is closed again by the time ShowModal returns, so its opening can only be noticed
  // while the dialog runs.
  backend.When([this] { return state.PortOpen; }, [&] { opened = true; });
  Write([](TFormSettings&) {});
  EXPECT_TRUE(opened);
  EXPECT_FALSE(state.PortOpen);
  EXPECT_TRUE(com2.Writes().empty());
  EXPECT_EQ(backend.DestroyedForms(), 1);
}

TEST_F(SettingsWrite, CancelSendsNothingAndLeavesThePortClosed) {
  Show([this](TFormSettings& d) {
    // A changed field is needed here: without it nothing would be sent after OK either, and the
    // test would not tell Cancel apart.
    backend.Type(d.EditKt, u"5");
    backend.Click(d.ButtonCansel);
  });
  EXPECT_EQ(result, ui::ModalResult::Cancel);
  EXPECT_TRUE(com2.Writes().empty());
  EXPECT_FALSE(state.PortOpen);
}

// Every field changed, typed in the reverse of the order the messages take.
void ChangeEverything(ui::HeadlessBackend& backend, TFormSettings& d) {
  backend.Type(d.EditMax2, u"4");
  backend.Type(d.EditMin2, u"3");
  backend.Type(d.EditMax1, u"2");
  backend.Type(d.EditMin1, u"1");
  backend.Type(d.EditKn, u"6");
  backend.Type(d.EditKt, u"5");
  // Index 4 is 19200, the rate already in use, so the later messages of the sequence stay at one
  // speed.
  backend.Select(d.ComboBoxBaudRate, 4);  // the same rate again still counts
  backend.SetValue(d.SpinEditNewAddr, 5);
  const int protocol = d.ComboBoxSetProtocol.ItemIndex();
  backend.Select(d.ComboBoxSetProtocol, 1 - protocol);  // a new value and back counts
  backend.Select(d.ComboBoxSetProtocol, protocol);
}

// Only the address message goes to the old address 0. The rest go to 5, which holds because the
// main window's address moves on within the sequence.
TEST_F(SettingsWrite, MessagesGoInTheirFixedOrderAndEachToTheAddressOfItsMoment) {
  struct Case {
    bool Modbus;
    std::vector<int> Targets;
  };
  // Protocol, address, baud rate, Kt, Kn, then the minimum and maximum of P and of Q; the expected
  // list below picks from these by index. In the Modbus row the first three are objects and the
  // rest registers.
  const Case cases[] = {
      {false, {153, 151, 152, 71, 72, 57, 58, 59, 60}},
      {true, {3, 1, 2, 100, 102, 122, 124, 126, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Modbus ? "Modbus" : "FT1.2");
    com2.ClearWrites();
    // The case before left the address at 5, and the first message must start from 0 again.
    form.SpinEditAdr.SetValue(0);
    form.ComboBoxProtocol.SetItemIndex(c.Modbus ? 1 : 0);
    // The baud message carries a code, not the index: item 4 is sent as 8 here, and item 7 as 11
    // in MessagesCarryTheirExactBytes, in both cases the index plus 4.
    Write([this](TFormSettings& d) { ChangeEverything(backend, d); });
    // The protocol goes last, so every other message reaches the instrument in the
    // protocol it speaks when that message is sent.
    const std::vector<Message> expected = {
        {0, c.Targets[1], {5}},
        {5, c.Targets[2], {8}},
        {5, c.Targets[3], SingleBytes(5)},
        {5, c.Targets[4], SingleBytes(6)},
        {5, c.Targets[5], SingleBytes(1)},  // Pmin from EditMin1
        {5, c.Targets[6], SingleBytes(2)},  // Pmax from EditMax1
        {5, c.Targets[7], SingleBytes(3)},  // Qmin from EditMin2
        {5, c.Targets[8], SingleBytes(4)},  // Qmax from EditMax2
        {5, c.Targets[0], {uint8_t(c.Modbus ? 1 : 0)}},
    };
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(form.SpinEditAdr.Value(), 5);
    EXPECT_FALSE(state.PortOpen);
  }
}

TEST_F(SettingsWrite, MessagesCarryTheirExactBytes) {
  struct Case {
    bool Modbus;
    std::function<void(ui::HeadlessBackend&, TFormSettings&)> Edit;
    Bytes Frame;
  };
  // The first two frames differ by the object, 0x47 against 0x48, and by the sign bit, 0x42
  // against 0xC2. The sum therefore grows by 0x81, from 0x4D to 0xCE. The two inputs also show
  // that the comma and the exponent form give the same magnitude.
  const Case cases[] = {
      {false,
       [](auto& b, auto& d) { b.Type(d.EditKt, u"+123,4567"); },
       {0x68, 0x0C, 0x0C, 0x68, 0x43, 0x01, 0xA0, 0x01, 0x2A, 0x01, 0x47, 0x00, 0xD5, 0xE9, 0xF6, 0x42, 0x4D, 0x16}},
      {false,
       [](auto& b, auto& d) { b.Type(d.EditKn, u"-1,234567e2"); },
       {0x68, 0x0C, 0x0C, 0x68, 0x43, 0x01, 0xA0, 0x01, 0x2A, 0x01, 0x48, 0x00, 0xD5, 0xE9, 0xF6, 0xC2, 0xCE, 0x16}},
      {false,
       [](auto& b, auto& d) { b.SetValue(d.SpinEditNewAddr, 9); },
       {0x68, 0x09, 0x09, 0x68, 0x43, 0x01, 0xA0, 0x01, 0x2A, 0x01, 0x97, 0x00, 0x09, 0xB0, 0x16}},
      {true,
       [](auto& b, auto& d) { b.Type(d.EditKt, u"+123,4567"); },
       {0x01, 0x10, 0x00, 0x64, 0x00, 0x02, 0x04, 0xD5, 0xE9, 0xF6, 0x42, 0xDA, 0x1D}},
      {true,
       [](auto& b, auto& d) { b.Select(d.ComboBoxBaudRate, 7); },  // 115200: baud code 11
       {0x01, 0x15, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x0B, 0x5F, 0xE2}},
  };
  for (const Case& c : cases) {
    com2.ClearWrites();
    // The selectors are put back for each case because a write moves them: the address case leaves
    // 9 behind, and its successor expects 1.
    form.ComboBoxBaudRate.SetItemIndex(4);
    form.ComboBoxProtocol.SetItemIndex(c.Modbus ? 1 : 0);
    form.SpinEditAdr.SetValue(1);
    Write([this, &c](TFormSettings& d) { c.Edit(backend, d); });
    // Stops here on a wrong count, since the next line indexes the first frame.
    ASSERT_EQ(Frames(com2).size(), 1u);
    EXPECT_EQ(Frames(com2)[0], c.Frame);
  }
}

TEST_F(SettingsWrite, AddressAndBaudRateTogetherReachTheInstrumentAndTheMainWindowFollows) {
  struct Case {
    sim::Protocol Protocol;
    // Points to Ft12At or ModbusAt, so the expected line settings can be formed for the old and
    // the new rate alike.
    platform::LineSettings (*Line)(int baud);
  };
  for (const Case& c : {Case{sim::Protocol::Ft12, Ft12At}, Case{sim::Protocol::Modbus, ModbusAt}}) {
    SCOPED_TRACE(c.Protocol == sim::Protocol::Ft12 ? "FT1.2" : "Modbus");
    com2.ClearWrites();
    sim::Line line(clock);
    // The instrument starts with the address, protocol and rate the main window is set to below;
    // otherwise it would not understand the first message.
    sim::Instrument& mv94 = line.Add({.Type = 'K', .Address = 1, .LinkProtocol = c.Protocol, .Baud = 19200});
    line.AttachTo(com2);
    form.ComboBoxProtocol.SetItemIndex(c.Protocol == sim::Protocol::Ft12 ? 0 : 1);
    form.ComboBoxBaudRate.SetItemIndex(4);
    form.SpinEditAdr.SetValue(1);
    Write([this](TFormSettings& d) {
      backend.SetValue(d.SpinEditNewAddr, 9);
      backend.Select(d.ComboBoxBaudRate, 3);
      // Kt is the probe: it is sent last, so the instrument can only take it if both sides have
      // moved to address 9 and 9600 baud.
      backend.Type(d.EditKt, u"12,5");
    });
    const auto& writes = com2.Writes();
    ASSERT_EQ(writes.size(), 3u);
    // The address at the old rate to the old address, the baud rate at the old rate to the
    // new address, then the port reopened at the new rate.
    EXPECT_EQ(Messages()[0].Address, 1);
    // Each recorded write keeps the line settings it was sent with, which shows at which message
    // the rate changed.
    EXPECT_EQ(writes[0].Settings, c.Line(19200));
    EXPECT_EQ(Messages()[1].Address, 9);
    EXPECT_EQ(writes[1].Settings, c.Line(19200));
    EXPECT_EQ(Messages()[2].Address, 9);
    EXPECT_EQ(writes[2].Settings, c.Line(9600));
    EXPECT_EQ(form.SpinEditAdr.Value(), 9);
    EXPECT_EQ(form.ComboBoxBaudRate.Text(), "9600");
    EXPECT_EQ(mv94.Address(), 9);
    EXPECT_EQ(mv94.Baud(), 9600);
    // 12.5 has an exact binary form, so the floats can be compared for equality.
    EXPECT_EQ(mv94.Kt, 12.5f);
    EXPECT_FALSE(state.PortOpen);
    EXPECT_TRUE(form.SpeedButtonStop.Down());
  }
}

TEST_F(SettingsWrite, AProtocolChangedWithOtherFieldsGoesLastAndTheMainWindowFollowsIt) {
  struct Case {
    sim::Protocol From;
    char Type;
    std::function<void(ui::HeadlessBackend&, TFormSettings&)> Edit;
    std::vector<int> Targets;  // the FT1.2 objects, or the Modbus registers and objects
  };
  // For type 'B' EditMin1 is Umin, register 118, and Kn is register 102. The closing 3 is the
  // protocol object, so one list mixes registers and an object.
  const Case cases[] = {
      {sim::Protocol::Ft12, 'K', [](auto& b, auto& d) { b.Type(d.EditKt, u"2"); }, {71, 153}},
      // The instrument of the report: Modbus to FT1.2 with Kn and Umin.
      {sim::Protocol::Modbus,
       'B',
       [](auto& b, auto& d) {
         b.Type(d.EditKn, u"3,5");
         b.Type(d.EditMin1, u"1e1");
       },
       {102, 118, 3}},
  };
  for (const Case& c : cases) {
    const bool fromModbus = c.From == sim::Protocol::Modbus;
    SCOPED_TRACE(fromModbus ? "from Modbus" : "from FT1.2");
    com2.ClearWrites();
    sim::Line line(clock);
    sim::Instrument& in = line.Add({.Type = c.Type, .Address = 1, .LinkProtocol = c.From});
    line.AttachTo(com2);
    state.DeviceType = uint8_t(c.Type);
    form.SpinEditAdr.SetValue(1);
    form.ComboBoxProtocol.SetItemIndex(fromModbus ? 1 : 0);
    Write([this, &c, fromModbus](TFormSettings& d) {
      // Chosen before the other fields are typed, so its place at the end cannot come from the
      // order of input.
      backend.Select(d.ComboBoxSetProtocol, fromModbus ? 0 : 1);
      c.Edit(backend, d);
    });
    std::vector<int> targets;
    // Decoded by the protocol the case started with, because the main window already shows the new
    // one and Messages() would misread the frames.
    for (const Bytes& f : Frames(com2)) targets.push_back((fromModbus ? ModbusMessage(f) : Ft12Message(f)).Target);
    EXPECT_EQ(targets, c.Targets);
    // No write may use the new protocol's parity and stop bits, the protocol message itself
    // included.
    for (const auto& w : com2.Writes()) EXPECT_EQ(w.Settings, fromModbus ? ModbusAt(19200) : Ft12At(19200));
    // No reply is read after a Modbus protocol write: the line moves on to now, and the
    // instrument sees the end of that frame in the silence after it.
    com2.ProgramBytesWaiting();
    EXPECT_EQ(in.LinkProtocol(), fromModbus ? sim::Protocol::Ft12 : sim::Protocol::Modbus);
    if (fromModbus) {
      EXPECT_EQ(in.Kn, 3.5f);
      EXPECT_EQ(in.Setpoints[size_t(sim::Setpoint::Umin)], 10.0f);
    } else {
      EXPECT_EQ(in.Kt, 2.0f);
    }
    EXPECT_EQ(form.ComboBoxProtocol.ItemIndex(), fromModbus ? 0 : 1);
    EXPECT_FALSE(state.PortOpen);
  }
}

TEST_F(SettingsWrite, PausesFollowEachKindOfMessage) {
  struct Case {
    bool Modbus;
    bool Baud;  // first message: the baud rate (FT1.2 awaits no reply to it), else Kn
    int64_t GapUs;
  };
  // The gap runs from one write to the next: 15 + 200 + 9 gives 224 ms. An FT1.2 baud rate message
  // has no reply to wait for, so the timer period drops out and 212 ms remain. Modbus waits in
  // both cases, and as both its frames are 13 bytes the gap is 220 ms each time.
  const Case cases[] = {
      {false, false, (15 + 200 + 9) * 1000},  // 18 bytes paced, the pause, one timer period
      {false, true, (12 + 200) * 1000},       // 15 bytes paced, the pause after the reopen
      {true, false, (11 + 200 + 9) * 1000},   // 13 bytes paced, the pause, one timer period
      {true, true, (11 + 200 + 9) * 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Modbus << c.Baud);
    com2.ClearWrites();
    form.ComboBoxProtocol.SetItemIndex(c.Modbus ? 1 : 0);
    Write([this, &c](TFormSettings& d) {
      if (c.Baud)
        backend.Select(d.ComboBoxBaudRate, 4);
      else
        backend.Type(d.EditKn, u"3");
      // The minimum setpoint follows both the baud rate and Kn in the fixed order, so it is the
      // second message whichever came first.
      backend.Type(d.EditMin1, u"1");
    });
    ASSERT_EQ(com2.Writes().size(), 2u);
    EXPECT_EQ(com2.Writes()[1].AtUs - com2.Writes()[0].AtUs, c.GapUs);
  }
}

// Numbers are converted as their turn comes, not all beforehand, so a bad one ends the sequence
// after earlier messages have already gone out.
TEST_F(SettingsWrite, ANumberThatDoesNotConvertEndsTheSequenceAndTheDialogStillCloses) {
  struct Case {
    const char16_t* Kn;
    const char* Error;
  };
  // All three get past the key filter, which judges single characters only. "1e39" is well formed
  // but beyond the range of a single, about 3.4e38.
  const Case cases[] = {
      {u"1-2", "'1-2' is not a valid floating point value."},
      {u"", "'' is not a valid floating point value."},
      {u"1e39", "Floating point overflow."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Error);
    com2.ClearWrites();
    // The boxes pile up over the cases, so each case counts from here.
    const size_t boxes = backend.MessageBoxes().size();
    Write([this, &c](TFormSettings& d) {
      // A valid setpoint, due after Kn, shows that the sequence stops at the error instead of
      // skipping one field.
      backend.Type(d.EditMax1, u"5");
      // The extra 0 and backspace leave the text as it was but mark the field as changed. Without
      // them the empty case would never be typed into and Kn would not be converted.
      backend.Type(d.EditKn, std::u16string(c.Kn) + u"0\b");
      backend.Type(d.EditKt, u"12,5");
    });
    EXPECT_EQ(result, ui::ModalResult::Ok);
    ASSERT_EQ(Frames(com2).size(), 1u);  // Kt stands; Kn and the setpoint are not sent
    EXPECT_EQ(Ft12Message(Frames(com2)[0]).Target, 71);
    ASSERT_EQ(backend.MessageBoxes().size(), boxes + 1);
    const ui::MessageBoxSpec& box = backend.MessageBoxes().back();
    EXPECT_EQ(box.Text, c.Error);
    EXPECT_EQ(box.Caption, app.Title);
    EXPECT_EQ(box.Icon, ui::MessageIcon::Error);
    EXPECT_FALSE(state.PortOpen);  // the port the sequence opened is closed again
    EXPECT_FALSE(app.ModalForm());
  }
}

// The dialog shows all six boxes for 'c', yet with no known quantity behind the setpoints only Kt
// and Kn, objects 71 and 72, are sent.
TEST_F(SettingsWrite, AnUnknownTypeWritesNoSetpoints) {
  state.DeviceType = 'c';
  Write([this](TFormSettings& d) {
    for (ui::Edit* e : {&d.EditMax2, &d.EditMin2, &d.EditMax1, &d.EditMin1, &d.EditKn, &d.EditKt})
      backend.Type(*e, u"7");
  });
  const std::vector<Message> expected = {{0, 71, SingleBytes(7)}, {0, 72, SingleBytes(7)}};
  EXPECT_EQ(Messages(), expected);
}

TEST_F(SettingsWrite, SetpointsGoToTheQuantitiesOfTheType) {
  struct Case {
    uint8_t Type;
    int Min, Max;  // FT1.2 objects of EditMin1 and EditMax1
  };
  // The maximum is the object after the minimum in each pair. 'T' sends the first pair of boxes to
  // 59 and 60, which type 'K' fills from the second pair.
  const Case cases[] = {{'A', 53, 54}, {'a', 53, 54}, {'B', 55, 56}, {'b', 55, 56},
                        {'C', 51, 52}, {'P', 57, 58}, {'T', 59, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(char(c.Type));
    com2.ClearWrites();
    state.DeviceType = c.Type;
    Write([this](TFormSettings& d) {
      backend.Type(d.EditMax1, u"2");
      backend.Type(d.EditMin1, u"1");
    });
    // The minimum comes first although the maximum was typed first.
    const std::vector<Message> expected = {{0, c.Min, SingleBytes(1)}, {0, c.Max, SingleBytes(2)}};
    EXPECT_EQ(Messages(), expected);
  }
}

TEST_F(SettingsWrite, AProtocolTypedThatNamesNoItemIsNotSent) {
  Write([this](TFormSettings& d) {
    // The box has an editable style, so text outside its list can be entered. It matches neither
    // item, and there is no protocol to send.
    backend.TypeInto(d.ComboBoxSetProtocol, "RS485");
    backend.Type(d.EditKt, u"1");
  });
  const std::vector<Message> expected = {{0, 71, SingleBytes(1)}};
  EXPECT_EQ(Messages(), expected);
  EXPECT_EQ(form.ComboBoxProtocol.ItemIndex(), 0);
}

TEST_F(SettingsWrite, ASecondOkWhileTheSequenceRunsStartsNoSecondOne) {
  Write([this](TFormSettings& d) {
    backend.Type(d.EditKt, u"1");
    backend.Type(d.EditKn, u"2");
    // Waits for the first write, so the second click lands while Kn is still to be sent. A
    // restarted sequence would show as repeated messages.
    backend.When([this] { return com2.Writes().size() == 1; }, [this, &d] { backend.Click(d.ButtonOK); });
  });
  const std::vector<Message> expected = {{0, 71, SingleBytes(1)}, {0, 72, SingleBytes(2)}};
  EXPECT_EQ(Messages(), expected);
}

}  // namespace
