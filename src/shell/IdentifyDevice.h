// Device identification at Start: the identification request of the selected protocol,
// then, when no known instrument answers, the automatic search and the not-found message.
#pragma once

#include <cstdint>
#include <functional>

#include "link/Exchange.h"
#include "ui/Controls.h"

namespace shell {

inline constexpr const char* NotFoundCaption = "                   Ошибка!";
inline constexpr const char* NotFoundMessage =
    "            Прибор не найден.\r\n"
    "            Возможные причины:\r\n"
    "- не включен прибор;\r\n"
    "- неправильно или не подключен кабель;\r\n"
    "- неправильно установлен СОМ-порт;\r\n"
    "- неправильно установлена скорость обмена.";

// With the port open: resets the link and sends the identification request of the selected
// protocol to the address box's value. True when an instrument was accepted there or by the
// search (DeviceFound true, port open, and after a search Start pressed again); false after
// the not-found message, with the port closed. openSearchDialog shows the search modally; it
// may be empty.
bool IdentifyDevice(serial::Exchange& exchange, ui::SpeedButton& speedButtonStart,
                    const std::function<void()>& openSearchDialog);

}  // namespace shell
