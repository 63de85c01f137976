// The state the main unit shares with every part of the program: the port, the device
// last identified, the poll position and the exchange buffers. One instance, no locking;
// a test starts from a fresh one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/SerialPort.h"

namespace serial {

struct MainState {
  std::unique_ptr<platform::SerialPort> PortHandle;  // the open port; null when closed
  bool PortOpen = false;
  // The port hears its own requests (a two-wire RS-485 adapter): each exchange's received
  // bytes begin with the frame sent. Learnt from the replies, anew for every port opened.
  bool PortEchoes = false;
  bool PortLost = false;   // the open port vanished and the exchange ended; until the next open
  uint8_t DeviceType = 0;  // ASCII type code of the last identification; 0 before the first
  uint8_t DeviceVersion = 0;
  bool DeviceFound = false;
  bool ExchangeRunning = false;
  // Start was clicked while the exchange ran; the poll returns at the top of its next pass,
  // with the port open, for the Start handler to identify again and poll anew.
  bool StartPending = false;
  int32_t PollStep = 0;
  int32_t PollIndex = 0;
  uint32_t PollPasses = 0;  // whole passes the poll cycles have completed in this run
  // The FT1.2 poll's clock step sets the instrument's clock to the PC's; a gateway told to
  // write nothing to the instruments clears it, and the step then only reads the clock.
  bool PollSetsDeviceClock = true;
  // Receives that brought no sound reply: none came, its Modbus CRC failed, or it was not one
  // sound FT1.2 frame.
  uint32_t UnsoundReplies = 0;
  std::array<uint8_t, 256> TxBuffer{};
  uint16_t TxLength = 0;
  std::array<uint8_t, 256> RxBuffer{};  // never cleared: bytes of earlier replies stay
  uint16_t RxCount = 0;                 // 0 means no reply
  uint8_t FcbState = 0;                 // 0x10 frame count valid, 0x20 frame count bit
};

}  // namespace serial
