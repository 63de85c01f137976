#include "link/PortErrorText.h"

namespace serial {

namespace {

using platform::OpenFailure;

struct CauseRow {
  OpenFailure Cause;
  const char* Window;
  const char* Ctl;
};

// Only Linux reports PermissionDenied (Windows says "access denied" for a port another program
// holds as well: BusyOrNotPermitted), so its fix names the group of the serial ports there.
constexpr CauseRow kCauses[] = {
    {OpenFailure::NoSuchPort, "Нет такого порта.", "no such port ('mv90ctl ports' lists the ports there are)"},
    {OpenFailure::PermissionDenied,
     "Нет прав на доступ к порту: добавьте пользователя в группу dialout "
     "(sudo usermod -aG dialout $USER) и войдите в систему заново.",
     "permission denied: this user may not open the port; add the user to the group of the serial ports with "
     "'sudo usermod -aG dialout $USER', then log in again"},
    {OpenFailure::Busy, "Порт занят другой программой.",
     "busy: held by another program (the port is opened exclusively); end that program first"},
    {OpenFailure::BusyOrNotPermitted, "Порт занят другой программой, или нет прав на доступ к нему.",
     "busy or not permitted: another program holds the port (it is opened exclusively), or this user may not "
     "open it"},
    {OpenFailure::NotSerialPort, "Это не последовательный порт.", "not a serial port"},
};

}  // namespace

PortErrorText OpenErrorText(const platform::OpenError& error) {
  for (const CauseRow& row : kCauses)
    if (row.Cause == error.Cause) return {row.Window, row.Ctl};
  const std::string& text = error.SystemText;
  const bool ended = !text.empty() && text.back() == '.';
  return {"Системная ошибка: " + text + (ended ? "" : "."), "cannot be opened: " + text};
}

std::string OpenErrorMessage(const platform::OpenError& error) {
  return std::string(OpenErrorFirstLine) + "\r\n" + OpenErrorText(error).Window;
}

PortErrorText LostPortText(const std::string& port) {
  return {"Потеряна связь с СОМ-портом " + port + ": порт отключён.\r\nПодключите его снова и повторите.",
          "connection lost: the port is gone (unplugged?)"};
}

}  // namespace serial
