/*
 * Answers the exchange engine from the window's controls at the moment of each call, keeping no
 * copies, so a changed selection counts from the next call on.
 */
#include "shell/MainWindowLink.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace shell {

namespace {

constexpr int DefaultBaud = 19200;

}  // namespace

std::string MainWindowLink::PortName() const {
  const int index = controls_.ComboBoxNumCom.ItemIndex();
  if (index < 0) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return controls_.ComboBoxNumCom.Items()[size_t(index)];
}

int MainWindowLink::BaudRate() const {
  const std::string& text = controls_.ComboBoxBaudRate.Text();
  // atoi reads leading digits and gives 0 without them: "9600 baud" yields 9600, while "abc" falls
  // back to 19200.
  const int baud = text.empty() ? 0 : std::atoi(text.c_str());
  return baud > 0 ? baud : DefaultBaud;
}

void MainWindowLink::ReplyCame() {
  ui::ProgressBar& bar = controls_.ProgressBar1;
  bar.SetPosition(bar.Position() + 1);
  if (bar.Position() == bar.Max) bar.SetPosition(0);
}

}  // namespace shell
