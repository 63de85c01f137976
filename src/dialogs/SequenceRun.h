// One exchange sequence of a dialog at a time: a sequence processes window messages while it
// waits, so a second click of its button arrives inside it and must start nothing.
#pragma once

#include <utility>

namespace dialogs {

// Marks a sequence as running for its lifetime. Started() is false when one was already
// running; the mark is cleared however the sequence that set it ends.
class SequenceRun {
 public:
  explicit SequenceRun(bool& running) : running_(running), started_(!std::exchange(running, true)) {}
  ~SequenceRun() {
    if (started_) running_ = false;
  }
  SequenceRun(const SequenceRun&) = delete;
  SequenceRun& operator=(const SequenceRun&) = delete;
  bool Started() const { return started_; }

 private:
  bool& running_;
  bool started_;
};

}  // namespace dialogs
