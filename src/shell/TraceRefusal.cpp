#include "shell/TraceRefusal.h"

namespace shell {

std::string TraceRefusedText(platform::FileRefusal refusal) {
  switch (refusal) {
    case platform::FileRefusal::HeldByAnother:
      return "Журнал обмена io_debug.txt в этой папке уже ведёт другая программа (ещё одна копия этой "
             "программы или mv90ctl).\r\nЗапустите программу из другой папки или закройте ту программу.";
    case platform::FileRefusal::Denied:
      return "Нет прав на запись в папку, из которой запущена программа: журнал обмена io_debug.txt не может "
             "быть создан.\r\nЗапустите программу из папки, в которую разрешена запись.";
    default:
      return "Журнал обмена io_debug.txt не может быть создан в папке, из которой запущена программа.\r\n"
             "Запустите программу из папки, в которую разрешена запись.";
  }
}

}  // namespace shell
