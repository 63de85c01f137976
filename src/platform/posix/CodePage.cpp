/*
 * On POSIX the OEM code page is always CP866, converted by the shared table functions.
 */
#include "platform/CodePage.h"

#include "platform/CodePageTables.h"

namespace platform {

std::string OemToUtf8(const uint8_t* bytes, size_t n) { return Cp866ToUtf8(bytes, n); }

std::vector<uint8_t> Utf8ToOem(const std::string& utf8) { return Utf8ToCp866ViaCp1251(utf8); }

}  // namespace platform
