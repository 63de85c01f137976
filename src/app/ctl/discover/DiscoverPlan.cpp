#include "app/ctl/discover/DiscoverPlan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <stdexcept>

#include "app/ctl/CtlSession.h"
#include "catalog/BaudRates.h"
#include "ft12/Ft12Identify.h"
#include "link/Exchange.h"
#include "modbus/ModbusIdentify.h"

namespace app {

namespace {

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    items.push_back(text.substr(start, comma - start));
  items.push_back(text.substr(start));
  return items;
}

// An address in decimal digits, or -1.
int AddressOf(const std::string& text) {
  if (text.empty() || text.size() > 3 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return -1;
  const int value = std::stoi(text);
  return value <= 255 ? value : -1;
}

}  // namespace

const char* ProtocolName(Protocol protocol) { return protocol == Protocol::Ft12 ? "ft12" : "modbus"; }

std::vector<uint8_t> ParseAddressList(const std::string& text) {
  std::set<uint8_t> addresses;
  for (const std::string& item : SplitAtCommas(text)) {
    const size_t dash = item.find('-');
    const int first = AddressOf(item.substr(0, dash));
    const int last = dash == std::string::npos ? first : AddressOf(item.substr(dash + 1));
    if (first < 0 || last < 0)
      throw std::invalid_argument("--addresses: '" + item +
                                  "' is neither an address from 0 to 255 nor a range such as 0-10");
    if (last < first) throw std::invalid_argument("--addresses: the range " + item + " runs backwards");
    for (int a = first; a <= last; ++a) addresses.insert(uint8_t(a));
  }
  return {addresses.begin(), addresses.end()};
}

std::vector<int> ParseBaudList(const std::string& text) {
  std::set<int> bauds;
  for (const std::string& item : SplitAtCommas(text)) {
    if (!catalog::BaudItemIndex(item))
      throw std::invalid_argument("--bauds: '" + item + "' is not one of " + catalog::BaudListText());
    bauds.insert(std::stoi(item));
  }
  return {bauds.begin(), bauds.end()};
}

std::vector<Protocol> ParseProtocolList(const std::string& text) {
  std::set<Protocol> protocols;
  for (const std::string& item : SplitAtCommas(text)) {
    if (item != "ft12" && item != "modbus")
      throw std::invalid_argument("--protocols: '" + item + "' is neither ft12 nor modbus");
    protocols.insert(item == "ft12" ? Protocol::Ft12 : Protocol::Modbus);
  }
  return {protocols.begin(), protocols.end()};
}

std::vector<LineSetting> OrderSettings(const std::vector<int>& bauds, const std::vector<Protocol>& protocols,
                                       const LineSetting& selected) {
  std::vector<int> likely{selected.Baud, 19200, 9600};
  likely.insert(likely.end(), catalog::BaudRates.begin(), catalog::BaudRates.end());
  const Protocol other = selected.LinkProtocol == Protocol::Ft12 ? Protocol::Modbus : Protocol::Ft12;
  const auto has = [](const auto& list, const auto& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  };
  std::vector<int> tried;
  std::vector<LineSetting> order;
  for (const int baud : likely) {
    if (!has(bauds, baud) || has(tried, baud)) continue;
    tried.push_back(baud);
    for (const Protocol protocol : {selected.LinkProtocol, other})
      if (has(protocols, protocol)) order.push_back({protocol, baud});
  }
  return order;
}

int SilentExchangeMs(const LineSetting& setting) {
  std::array<uint8_t, 256> frame{};
  const int length = setting.LinkProtocol == Protocol::Ft12 ? ft12::Ft12IdentifyFrame(frame, 0)
                                                            : modbus::ModbusIdentifyFrame(frame, 0);
  return serial::TransmitPauseMs(length, setting.Baud) + serial::TimingForBaud(setting.Baud).Timer1IntervalMs;
}

int64_t SilentSweepMs(const std::vector<LineSetting>& settings, size_t addresses) {
  int64_t ms = 0;
  for (const LineSetting& setting : settings) ms += int64_t{SilentExchangeMs(setting)} * int64_t(addresses);
  return ms;
}

std::string DurationText(int64_t ms) {
  const int64_t tenths = (ms + 50) / 100;
  const std::string seconds = std::to_string(tenths % 600 / 10) + "." + std::to_string(tenths % 10) + " s";
  return tenths >= 600 ? std::to_string(tenths / 600) + " min " + seconds : seconds;
}

}  // namespace app
