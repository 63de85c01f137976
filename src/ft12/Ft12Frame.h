// The FT1.2 frame layer (IEC 60870-5-1 format FT1.2, link procedures of IEC 60870-5-2,
// unbalanced mode, the program as primary station): control field values, the frame
// completion of Ft12Send (frame count bits, checksum, end byte) and the FT1.2 transmit
// and receive over the exchange engine.
#pragma once

#include <cstdint>

#include "link/Exchange.h"
#include "link/MainState.h"

namespace ft12 {

inline constexpr uint8_t FixedStart = 0x10;
inline constexpr uint8_t VariableStart = 0x68;
inline constexpr uint8_t EndByte = 0x16;
inline constexpr int FixedLength = 5;

// Control field bits: PRM (from the primary station), FCB (frame count bit), FCV (valid).
inline constexpr uint8_t ControlPrm = 0x40;
inline constexpr uint8_t ControlFcb = 0x20;
inline constexpr uint8_t ControlFcv = 0x10;

// Control fields as callers write them (PRM and the function code; FCB and FCV clear).
inline constexpr uint8_t ResetLink = ControlPrm | 0;          // reset of remote link
inline constexpr uint8_t UserData = ControlPrm | 3;           // send, confirm expected
inline constexpr uint8_t LinkStatusRequest = ControlPrm | 9;  // request status of link
inline constexpr uint8_t Class1Request = ControlPrm | 10;     // request user data class 1
inline constexpr uint8_t Class2Request = ControlPrm | 11;     // request user data class 2

// Completes the frame in TxBuffer[0 .. TxLength - 1]: while FcbState has FCV, toggles its
// FCB and ORs FcbState into the control field; stores the checksum (the 8-bit sum of C, A
// and the user data, whatever the caller stored there before) and the end byte. The summed
// run is taken from TxLength alone, so callers keep L = TxLength - 6. Throws
// std::length_error, changing nothing, when TxLength is shorter than a fixed frame or longer
// than TxBuffer.
void Ft12CompleteFrame(serial::MainState& state);

// The transmit of the exchange engine with the frame completion as its protocol step.
void Ft12Send(serial::Exchange& exchange);
// The receive of the exchange engine: RxCount bytes into RxBuffer, nothing examined.
void Ft12Receive(serial::Exchange& exchange);
// One exchange of the frame in TxBuffer: Ft12Send, WaitReply, Ft12Receive.
void Ft12RoundTrip(serial::Exchange& exchange);

}  // namespace ft12
