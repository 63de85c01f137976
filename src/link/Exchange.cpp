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

PortTiming TimingForBaud(int baud) { return {RoundHalfEven(12000.0 / baud), RoundHalfEven(75000.0 / baud + 5)}; }

int TransmitPauseMs(int txLength, int baud) { return RoundHalfEven(txLength * 16000.0 / baud); }

Exchange::Exchange(MainState& state, MainWindow& window, ui::Timer& timer1, platform::PortOpener& opener,
                   TraceFile& trace, ui::Application& app)
    : state_(state), window_(window), timer1_(timer1), opener_(opener), trace_(trace), app_(app) {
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
  state_.PortOpen = true;
  state_.PortLost = false;
  portName_ = name;
  return true;
}

void Exchange::ClosePort() {
  if (!state_.PortOpen) return;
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
  timer1_.SetEnabled(true);
  while (timer1_.Enabled()) app_.HandleMessage();
  if (std::exchange(vanishedInWait_, false)) PortVanished();
}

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
  if (q == state_.RxCount)
    timer1_.SetEnabled(false);
  else
    state_.RxCount = q;
}

void Exchange::Receive(const std::function<bool(MainState&, int read)>& protocolStep) {
  int read = 0;
  if (state_.PortOpen && state_.RxCount > 0)
    read = state_.PortHandle->Read(state_.RxBuffer.data(), std::min<int>(state_.RxCount, int(state_.RxBuffer.size())));
  // RxCount is what this read brought: never more than RxBuffer holds, 0 when the port closed.
  state_.RxCount = uint16_t(std::max(read, 0));
  const bool sound = protocolStep ? protocolStep(state_, read) : state_.RxCount != 0;
  trace_.ReceivedLine(state_.RxBuffer.data(), std::max(read, 0));
  if (state_.PortOpen && state_.PortHandle->Vanished()) PortVanished();
  if (!sound || state_.RxCount == 0) ++state_.UnsoundReplies;
  if (state_.RxCount != 0) window_.ReplyCame();
}

}  // namespace serial
