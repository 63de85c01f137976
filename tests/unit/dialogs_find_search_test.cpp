/*
 * Runs the address search dialog against simulated instruments on COM2 and checks what it leaves
 * in the address box, the port, the Start and Stop buttons and the device state. The search goes
 * up from address 0 with one request per address, so the number of frames written tells which
 * address is under test, and several tests time their clicks and keys by it. Reactions are queued
 * through backend.When before the modal loop starts, since ShowModal returns only after the dialog
 * has closed. A device found at a new address changes the address box, whose change handler closes
 * the port; much of what is checked follows from that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ProgramDialogs.h"
#include "dialogs/UnitFindApparat.h"
#include "shell/IdentifyDevice.h"
#include "sim/Line.h"
#include "support/LinkFixture.h"
#include "support/ProgramFixture.h"

namespace {

using dialogs::TFormFindApparat;
using testing_support::Bytes;

// The whole program on COM2 with a line of simulated instruments, the port open as the
// Start sequence leaves it when IdentifyDevice opens the search.
class FindApparat : public testing_support::ProgramFixture {
 protected:
  // The line is attached while still empty; tests add instruments to it later. A test that needs
  // another far end attaches its own to the same port.
  FindApparat() { line.AttachTo(com2); }

  // Shows the dialog modally and runs act on it once it is the modal form.
  void Show(std::function<void(TFormFindApparat&)> act) {
    // Nothing here closes the dialog, so act has to lead to a click on a button with a modal
    // result, or ShowModal will not return.
    backend.When([this] { return dynamic_cast<TFormFindApparat*>(app.ModalForm()) != nullptr; },
                 [this, act] { act(*dynamic_cast<TFormFindApparat*>(app.ModalForm())); });
    app.ShowModal(std::make_unique<TFormFindApparat>(form));
  }
  void Search(std::function<void(TFormFindApparat&)> during = nullptr) {
    Show([this, during](TFormFindApparat& dialog) {
      // The callback runs before the click that starts the search. It is the place to register
      // hooks such as AfterRequests, which then fire while the search is running.
      if (during) during(dialog);
      backend.Click(dialog.ButtonOK);
    });
  }
  // As the Start sequence leaves things: Start pressed, port open.
  void StartPressed() {
    form.SpeedButtonStart.SetDown(true);
    form.Link().OpenPort();
  }
  // Runs action once the request to this many addresses has gone out.
  void AfterRequests(size_t count, std::function<void()> action) {
    // Counting starts at address 0, so a count of 3 means that address 2 is under test. The
    // comparison is for equality with all writes on the port, so frames left from an earlier
    // search must be cleared first.
    backend.When([this, count] { return com2.Writes().size() == count; }, std::move(action));
  }

  sim::Line line{clock};
};

TEST_F(FindApparat, IsDesignedAsGiven) {
  Show([this](TFormFindApparat& d) {
    EXPECT_EQ(d.Caption(), "Прибор не найден");
    EXPECT_EQ(d.Width(), 229);
    EXPECT_EQ(d.Height(), 117);
    EXPECT_EQ(d.Border, ui::BorderStyle::Dialog);
    EXPECT_EQ(d.Position, ui::FormPosition::MainFormCenter);
    EXPECT_TRUE(d.KeyPreview);
    EXPECT_EQ(d.ActiveControl, &d.ButtonNo);
    EXPECT_EQ(d.Font(), (ui::Font{"MS Sans Serif", 10}));
    EXPECT_EQ(d.Label1.Caption(), "Выполнить автоматический поиск?");
    EXPECT_EQ(d.PanelAddr.Caption(), "");
    // A maximum of 255 with a step of 1 matches the address range: the bar stands at 255 when the
    // last address is asked.
    EXPECT_EQ(d.ProgressBarFind.Max, 255);
    EXPECT_EQ(d.ProgressBarFind.Step, 1);
    EXPECT_TRUE(d.ProgressBarFind.Smooth);
    EXPECT_EQ(d.ButtonOK.Caption(), "Выполнить");
    EXPECT_EQ(d.ButtonOK.Hint(), "Старт поиска");
    EXPECT_TRUE(d.ButtonOK.Default);
    EXPECT_EQ(d.ButtonOK.ButtonModalResult, ui::ModalResult::Ok);
    EXPECT_EQ(d.ButtonNo.Caption(), "Стоп");
    EXPECT_EQ(d.ButtonNo.Hint(), "Останов поиска и выход");
    EXPECT_EQ(d.ButtonNo.ButtonModalResult, ui::ModalResult::Cancel);
    EXPECT_TRUE(d.ButtonOK.ShowHint() && d.ButtonNo.ShowHint());
    EXPECT_EQ((std::vector<int>{d.ButtonNo.Left(), d.ButtonNo.Top(), d.ButtonNo.Width(), d.ButtonNo.Height()}),
              (std::vector<int>{124, 78, 98, 27}));
    EXPECT_FALSE(d.SearchStopRequested);
    backend.Click(d.ButtonNo);
  });
  EXPECT_TRUE(com2.Writes().empty());
  EXPECT_EQ(backend.DestroyedForms(), 1);
}

TEST_F(FindApparat, DeviceAtAnotherAddressTakesOverTheBoxWhoseStopRuleClosesThePort) {
  line.Add({.Type = 'K', .Version = 2, .Address = 7});
  StartPressed();
  Search();
  EXPECT_EQ(form.SpinEditAdr.Value(), 7);
  EXPECT_TRUE(state.DeviceFound);
  EXPECT_EQ(state.DeviceType, 'K');
  EXPECT_EQ(state.DeviceVersion, 2);
  EXPECT_FALSE(state.PortOpen);
  EXPECT_TRUE(form.SpeedButtonStop.Down());
  const auto frames = Frames(com2);
  // Addresses 0 to 7 take eight requests, and the search ends at the hit. Frame 5 asks address 5,
  // which appears twice, at offsets 5 and 9. Its checksum is the byte sum from 0x43 to 0x00: 403,
  // which modulo 256 is 147, or 0x93.
  ASSERT_EQ(frames.size(), 8u);
  EXPECT_EQ(frames[5], (Bytes{0x68, 0x08, 0x08, 0x68, 0x43, 0x05, 0xA0, 0x01, 0x2B, 0x05, 0x7A, 0x00, 0x93, 0x16}));
}

TEST_F(FindApparat, IdentifyDeviceReopensThePortAfterTheSearchFoundADevice) {
  line.Add({.Type = 'b', .Version = 1, .Address = 4});
  StartPressed();
  // The search moves the box from 0 to 4, which closes the port and releases Start. IdentifyDevice
  // has to undo both, or the polling that follows would have no open port.
  EXPECT_TRUE(shell::IdentifyDevice(form.Link(), form.SpeedButtonStart, [this] { Search(); }));
  EXPECT_EQ(form.SpinEditAdr.Value(), 4);
  EXPECT_TRUE(state.PortOpen);
  EXPECT_TRUE(form.SpeedButtonStart.Down());
  EXPECT_EQ(state.DeviceType, 'b');
}

TEST_F(FindApparat, StartFindsAnInstrumentThroughTheSearchAndPollsIt) {
  dialogs::ProgramDialogs dialogs(form);
  form.SetDialogs(&dialogs);
  line.Add({.Type = 'B', .Version = 3, .Address = 7});
  backend.When([this] { return dynamic_cast<TFormFindApparat*>(app.ModalForm()) != nullptr; },
               [this] { backend.Click(dynamic_cast<TFormFindApparat*>(app.ModalForm())->ButtonOK); });
  // PressStart keeps polling until Stop is clicked, so this hook must be in place beforehand.
  // Waiting for one completed pass ensures that EditUa has been filled.
  backend.When([this] { return state.PollPasses > 0; }, [this] { backend.Click(form.SpeedButtonStop); });
  PressStart();
  EXPECT_EQ(form.SpinEditAdr.Value(), 7);
  EXPECT_EQ(form.Label1.Caption(), "Вольтметр MV92, версия 3");
  EXPECT_FALSE(form.EditUa.Text().empty());
  EXPECT_FALSE(state.PortOpen);
}

TEST_F(FindApparat, DeviceAtTheBoxValueLeavesTheBoxAndThePort) {
  // The box already holds the instrument's address, so storing the result changes nothing and the
  // port stays open.
  form.SpinEditAdr.SetValue(3);
  line.Add({.Type = 'A', .Version = 1, .Address = 3});
  StartPressed();
  Search();
  EXPECT_EQ(form.SpinEditAdr.Value(), 3);
  EXPECT_TRUE(state.DeviceFound);
  // No change handler ran: no stop rule.
  EXPECT_TRUE(state.PortOpen);
  EXPECT_TRUE(form.SpeedButtonStart.Down());
  EXPECT_EQ(com2.Writes().size(), 4u);
}

TEST_F(FindApparat, EscBeforeTheSearchOnlySetsTheFlagAndTheSearchStopsAfterAddressZero) {
  line.Add({.Type = 'A', .Address = 9});
  StartPressed();
  bool stillShown = false;
  Show([this, &stillShown](TFormFindApparat& d) {
    backend.Key(d, ui::VK_ESCAPE, ui::ShiftNone);
    // The second step waits for the flag, so the dialog is examined after Esc has taken effect. It
    // must still be the modal form with no result set.
    backend.When([&d] { return d.SearchStopRequested; },
                 [this, &d, &stillShown] {
                   stillShown = app.ModalForm() == &d && d.GetModalResult() == ui::ModalResult::None;
                   backend.Click(d.ButtonOK);
                 });
  });
  EXPECT_TRUE(stillShown);
  // The flag is looked at only after an address has been tried, so address 0 is still asked and
  // the instrument at 9 is never reached.
  EXPECT_EQ(com2.Writes().size(), 1u);
  EXPECT_FALSE(state.DeviceFound);
  EXPECT_FALSE(state.PortOpen);
  EXPECT_EQ(form.SpinEditAdr.Value(), 0);
}

TEST_F(FindApparat, StopEndsTheSearchOnceTheAddressUnderTestIsDone) {
  struct Case {
    uint8_t InstrumentAddress;
    bool Found;  // the address under test when Stop comes still counts
  };
  // Stop arrives while address 2 is being asked. The instrument at 200 is then out of reach, while
  // the one at 2 still answers and is taken over.
  for (const Case c : {Case{200, false}, Case{2, true}}) {
    SCOPED_TRACE(int(c.InstrumentAddress));
    com2.ClearWrites();
    sim::Line instruments(clock);
    instruments.Add({.Type = 'C', .Address = c.InstrumentAddress});
    instruments.AttachTo(com2);
    // The box is reset before the port opens, because a change of address with the port open would
    // trigger the stop rule.
    form.SpinEditAdr.SetValue(0);
    StartPressed();
    Search([this](TFormFindApparat& d) { AfterRequests(3, [this, &d] { backend.Click(d.ButtonNo); }); });
    EXPECT_EQ(com2.Writes().size(), 3u);
    EXPECT_EQ(state.DeviceFound, c.Found);
    EXPECT_EQ(form.SpinEditAdr.Value(), c.Found ? 2 : 0);
    EXPECT_FALSE(state.PortOpen);
  }
}

TEST_F(FindApparat, ModbusRangeRunsOutWithTheBarAt255AndThePortStillOpen) {
  form.ComboBoxProtocol.SetItemIndex(1);
  StartPressed();
  int barAtLast = -1;
  std::string panelAtLast;
  Search([&](TFormFindApparat& d) {
    // The 256th request is the one to address 255, so both readings are taken while the last
    // address is being tried.
    AfterRequests(256, [&] {
      barAtLast = d.ProgressBarFind.Position();
      panelAtLast = d.PanelAddr.Caption();
    });
  });
  EXPECT_EQ(barAtLast, 255);
  EXPECT_EQ(panelAtLast, "Адрес: 255");
  EXPECT_FALSE(state.DeviceFound);
  // Running out of addresses neither changes the box nor counts as a stop, so the port remains as
  // StartPressed left it.
  EXPECT_TRUE(state.PortOpen);
  const auto frames = Frames(com2);
  ASSERT_EQ(frames.size(), 256u);
  EXPECT_EQ(frames[0], (Bytes{0x00, 0x04, 0x00, 0x0A, 0x00, 0x01, 0x10, 0x19}));
  EXPECT_EQ(frames[1], (Bytes{0x01, 0x04, 0x00, 0x0A, 0x00, 0x01, 0x11, 0xC8}));
  EXPECT_EQ(com2.Writes()[0].Settings, (platform::LineSettings{19200, 8, platform::Parity::None, 2}));
}

TEST_F(FindApparat, ModbusInstrumentIsFound) {
  line.Add({.Type = 'T', .Version = 5, .Address = 12, .LinkProtocol = sim::Protocol::Modbus});
  form.ComboBoxProtocol.SetItemIndex(1);
  StartPressed();
  Search();
  EXPECT_TRUE(state.DeviceFound);
  EXPECT_EQ(form.SpinEditAdr.Value(), 12);
  EXPECT_EQ(state.DeviceType, 'T');
  EXPECT_EQ(state.DeviceVersion, 5);
}

TEST_F(FindApparat, BytesLeftFromAnEarlierReplyAreNoDevice) {
  // An earlier good identification of an MV94 still stands in RxBuffer; address 0 now
  // answers with a single byte.
  state.RxBuffer[12] = 1;
  // With this stale type letter in place, a search that judged the buffer without regard to how
  // many bytes had arrived would report a device at address 0.
  state.RxBuffer[13] = 'K';
  testing_support::ScriptedPeer peer(com2);
  peer.Answer({0x68, 0x08, 0x08, 0x68, 0x43, 0x00, 0xA0, 0x01, 0x2B, 0x00, 0x7A, 0x00, 0x89, 0x16}, {{1000, {0xE5}}});
  StartPressed();
  Search();
  EXPECT_NE(TraceText().find("<-- E5 \r\n"), std::string::npos);
  EXPECT_FALSE(state.DeviceFound);
  EXPECT_EQ(state.DeviceType, 0);
  // The single byte does not end the search either: all 256 addresses are asked.
  EXPECT_EQ(com2.Writes().size(), 256u);
}

TEST_F(FindApparat, EnterDuringTheSearchStartsNoSecondOne) {
  StartPressed();
  Search(
      [this](TFormFindApparat& d) { AfterRequests(2, [this, &d] { backend.Key(d, ui::VK_RETURN, ui::ShiftNone); }); });
  // Enter comes while address 1 is under test and would press the default button again. A nested
  // search would add frames or restart at 0, so both the total and the address byte of each frame
  // are checked.
  const auto frames = Frames(com2);
  ASSERT_EQ(frames.size(), 256u);
  for (size_t n = 0; n < frames.size(); ++n) EXPECT_EQ(frames[n][5], n) << n;
}

}  // namespace
