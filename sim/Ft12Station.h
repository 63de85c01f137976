// An FT1.2 secondary station in unbalanced mode (IEC 60870-5-2): checks the frames of the
// primary, honours the frame count bit, and answers reset of link, link status, class 1
// and class 2 requests and user data. Address 255 is the broadcast: carried out, never
// answered.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/Ft12Objects.h"
#include "sim/Instrument.h"

namespace sim {

enum class Reach { None, Own, Broadcast };

class Ft12Station {
 public:
  explicit Ft12Station(Instrument& instrument) : instrument_(instrument), objects_(instrument) {}

  // Whether a frame is sound (start and end bytes, checksum, from a primary) and addressed
  // to this station or to all.
  Reach Reaches(const std::vector<uint8_t>& frame) const;
  // Answers a frame that reaches the station; empty when nothing goes back. A frame with
  // FCV and the FCB of the one before gets the previous answer again, and is not carried
  // out a second time.
  std::vector<uint8_t> Handle(const std::vector<uint8_t>& frame, int64_t atUs);

 private:
  std::vector<uint8_t> Serve(uint8_t control, const std::vector<uint8_t>& frame, int64_t atUs);
  std::vector<uint8_t> AnswerUserData(const std::vector<uint8_t>& frame, int64_t atUs);
  std::vector<uint8_t> Fixed(uint8_t function) const;
  std::vector<uint8_t> Variable(const std::vector<uint8_t>& asdu) const;
  uint8_t AccessDemand() const;

  Instrument& instrument_;
  Ft12Objects objects_;
  std::optional<bool> lastFcb_;
  std::vector<uint8_t> lastAnswer_;
};

}  // namespace sim
