// The text of one frame of the trace for `mv90ctl decode`: what the frame says, in the
// protocol's own terms and the panel's units, and what is wrong with it.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "ft12/Ft12Inspect.h"
#include "link/Panel.h"
#include "modbus/ModbusInspect.h"

namespace app {

struct FrameText {
  std::string Text;
  std::vector<std::string> Faults;  // cut, bad checksum or CRC, an answer to another request
};

// Device types by address, learnt from the identification replies of the trace, so that an
// object or register is named as the instrument at that address means it.
using DeviceTypes = std::map<uint8_t, uint8_t>;

// FT1.2, a frame sent or received; a reply is read against the request before it, when
// there is one.
FrameText Ft12FrameText(const ft12::FrameInspection& frame, bool sent, const ft12::FrameInspection* request,
                        DeviceTypes& types);
// Modbus RTU: a request, or a reply read against the request before it.
FrameText ModbusRequestText(const modbus::FrameInspection& frame, const DeviceTypes& types);
FrameText ModbusReplyText(const modbus::FrameInspection& reply, const modbus::FrameInspection* request,
                          DeviceTypes& types);

// Shared by both: a quantity as the panel shows it, without the panel's padding
// ("Ua = 230.00 B"); a run of bytes in hexadecimal; a device type with its model line.
std::string QuantityValue(serial::Quantity quantity, float value);
std::string Hex(std::span<const uint8_t> bytes);
// "1 byte", "2 bytes".
std::string Counted(size_t n, const std::string& noun);
std::string Hex2(unsigned value, int digits = 2);
std::string IdentificationText(uint8_t type, uint8_t version);
std::string UserText(std::span<const uint8_t> oemBytes);
std::string BaudCodeText(uint8_t code);
std::string ProtocolCodeText(uint8_t code);

}  // namespace app
