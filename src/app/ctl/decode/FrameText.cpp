#include "app/ctl/decode/FrameText.h"

#include <cstdio>

#include "app/ctl/CtlSession.h"
#include "catalog/BaudRates.h"
#include "modbus/ModbusRegisters.h"
#include "platform/CodePage.h"
#include "shell/MeasurementPanel.h"
#include "shell/ModelTable.h"

namespace app {

std::string QuantityValue(serial::Quantity quantity, float value) {
  // The panel pads the number to its box; one blank is enough in a line of text.
  const std::string panel = shell::QuantityText(quantity, value, '.');
  std::string text;
  for (char c : panel)
    if (c != ' ' || text.empty() || text.back() != ' ') text.push_back(c);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Hex2(unsigned value, int digits) {
  char text[9];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string Hex(std::span<const uint8_t> bytes) {
  std::string text;
  for (uint8_t b : bytes) text += (text.empty() ? "" : " ") + Hex2(b);
  return text;
}

std::string Counted(size_t n, const std::string& noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

std::string IdentificationText(uint8_t type, uint8_t version) {
  const std::string model = shell::ModelLine(type, version);
  const std::string code = type >= 0x20 && type < 0x7F ? std::string(1, char(type)) : "\\x" + Hex2(type);
  return "type " + code + " version " + std::to_string(version) +
         (model.empty() ? " (not a known type)" : " (" + model + ")");
}

std::string UserText(std::span<const uint8_t> oemBytes) {
  size_t length = 0;
  while (length < oemBytes.size() && oemBytes[length] != 0) ++length;
  return "\"" + EscapeControls(platform::OemToUtf8(oemBytes.data(), length)) + "\"";
}

std::string BaudCodeText(uint8_t code) {
  const auto baud = catalog::BaudOfCode(code);
  return std::to_string(code) + (baud ? " (" + std::to_string(*baud) + " baud)" : " (no baud rate)");
}

std::string ProtocolCodeText(uint8_t code) {
  return std::to_string(code) + (code == 0 ? " (FT1.2)" : code == 1 ? " (Modbus RTU)" : " (no protocol)");
}

}  // namespace app
