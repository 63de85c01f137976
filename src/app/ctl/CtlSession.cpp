#include "app/ctl/CtlSession.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/ctl/NamedTexts.h"
#include "platform/NumberParse.h"
#include "shell/FormMain.h"
#include "ui/Text.h"

namespace app {

int IndexOf(const std::vector<std::string>& items, const std::string& item) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return int(i);
  return -1;
}

void ClickAsUser(CtlSession& s, ui::Button& button) {
  s.App.Dispatch([&button] { button.Click(); });
}

bool TypeText(CtlSession& s, ui::Edit& edit, const std::string& text) {
  edit.SetText("");
  // A refused key may show a message box or just leave the text different, so both are compared.
  // The box is emptied first, as the typed keys would otherwise add to its old text.
  const int before = s.Report.MessageBoxes;
  for (char16_t key : ui::Utf8ToUtf16(text)) edit.TypeKey(key);
  return s.Report.MessageBoxes == before && edit.Text() == text;
}

std::string DialogNumber(const std::string& option, const std::string& value) {
  std::string typed = value;
  std::replace(typed.begin(), typed.end(), '.', ',');
  try {
    platform::ParseTypedNumber(typed);
  } catch (const std::exception& e) {
    // The message quotes the text as the user gave it.
    std::string why = e.what();
    const std::string quoted = "'" + typed + "'";
    if (const size_t at = why.find(quoted); at != std::string::npos) why.replace(at, quoted.size(), "'" + value + "'");
    throw std::invalid_argument(option + ": " + why);
  }
  return typed;
}

void PrintBoxes(const std::vector<ui::Edit*>& boxes) { PrintNamedTexts(ShownBoxes(boxes), false); }

void PrintPanel(CtlSession& s) { PrintNamedTexts(PanelTexts(s), false); }

void PrintLines(const ui::Memo& memo) {
  for (const std::string& line : memo.Lines()) std::cout << line << "\n";
}

void ArmTimeout(CtlSession& s, int seconds, std::function<std::string()> what) {
  // Widened before multiplying: the longest time-out of 1000000 s is 10^12 microseconds, too much
  // for a 32-bit int. what is called only when the time is up, so it can name what is awaited at
  // that moment.
  s.Backend.PostAt(s.App.Clock().NowUs() + int64_t{seconds} * 1000000, [seconds, what] {
    throw CtlInterrupt{ExitNoAnswer, "timed out after " + std::to_string(seconds) + " s waiting for " + what()};
  });
}

bool Identify(CtlSession& s) {
  serial::Exchange& link = s.Form.Link();
  link.OpenPort();
  serial::InstrumentService& service = s.Form.Service();
  service.ResetLink();
  const bool found = service.Identify(link.Address());
  link.ClosePort();
  return found;
}

std::string EscapeControls(const std::string& text) {
  std::string out;
  // The unsigned value matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would
  // be negative, pass the test for less than 0x20 and be escaped.
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace app
