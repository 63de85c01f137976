/*
 * Runs one request and its reply at a time over a simulated serial line on a virtual clock,
 * checking what is read, what is traced and how long it takes. A scripted peer answers a known
 * request after set delays. The exchange writes, pauses for the frame, then looks at the received
 * bytes at each timer tick and ends when a tick brings no more. Waiting moves only the virtual
 * clock, so the times can be compared exactly.
 */
#include <gtest/gtest.h>

#include "support/LinkFixture.h"

namespace {

using testing_support::Bytes;
using testing_support::LinkFixture;

const Bytes kRequest{0x10, 0x49, 0x01, 0x4A, 0x16};

class ExchangeEngine : public LinkFixture {
 protected:
  ExchangeEngine() { link.OpenPort(); }
  int64_t NowMs() const { return clock.NowMs(); }
};

TEST_F(ExchangeEngine, SixteenByteReplyCompleteByTheFirstTick) {
  Bytes reply(16, 0x5A);
  peer.Answer(kRequest, {{500, reply}});
  Exchange(kRequest);
  EXPECT_EQ(state.RxCount, 16);
  EXPECT_EQ(Received(), reply);
  // 5 bytes at 19200: a 4 ms pause, then one tick storing 16 and one seeing 16 again.
  EXPECT_EQ(NowMs(), 4 + 9 + 9);
  EXPECT_EQ(window.RepliesCame, 1);
}

TEST_F(ExchangeEngine, NoReplyEndsAtTheFirstTickWithAnEmptyTraceLine) {
  Exchange(kRequest);
  EXPECT_EQ(state.RxCount, 0);
  EXPECT_EQ(NowMs(), 4 + 9);
  // The stamp is minute, second and millisecond. The clock starts at 45 ms and the sent line is
  // traced before the pause, so the empty reply line comes at 45 + 4 + 9 = 58.
  EXPECT_EQ(TraceText(), "12:7:45--> 10 49 01 4A 16 \r\n12:7:58<-- \r\n");
  EXPECT_EQ(window.RepliesCame, 0);
}

TEST_F(ExchangeEngine, ByteLaterThanOnePeriodIsLeftForTheNextExchange) {
  // At 19200 a byte takes 573 us; the second comes 20 ms after the first.
  peer.Answer(kRequest, {{100, {0xE5}}, {20000, {0x01, 0x02}}});
  Exchange(kRequest);
  EXPECT_EQ(Received(), Bytes{0xE5});
  Exchange({0x10, 0x40, 0x01, 0x41, 0x16});
  EXPECT_EQ(Received(), (Bytes{0x01, 0x02}));
  EXPECT_EQ(Bytes(link.Reply().begin(), link.Reply().end()), (Bytes{0x01, 0x02}))
      << "the reply is the bytes of this exchange, not those the buffer kept";
}

TEST_F(ExchangeEngine, ReadNeverTakesMoreThanTheBuffer) {
  peer.Answer(kRequest, {{100, Bytes(300, 0x33)}});
  Exchange(kRequest);
  EXPECT_EQ(state.RxCount, 256);
}

TEST_F(ExchangeEngine, ClosedPortSendsAndTracesNothing) {
  link.ClosePort();
  // A count left from earlier must not pass for a reply. With nothing sent there is no pause, so
  // the line below is stamped one tick after 45, at 54.
  state.RxCount = 7;
  Exchange(kRequest);
  EXPECT_TRUE(line.Writes().empty());
  EXPECT_EQ(state.RxCount, 0) << "the tick with the port closed ends the wait with no reply";
  EXPECT_EQ(TraceText(), "12:7:54<-- \r\n");
}

TEST_F(ExchangeEngine, FailedWriteTracesNoBytesAndSkipsThePause) {
  line.FailWrites = true;
  std::copy(kRequest.begin(), kRequest.end(), state.TxBuffer.begin());
  state.TxLength = 5;
  link.Transmit([](serial::MainState&) {});
  EXPECT_EQ(state.RxCount, 255);
  EXPECT_EQ(NowMs(), 0);
  EXPECT_EQ(TraceText(), "12:7:45--> \r\n");
}

TEST_F(ExchangeEngine, PortClosedByAHandlerDuringTheWaitEndsItWithNoReply) {
  peer.Answer(kRequest, {{12000, Bytes(10, 1)}});
  // The first tick comes at 4 + 9 = 13 ms, so closing at 6 ms falls inside the wait.
  backend.PostAt(6000, [&] { link.ClosePort(); });
  Exchange(kRequest);
  EXPECT_EQ(state.RxCount, 0);
  EXPECT_EQ(window.PortsClosed, 1) << "the window presses Stop";
}

TEST_F(ExchangeEngine, ProtocolStepsSeeTheFrameAndTheCountRead) {
  peer.Answer({0xAA, 0x01}, {{100, {1, 2, 3}}});
  state.TxBuffer[0] = 0xAA;
  state.TxLength = 2;
  // The peer answers only AA 01, so a reply proves this step ran before the write.
  link.Transmit([](serial::MainState& s) { s.TxBuffer[1] = 0x01; });
  link.WaitReply();
  int seen = -1;
  link.Receive([&](serial::MainState& s, int read) {
    seen = read;
    s.RxCount = 0;
    return false;
  });
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(window.RepliesCame, 0) << "a reply the protocol step refused does not step the bar";
}

}  // namespace
