#include "shell/TraceRefusal.h"

namespace shell {

std::string TraceRefusedText(platform::FileRefusal refusal, const std::string& file) {
  switch (refusal) {
    case platform::FileRefusal::HeldByAnother:
      return "Журнал обмена " + file +
             " уже ведёт другая программа (ещё одна копия этой программы или mv90ctl).\r\n"
             "Запустите программу из другой папки или закройте ту программу.";
    case platform::FileRefusal::Denied:
      return "Нет прав на запись в папку, из которой запущена программа: журнал обмена " + file +
             " не может быть создан.\r\nЗапустите программу из папки, в которую разрешена запись.";
    default:
      return "Журнал обмена " + file +
             " не может быть создан в папке, из которой запущена программа.\r\n"
             "Запустите программу из папки, в которую разрешена запись.";
  }
}

}  // namespace shell
