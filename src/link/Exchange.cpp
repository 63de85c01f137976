#include "link/Exchange.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "link/PortErrorText.h"

namespace serial {

namespace {

// Nearest integer with exact halves to the even neighbour (the default rounding mode).
int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

}  // namespace

// At 9600 baud this gives 1 ms and 13 ms (1.25 and 12.8125 rounded); at 1200 baud the interval is
// 67.5, which goes to the even 68.
PortTiming TimingForBaud(int baud) { return {RoundHalfEven(12000.0 / baud), RoundHalfEven(75000.0 / baud + 5)}; }

// This allows 16 bit times a byte, more than the 11 that a character takes with either line
// setting of OpenPort. Eight bytes at 9600 baud give 13 ms.
int TransmitPauseMs(int txLength, int baud) { return RoundHalfEven(txLength * 16000.0 / baud); }

Exchange::Exchange(MainState& state, MainWindow& window, ui::Timer& timer1, platform::PortOpener& opener,
                   TraceFile& trace, ui::Application& app)
    : state_(state), window_(window), timer1_(timer1), opener_(opener), trace_(trace), app_(app) {
  // The callback holds this object's address, so the object must stay in place for as long as the
  // timer can tick.
  timer1_.OnTimer = [this] { Timer1Timer(); };
}

bool Exchange::OpenPort() {
  const std::string name = window_.PortName();
  if (state_.PortOpen) return true;
  state_.PortHandle = opener_.Open(name);
  if (!state_.PortHandle) throw std::runtime_error(OpenErrorMessage(opener_.LastError()));
  const int baud = SelectedBaud();
  const bool ft12 = ProtocolIsFt12();
  state_.PortHandle->SetLine({baud, 8, ft12 ? platform::Parity::Even : platform::Parity::None, ft12 ? 1 : 2});
  const PortTiming timing = TimingForBaud(baud);
  state_.PortHandle->SetTimeouts({1, timing.TotalMultiplierMs, 1, timing.TotalMultiplierMs, 100});
  timer1_.SetInterval(timing.Timer1IntervalMs);
  state_.PortEchoes = false;  // learnt anew on every port opened
  state_.PortOpen = true;
  state_.PortLost = false;
  portName_ = name;
  return true;
}

void Exchange::ClosePort() {
  if (!state_.PortOpen) return;
  // Cleared before the handle goes, so a call to ClosePort from within PortClosed returns at once.
  state_.PortOpen = false;
  state_.PortHandle.reset();
  window_.PortClosed();
}

void Exchange::StopExchange() {
  state_.DeviceFound = false;
  ClosePort();
}

void Exchange::PortVanished() {
  state_.PortLost = true;
  state_.ExchangeRunning = false;
  StopExchange();
  throw PortLost(portName_);
}

void Exchange::Transmit(const std::function<void(MainState&)>& protocolStep) {
  if (!state_.PortOpen) return;
  trace_.SizeCheck();
  protocolStep(state_);
  const int written = state_.PortHandle->Write(state_.TxBuffer.data(), state_.TxLength);
  trace_.SentLine(state_.TxBuffer.data(), std::max(written, 0));
  state_.RxCount = 255;
  if (written < 0 && state_.PortHandle->Vanished()) PortVanished();
  if (written < 0) return;
  Sleep(TransmitPauseMs(state_.TxLength, SelectedBaud()));
}

void Exchange::WaitReply() {
  state_.RxCount = 0;
  echoBytes_ = state_.PortEchoes ? state_.TxLength : 0;
  quietSinceUs_ = app_.Clock().NowUs();
  timer1_.SetEnabled(true);
  while (timer1_.Enabled()) app_.HandleMessage();
  if (std::exchange(vanishedInWait_, false)) PortVanished();
}

int Exchange::FirstByteWaitUs() const { return 1000 * (firstByteWaitMs_ != 0 ? firstByteWaitMs_ : timer1_.Interval()); }

void Exchange::Timer1Timer() {
  if (!state_.PortOpen) {
    // An exchange interrupted by a handler that closed the port sees no reply.
    state_.RxCount = 0;
    timer1_.SetEnabled(false);
    return;
  }
  const auto q = uint16_t(state_.PortHandle->BytesWaiting());
  if (state_.PortHandle->Vanished()) {
    // A tick cannot end the exchange (its error would stop at the tick's dispatch): the wait does.
    vanishedInWait_ = true;
    state_.RxCount = 0;
    timer1_.SetEnabled(false);
    return;
  }
  const bool grew = q != state_.RxCount;
  state_.RxCount = q;
  if (q > echoBytes_) {
    // The reply has begun: it ends at the first tick that finds no new byte.
    if (!grew) timer1_.SetEnabled(false);
    return;
  }
  // Nothing of the reply yet: the wait for its first byte runs from the end of the echo.
  const int64_t now = app_.Clock().NowUs();
  if (grew)
    quietSinceUs_ = now;
  else if (now - quietSinceUs_ >= FirstByteWaitUs())
    timer1_.SetEnabled(false);
}

int Exchange::EchoLength(int read, const ReceiveRules& rules) {
  const int sent = state_.TxLength;
  if (state_.PortEchoes) return std::min(sent, read);
  const auto bytes = std::span<const uint8_t>(state_.RxBuffer).first(size_t(read));
  if (read <= sent || !std::equal(state_.TxBuffer.begin(), state_.TxBuffer.begin() + sent, bytes.begin())) return 0;
  const auto after = bytes.subspan(size_t(sent));
  if (rules.IsSoundFrame && !rules.IsSoundFrame(after)) return 0;
  state_.PortEchoes = true;
  return sent;
}

void Exchange::Receive(const ReceiveRules& rules) {
  int read = 0;
  if (state_.PortOpen && state_.RxCount > 0)
    read = state_.PortHandle->Read(state_.RxBuffer.data(), std::min<int>(state_.RxCount, int(state_.RxBuffer.size())));
  read = std::max(read, 0);
  const bool receiveError = state_.PortOpen && state_.PortHandle->TakeReceiveError();
  trace_.ReceivedLine(state_.RxBuffer.data(), read);
  if (state_.PortOpen && state_.PortHandle->Vanished()) PortVanished();
  // The reply is what came after the echo, moved to the start of RxBuffer.
  const int echo = receiveError ? 0 : EchoLength(read, rules);
  std::copy(state_.RxBuffer.begin() + echo, state_.RxBuffer.begin() + read, state_.RxBuffer.begin());
  state_.RxCount = uint16_t(read - echo);
  const bool sound = state_.RxCount != 0 && (!rules.IsSoundFrame || rules.IsSoundFrame(Reply()));
  // A byte with a parity error spoils the whole reply: an 8-bit sum can miss what it changed.
  if (receiveError || (!sound && !rules.KeepsUnsoundReply)) state_.RxCount = 0;
  if (!sound || state_.RxCount == 0) ++state_.UnsoundReplies;
  if (state_.RxCount != 0) window_.ReplyCame();
}

}  // namespace serial
