#include "platform/DecimalSeparator.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace platform {

char DecimalSeparator() {
  // An empty name takes the category from the environment without touching the global locale.
  const locale_t userLocale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (userLocale == static_cast<locale_t>(0)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, userLocale);
  const char separator = radix != nullptr && std::strlen(radix) == 1 ? radix[0] : '.';
  freelocale(userLocale);
  return separator;
}

}  // namespace platform
