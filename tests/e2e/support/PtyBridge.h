// Two pseudo-terminals joined back to back, like a null-modem cable between two serial
// ports: what one program writes to one slave path arrives at the other slave path, and
// back. A thread copies the bytes between the two masters as they come, without pacing.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace e2e {

class PtyBridge {
 public:
  PtyBridge();   // throws std::runtime_error when the system gives no pseudo-terminal
  ~PtyBridge();  // stops the thread and closes both pairs
  PtyBridge(const PtyBridge&) = delete;
  PtyBridge& operator=(const PtyBridge&) = delete;

  const std::string& PathA() const { return a_.SlavePath; }
  const std::string& PathB() const { return b_.SlavePath; }

 private:
  struct Pair {
    int Master = -1;
    int Slave = -1;  // held open, so that a master never sees a hang-up between users
    std::string SlavePath;
  };
  static Pair OpenPair();
  static void ClosePair(Pair& pair);
  void Run();

  Pair a_;
  Pair b_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace e2e
