/*
 * Lets a typed character through when it is in one fixed set; otherwise shows two sample numbers
 * and zeroes the key.
 */
#include "dialogs/NumberKeyFilter.h"

#include <string_view>

namespace dialogs {

namespace {

constexpr std::u16string_view Admitted = u"\b+,-0123456789Ee";

}  // namespace

void NumberKeyFilter(ui::Application& app, char16_t& key) {
  if (Admitted.find(key) != std::u16string_view::npos) return;
  app.MessageBox("Допустимые форматы ввода:\r\n     +123,4567\r\n     -1,234567e2", "Неизвестный символ!");
  key = 0;
}

}  // namespace dialogs
