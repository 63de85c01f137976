// What the window says when its trace file cannot be created in the folder it was started in:
// the cause in the user's language and the way out.
#pragma once

#include <string>

#include "platform/ExclusiveFile.h"

namespace shell {

std::string TraceRefusedText(platform::FileRefusal refusal, const std::string& file);

// The first line of what «Старт» says when it finds no trace to write the exchange to.
inline constexpr const char* NoTraceStartText = "Обмен не начат: его журнал не может быть записан.\r\n";

}  // namespace shell
