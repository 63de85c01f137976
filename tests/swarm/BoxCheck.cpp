/*
 * Compares box texts with those remembered from the previous call and holds each changed,
 * non-empty one to the bytes of the reply. The constructor takes the first set of texts, so what a
 * box shows by then is not judged. Check has to run after every exchange, or a change would be
 * measured against a later reply than its own.
 */
#include "BoxCheck.h"

#include <bit>
#include <cctype>
#include <cstdlib>

#include "ReplyChecks.h"
#include "Violation.h"
#include "platform/DecimalSeparator.h"
#include "platform/NumberFormat.h"

namespace swarm {

namespace {

// The number of a "Label = number unit" text, without the blanks and the unit after it.
std::string NumberOf(const std::string& text, size_t at) {
  std::string number = text.substr(at);
  // Trims from the end, so "12,50 kV" leaves "12,50". Stopping at N and F as well keeps the
  // letters of a number shown as NAN or INF.
  while (!number.empty() && !std::isdigit(uint8_t(number.back())) && number.back() != 'N' && number.back() != 'F')
    number.pop_back();
  return number;
}

// "12,50" has its separator at index 2, so 5 - 2 - 1 = 2 decimals.
int DecimalsOf(const std::string& number, char separator) {
  const size_t at = number.find(separator);
  return at == std::string::npos ? 0 : int(number.size() - at - 1);
}

// A single of the reply, at any place, formatted as the box formats it, gives this number.
bool FormattedFromReply(const std::string& number, std::span<const uint8_t> usable) {
  const char separator = platform::DecimalSeparator();
  const int decimals = DecimalsOf(number, separator);
  // Writing the bound as i + 4 keeps a reply shorter than four bytes from wrapping the unsigned
  // size.
  for (size_t i = 0; i + 4 <= usable.size(); ++i) {
    const uint32_t bits = uint32_t(usable[i]) | uint32_t(usable[i + 1]) << 8 | uint32_t(usable[i + 2]) << 16 |
                          uint32_t(usable[i + 3]) << 24;
    // The box holds a rounded number, so the texts are compared, not the floats.
    if (platform::FormatFixed(std::bit_cast<float>(bits), decimals, 0, separator) == number) return true;
  }
  return false;
}

}  // namespace

BoxCheck::BoxCheck(std::vector<ui::Edit*> boxes, const ui::Edit* status) : boxes_(std::move(boxes)), status_(status) {
  for (const ui::Edit* box : boxes_) shown_.push_back(box->Text());
}

void BoxCheck::Check(std::span<const uint8_t> usable) {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    const std::string& text = boxes_[i]->Text();
    if (text == shown_[i]) continue;
    // Stored for an empty text too, so a value that returns after the box was cleared counts as a
    // change and is checked again.
    shown_[i] = text;
    if (text.empty()) continue;
    CheckBox(*boxes_[i], usable);
    ++checked_;
  }
}

void BoxCheck::CheckBox(const ui::Edit& box, std::span<const uint8_t> usable) const {
  const std::string& text = box.Text();
  const std::string where = box.Name() + " shows \"" + text + "\"";
  Require(!usable.empty(), where + " after an exchange that brought no valid reply");
  // With no status box status_ is null and matches no box. The text is read as hex: "000A" is 10.
  if (&box == status_) {
    Require(fuzz::HoldsUint16(usable, uint16_t(std::strtoul(text.c_str(), nullptr, 16))),
            where + ", a status the reply did not bring");
    return;
  }
  const size_t label = text.find("= ");
  if (label == std::string::npos) return;  // the user text and the clock
  Require(FormattedFromReply(NumberOf(text, label + 2), usable), where + ", a value the reply did not bring");
}

}  // namespace swarm
