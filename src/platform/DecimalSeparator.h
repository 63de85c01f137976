// The decimal separator of the user's regional settings, for the numbers the program shows.
#pragma once

namespace platform {

// Linux: the decimal point of the user's numeric locale, as the environment names it (LC_ALL,
// then LC_NUMERIC, then LANG): ',' for a Russian locale such as ru_RU.UTF-8, '.' for C or
// en_US. The process's own locale is left as it is. '.' when the locale named is not installed
// or its decimal point is not a single byte.
// Windows: the decimal symbol of the user's regional settings; '.' when it is not one ASCII
// character.
char DecimalSeparator();

}  // namespace platform
