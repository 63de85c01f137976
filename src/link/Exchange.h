// The serial port operations and the half-duplex exchange engine: open and close the
// port, transmit and pace a frame, wait until the line falls silent, read the reply.
// Both protocols use it, each adding its own step to the transmit and the receive.
// The namespace is serial: POSIX already declares a function named link.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "link/MainState.h"
#include "link/MainWindow.h"
#include "link/TraceFile.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "ui/Application.h"
#include "ui/Timer.h"

namespace serial {

// Port time-outs and reply timer period for a baud rate.
struct PortTiming {
  int TotalMultiplierMs;
  int Timer1IntervalMs;
};
PortTiming TimingForBaud(int baud);
// TxLength × 16000 / baud, to the nearest integer with exact halves to even.
int TransmitPauseMs(int txLength, int baud);

// What the receive asks of the protocol: whether bytes are one sound frame of it (none: any
// bytes are), and whether a reply that is not is still handed to the caller, who tests it
// (FT1.2), or is no reply at all (Modbus, whose CRC failed).
struct ReceiveRules {
  bool (*IsSoundFrame)(std::span<const uint8_t> bytes) = nullptr;
  bool KeepsUnsoundReply = true;
};

class Exchange {
 public:
  // Timer1 is the main window's reply timer.
  Exchange(MainState& state, MainWindow& window, ui::Timer& timer1, platform::PortOpener& opener, TraceFile& trace,
           ui::Application& app);

  MainState& State() { return state_; }
  ui::Application& App() { return app_; }

  // The main window's selectors as the exchange reads them.
  bool ProtocolIsFt12() const { return window_.ProtocolIsFt12(); }
  int SelectedBaud() const { return window_.BaudRate(); }
  uint8_t Address() const { return window_.Address(); }

  // Opens the selected port with the line settings of the selected protocol; true, or
  // throws when no port is selected or the port cannot be opened (the error's text names the
  // cause, PortErrorText.h). Returns at once when open.
  bool OpenPort();
  void ClosePort();
  // DeviceFound := false, then ClosePort.
  void StopExchange();

  // A port that vanishes (PortHandle->Vanished()) during a transmit, wait or receive ends the
  // exchange as Stop would and closes the port (PortLost set), and the call throws PortLost.

  // The common transmit: nothing when the port is closed; the trace size check; the
  // protocol step on TxBuffer; one write; the trace line; RxCount := 255; the pause.
  void Transmit(const std::function<void(MainState&)>& protocolStep);
  // Waits on Timer1 ticks until the reply has come: until the first byte after the echo, if
  // the port echoes, for at most the first-byte wait, then until a tick finds no new byte.
  // Leaves the count of bytes waiting in RxCount.
  void WaitReply();
  void Timer1Timer();
  // The common receive: reads RxCount bytes (never more than RxBuffer holds) and traces them;
  // drops the echo of the request; the reply, at the start of RxBuffer, is no reply when a
  // byte came with a parity error or, under rules that keep none, when it is not a sound
  // frame; UnsoundReplies counts the unsound; the progress bar steps on a reply.
  void Receive(const ReceiveRules& rules = {});
  // After a receive: exactly the bytes the reply of this exchange brought, in RxBuffer.
  std::span<const uint8_t> Reply() const { return std::span(state_.RxBuffer).first(state_.RxCount); }

  // How long the wait for the first byte of a reply lasts (the echo not counted); 0, as at
  // start, is one period of Timer1. Once bytes have come, a period's silence ends the reply.
  void SetFirstByteWaitMs(int ms) { firstByteWaitMs_ = ms; }

  // The fixed waits some callers make, on the program's clock, without processing messages.
  void Sleep(int ms) { app_.Clock().SleepMs(ms); }
  void ProcessMessages() { app_.ProcessMessages(); }

 private:
  [[noreturn]] void PortVanished();

  MainState& state_;
  MainWindow& window_;
  ui::Timer& timer1_;
  platform::PortOpener& opener_;
  TraceFile& trace_;
  ui::Application& app_;
  int firstByteWaitMs_ = 0;
  // Of the wait in progress: the bytes of the echo to come before the reply, and since when
  // the line has brought nothing towards the reply.
  int echoBytes_ = 0;
  int64_t quietSinceUs_ = 0;

  int FirstByteWaitUs() const;
  // The bytes at the start of what was read that are the echo of the request: all TxLength
  // once the port is known to echo; else TxLength when the bytes begin with exactly the frame
  // sent and go on with a sound frame, from which the port is known to echo.
  int EchoLength(int read, const ReceiveRules& rules);
  std::string portName_;         // the port as it was opened
  bool vanishedInWait_ = false;  // a tick found the port gone; WaitReply then says so
};

}  // namespace serial
