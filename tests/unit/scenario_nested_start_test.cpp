// Start clicked again while the exchange runs (a double click, a click while polling) comes
// inside an exchange whose reply is still arriving. It is taken up at the top of the poll's
// next pass: the instrument is identified again, with no reply of another request taken for
// its answer, and polled anew.
#include <gtest/gtest.h>

#include <string>

#include "support/SimProgram.h"

namespace {

struct NestedCase {
  sim::Protocol Protocol;
  bool WhilePolling;  // else while the identification's reply arrives
};

class NestedStart : public testing_support::SimProgram, public testing::WithParamInterface<NestedCase> {
 protected:
  bool IsIdentification(const std::vector<uint8_t>& frame) const {
    if (GetParam().Protocol == sim::Protocol::Ft12) return frame.size() == 14 && frame[6] == 0xA0 && frame[10] == 122;
    return frame.size() == 8 && frame[1] == 0x04 && frame[3] == 0x0A && frame[5] == 1;
  }
  int Identifications() const {
    int count = 0;
    for (const auto& w : com2.Writes()) count += IsIdentification(w.Bytes);
    return count;
  }
};

TEST_P(NestedStart, SecondClickWhileAReplyArrivesIdentifiesAgainAndPolls) {
  sim::Instrument& in = AddInstrument('K', 1, GetParam().Protocol);
  LeaveSearchWithStop();
  int64_t clickedUs = -1;
  // The click comes when the instrument has begun its reply: two bytes of it are in.
  onExchange = [&](const sim::Exchange& e) {
    const bool stage =
        GetParam().WhilePolling ? state.ExchangeRunning && state.PollPasses >= 1 : !state.ExchangeRunning;
    if (clickedUs >= 0 || !stage || e.Reply.size() < 5) return;
    clickedUs = e.AtUs + sim::Line::DefaultTurnaroundUs + 2 * com2.ByteUs() + 100;
    backend.PostAt(clickedUs, [&] {
      EXPECT_GT(com2.ProgramBytesWaiting(), 0) << "the reply is coming in";
      backend.Click(form.SpeedButtonStart);
    });
  };
  RunPasses(5);  // counted again from the second start
  ASSERT_GE(clickedUs, 0);
  EXPECT_EQ(searchesLeft, 0) << "no search: the instrument was found both times";
  EXPECT_TRUE(backend.MessageBoxes().empty());
  EXPECT_EQ(form.Label1.Caption(), "Ватт-варметр MV94, версия 1");
  EXPECT_EQ(Identifications(), 2);
  // The second identification went out after the exchange in flight at the click had ended.
  for (const auto& w : com2.Writes()) {
    if (IsIdentification(w.Bytes) && w.AtUs > clickedUs) {
      EXPECT_GT(w.AtUs, clickedUs + 1000);
    }
  }
  ExpectPanel(in);
  EXPECT_FALSE(state.PortOpen);
  EXPECT_TRUE(form.SpeedButtonStop.Down());
}

INSTANTIATE_TEST_SUITE_P(Protocols, NestedStart,
                         testing::Values(NestedCase{sim::Protocol::Ft12, true}, NestedCase{sim::Protocol::Ft12, false},
                                         NestedCase{sim::Protocol::Modbus, true},
                                         NestedCase{sim::Protocol::Modbus, false}),
                         [](const auto& info) {
                           return std::string(info.param.Protocol == sim::Protocol::Ft12 ? "Ft12" : "Modbus") +
                                  (info.param.WhilePolling ? "WhilePolling" : "DuringIdentification");
                         });

using SecondStart = testing_support::SimProgram;

TEST_F(SecondStart, StopAfterItEndsTheExchange) {
  AddInstrument('K', 1, sim::Protocol::Modbus);
  backend.When([&] { return state.ExchangeRunning && state.PollPasses >= 1; },
               [&] {
                 backend.Click(form.SpeedButtonStart);
                 backend.Click(form.SpeedButtonStop);
               });
  PressStart();
  EXPECT_FALSE(state.PortOpen);
  EXPECT_FALSE(state.StartPending);
  EXPECT_TRUE(form.SpeedButtonStop.Down());
}

}  // namespace
