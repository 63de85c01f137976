// A port that vanishes while the window polls (a USB adapter pulled out): the exchange ends,
// Stop is pressed, the error box names the port, and nothing more goes to the dead port; the
// port plugged in again polls at the next Start.
#include <gtest/gtest.h>

#include <string>

#include "support/SimProgram.h"

namespace {

struct VanishCase {
  const char* Name;
  sim::Protocol Protocol;
  bool WhileWaiting;  // unplugged as a reply arrives (seen by the reply timer), else between two passes
};

class VanishedPort : public testing_support::SimProgram, public testing::WithParamInterface<VanishCase> {};

TEST_P(VanishedPort, EndsTheExchangeWithABoxThatNamesThePortAndPollsAgainOncePluggedIn) {
  const VanishCase& c = GetParam();
  sim::Instrument& in = AddInstrument('K', 1, c.Protocol);
  if (c.WhileWaiting) {
    onExchange = [this](const sim::Exchange&) {
      if (state.PollPasses == 1) com2.Unplugged = true;
    };
  } else {
    backend.When([this] { return state.PollPasses == 1; }, [this] { com2.Unplugged = true; });
  }
  PressStart();
  const size_t sent = com2.Writes().size();
  ASSERT_EQ(backend.MessageBoxes().size(), 1u);
  const ui::MessageBoxSpec& box = backend.MessageBoxes().back();
  EXPECT_EQ(box.Text, "Потеряна связь с СОМ-портом COM2: порт отключён.\r\nПодключите его снова и повторите.");
  EXPECT_EQ(box.Icon, ui::MessageIcon::Error);
  EXPECT_TRUE(form.SpeedButtonStop.Down());
  EXPECT_FALSE(form.SpeedButtonStart.Down());
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(state.ExchangeRunning);
  EXPECT_TRUE(state.PortLost);
  EXPECT_EQ(state.PollPasses, 1u) << "the pass the port vanished in never ends";

  clock.SleepMs(5000);
  EXPECT_EQ(com2.Writes().size(), sent) << "nothing is sent once the port has gone";
  PressStart();
  ASSERT_EQ(backend.MessageBoxes().size(), 2u);
  EXPECT_EQ(backend.MessageBoxes().back().Text.rfind("Ошибка подключения к СОМ-порту.\r\nНет такого порта.", 0), 0u);

  onExchange = nullptr;
  com2.Unplugged = false;
  RunPasses(1);
  EXPECT_EQ(backend.MessageBoxes().size(), 2u);
  EXPECT_FALSE(state.PortLost);
  ExpectPanel(in);
}

INSTANTIATE_TEST_SUITE_P(ProtocolAndMoment, VanishedPort,
                         testing::Values(VanishCase{"Ft12WhileWaiting", sim::Protocol::Ft12, true},
                                         VanishCase{"Ft12AtTheNextSend", sim::Protocol::Ft12, false},
                                         VanishCase{"ModbusWhileWaiting", sim::Protocol::Modbus, true},
                                         VanishCase{"ModbusAtTheNextSend", sim::Protocol::Modbus, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
