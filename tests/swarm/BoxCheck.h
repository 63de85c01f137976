// Holds value boxes (the main window's, the snapshot dialog's) to the replies: a box whose text changed since the last
// exchange shows nothing, or a value that stands in the bytes of a valid reply to the request
// of that exchange (a number formatted from one of its singles, the status word in hex; the
// user text and the clock only where there was such a reply at all).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shell/FormMain.h"
#include "ui/Controls.h"

namespace swarm {

class BoxCheck {
 public:
  explicit BoxCheck(shell::TFormMain& form) : BoxCheck(form.ValueBoxes(), &form.EditStatus) {}
  // Boxes of "Label = number unit" texts, and the status box if there is one.
  BoxCheck(std::vector<ui::Edit*> boxes, const ui::Edit* status);

  // usable: the valid reply of the exchange just ended; empty when it brought none.
  void Check(std::span<const uint8_t> usable);
  // Box texts held to a reply so far.
  long Checked() const { return checked_; }

 private:
  void CheckBox(const ui::Edit& box, std::span<const uint8_t> usable) const;

  std::vector<ui::Edit*> boxes_;
  const ui::Edit* status_;
  std::vector<std::string> shown_;
  long checked_ = 0;
};

}  // namespace swarm
