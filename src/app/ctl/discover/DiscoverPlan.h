// What mv90ctl discover tries: the addresses and the line settings, read from its options,
// the settings in the order it tries them, and how long the sweep lasts when nothing answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

enum class Protocol { Ft12, Modbus };

// One setting of the line: the protocol with its framing, at one baud rate.
struct LineSetting {
  Protocol LinkProtocol;
  int Baud;
  bool operator==(const LineSetting&) const = default;
};

// "ft12" or "modbus", as the options name them.
const char* ProtocolName(Protocol protocol);

// Each throws std::invalid_argument naming the option. The result is in ascending order, each
// item once, whatever the order and repeats of the list.
// "0-10,17": addresses 0 to 255, single ones and ranges.
std::vector<uint8_t> ParseAddressList(const std::string& text);
// "19200,9600": baud rates of the window's list.
std::vector<int> ParseBaudList(const std::string& text);
// "ft12,modbus".
std::vector<Protocol> ParseProtocolList(const std::string& text);

// Every baud rate with every protocol, the likely ones first: the selected baud rate, then
// 19200 and 9600, then the others in the order of the window's list; at each baud rate the
// selected protocol first.
std::vector<LineSetting> OrderSettings(const std::vector<int>& bauds, const std::vector<Protocol>& protocols,
                                       const LineSetting& selected);

// One identification exchange that brings no reply, as the exchange engine times it: the
// transmit pause of the request's frame, then one period of the reply timer.
int SilentExchangeMs(const LineSetting& setting);
// The sweep of that many addresses at each setting when nothing answers.
int64_t SilentSweepMs(const std::vector<LineSetting>& settings, size_t addresses);

// "3 min 55.3 s", "0.8 s".
std::string DurationText(int64_t ms);

}  // namespace app
