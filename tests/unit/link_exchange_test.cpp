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

TEST_F(ExchangeEngine, ProtocolStepSeesTheFrameBeforeItIsSent) {
  peer.Answer({0xAA, 0x01}, {{100, {1, 2, 3}}});
  state.TxBuffer[0] = 0xAA;
  state.TxLength = 2;
  link.Transmit([](serial::MainState& s) { s.TxBuffer[1] = 0x01; });
  link.WaitReply();
  link.Receive();
  EXPECT_EQ(Received(), (Bytes{1, 2, 3}));
}

// A sound frame here: one that begins with 0x5A.
bool BeginsWith5A(std::span<const uint8_t> bytes) { return !bytes.empty() && bytes[0] == 0x5A; }

TEST_F(ExchangeEngine, UnsoundReplyIsHandedOnOrDroppedByTheProtocolsRule) {
  const struct {
    Bytes Reply;
    bool Keeps;
    Bytes Expected;
  } cases[] = {
      {{0x5A, 1}, false, {0x5A, 1}},
      {{0x33, 1}, true, {0x33, 1}},  // FT1.2: the caller tests it
      {{0x33, 1}, false, {}},        // Modbus: a failed CRC is no reply
  };
  for (const auto& c : cases) {
    peer.Answer(kRequest, {{500, c.Reply}});
    const uint32_t unsound = state.UnsoundReplies;
    const int replies = window.RepliesCame;
    Exchange(kRequest, {BeginsWith5A, c.Keeps});
    EXPECT_EQ(Received(), c.Expected);
    EXPECT_EQ(state.UnsoundReplies - unsound, c.Reply[0] == 0x5A ? 0u : 1u);
    EXPECT_EQ(window.RepliesCame - replies, c.Expected.empty() ? 0 : 1) << "the bar steps on a reply only";
  }
}

TEST_F(ExchangeEngine, ByteWithAParityErrorLeavesNoReplyAndIsTraced) {
  peer.Answer(kRequest, {{500, {0x5A, 0x03, 0x16}, {false, true, false}}});
  Exchange(kRequest);
  EXPECT_EQ(state.RxCount, 0);
  EXPECT_EQ(window.RepliesCame, 0);
  EXPECT_EQ(TraceText(), "12:7:45--> 10 49 01 4A 16 \r\n12:7:67<-- 5A 03 16 \r\n");
  peer.Answer(kRequest, {{500, {0x5A, 0x03, 0x16}}});
  Exchange(kRequest);
  EXPECT_EQ(Received(), (Bytes{0x5A, 0x03, 0x16})) << "the error was of that exchange alone";
}

TEST_F(ExchangeEngine, LineWithoutParityChecksNone) {
  link.ClosePort();
  window.Ft12 = false;  // Modbus RTU: 8N2
  link.OpenPort();
  peer.Answer(kRequest, {{500, {0x5A, 0x03}, {true, true}}});
  Exchange(kRequest);
  EXPECT_EQ(Received(), (Bytes{0x5A, 0x03}));
}

// An adapter that hears itself: the request comes back at once, the reply after it.
class EchoingPort : public ExchangeEngine {
 protected:
  void AnswerWithEcho(const Bytes& request, const Bytes& reply, int64_t afterEchoUs = 500) {
    peer.Answer(request, {{0, request}, {afterEchoUs, reply}});
  }
};

TEST_F(EchoingPort, EchoFollowedByASoundReplyIsLearntAndDropped) {
  const Bytes reply{0x5A, 7, 7};
  AnswerWithEcho(kRequest, reply);
  Exchange(kRequest, {BeginsWith5A});
  EXPECT_EQ(Received(), reply);
  EXPECT_TRUE(state.PortEchoes);
  EXPECT_EQ(TraceText(), "12:7:45--> 10 49 01 4A 16 \r\n12:7:67<-- 10 49 01 4A 16 5A 07 07 \r\n")
      << "the trace shows what came, echo and all";
  // Known to echo, the silence after the echo does not end the wait as a reply's end would:
  // the wait for the first byte runs from the end of the echo.
  link.SetFirstByteWaitMs(50);
  AnswerWithEcho(kRequest, reply, 30000);
  Exchange(kRequest, {BeginsWith5A});
  EXPECT_EQ(Received(), reply);
  // Learnt for the port opened: the next one starts from nothing.
  link.ClosePort();
  link.OpenPort();
  EXPECT_FALSE(state.PortEchoes);
}

TEST_F(EchoingPort, KnownEchoIsDroppedWhateverItHolds) {
  const Bytes reply{0x5A, 7, 7};
  AnswerWithEcho(kRequest, reply);
  Exchange(kRequest, {BeginsWith5A});
  // An echo spoilt on the way is still the first TxLength bytes.
  peer.Answer(kRequest, {{0, {0x10, 0x49, 0x00, 0x4A, 0x16}}, {500, reply}});
  Exchange(kRequest, {BeginsWith5A});
  EXPECT_EQ(Received(), reply);
  // An echo with no reply after it is no reply.
  peer.Answer(kRequest, {{0, kRequest}});
  Exchange(kRequest, {BeginsWith5A});
  EXPECT_EQ(state.RxCount, 0);
}

TEST_F(EchoingPort, UntilLearntBytesThatRepeatTheRequestAreTheReply) {
  // A Modbus 0x15 write is answered by its whole request: on a port that does not echo that
  // is the reply; on one that does, the request comes twice.
  const Bytes write{0x01, 0x15, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x05, 0xAA, 0xBB};
  const auto sound = [](std::span<const uint8_t> bytes) { return bytes.size() == 13 && bytes[1] == 0x15; };
  peer.Answer(write, {{500, write}});
  Exchange(write, {sound});
  EXPECT_EQ(Received(), write);
  EXPECT_FALSE(state.PortEchoes);
  // The request and then bytes that are no sound frame: nothing is learnt, all is the reply.
  peer.Answer(kRequest, {{0, kRequest}, {500, {0x33}}});
  Exchange(kRequest, {BeginsWith5A});
  EXPECT_EQ(Received(), (Bytes{0x10, 0x49, 0x01, 0x4A, 0x16, 0x33}));
  EXPECT_FALSE(state.PortEchoes);
  AnswerWithEcho(write, write);
  Exchange(write, {sound});
  EXPECT_EQ(Received(), write);
  EXPECT_TRUE(state.PortEchoes);
}

TEST_F(ExchangeEngine, FirstByteWaitLengthensOnlyTheWaitForTheFirstByte) {
  // At 19200 a period is 9 ms; the reply starts 40 ms after the request, its last byte 20 ms
  // after the others.
  link.SetFirstByteWaitMs(100);
  peer.Answer(kRequest, {{40000, {0x5A, 1}}, {20000, {2}}});
  Exchange(kRequest);
  EXPECT_EQ(Received(), (Bytes{0x5A, 1})) << "a pause within the reply still ends it at one period";
  EXPECT_EQ(NowMs(), 4 + 54) << "ticks every 9 ms: the bytes seen at 45, none new at 54";
  Exchange({0x10, 0x40, 0x01, 0x41, 0x16});
  EXPECT_EQ(Received(), Bytes{2}) << "the rest waited for the next exchange";
  const int64_t silent = NowMs();
  Exchange({0x10, 0x40, 0x01, 0x41, 0x16});
  EXPECT_EQ(NowMs() - silent, 4 + 108) << "no reply: the first tick at or after 100 ms ends the wait";
}

}  // namespace
