/*
 * Splits a fuzz input into set-up bytes and replies, and writes seeds in the same layout. Byte and
 * Replies share one read position, so set-up bytes must be taken before Replies consumes the rest.
 */
#include "FuzzInput.h"

#include <algorithm>
#include <stdexcept>

namespace fuzz {

uint8_t FuzzInput::Byte() { return at_ < size_ ? data_[at_++] : 0; }

std::deque<Reply> FuzzInput::Replies() {
  std::deque<Reply> replies;
  while (at_ + 2 <= size_) {
    const size_t length = data_[at_];
    const uint8_t mode = data_[at_ + 1];
    at_ += 2;
    // With a length of 10 and 4 bytes left, 4 are taken.
    const size_t taken = std::min(length, size_ - at_);
    replies.push_back({Bytes(data_ + at_, data_ + at_ + taken), mode & ModeTurnaroundMask, (mode & ModeCut) != 0,
                       (mode & ModeCrc) != 0});
    at_ += taken;
  }
  return replies;
}

SeedWriter& SeedWriter::Byte(uint8_t b) {
  input_.push_back(b);
  return *this;
}

SeedWriter& SeedWriter::Answer(const Bytes& data, uint8_t mode) {
  // The length is stored in one byte, so a longer reply would wrap.
  if (data.size() > 255) throw std::length_error("a seed reply holds at most 255 bytes");
  input_.push_back(uint8_t(data.size()));
  input_.push_back(mode);
  input_.insert(input_.end(), data.begin(), data.end());
  return *this;
}

}  // namespace fuzz
