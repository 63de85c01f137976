// A message-driven timer: its tick reaches OnTimer only while messages are processed, at
// most one tick is pending at a time, and enabling it starts a new period.
#pragma once

#include <cstdint>

#include "ui/Controls.h"

namespace ui {

class Application;

class Timer {
 public:
  explicit Timer(Application& app);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return intervalMs_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  NotifyEvent OnTimer;

  // For the message loop: when the next tick is due, and taking a due tick.
  int64_t DueUs() const { return dueUs_; }
  bool TakeDueTick(int64_t nowUs);

 private:
  void Restart();

  Application& app_;
  int intervalMs_ = 1000;
  bool enabled_ = false;
  int64_t dueUs_ = 0;
};

}  // namespace ui
