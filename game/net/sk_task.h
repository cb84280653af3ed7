// skTask: a plain function that the network timer runs on every poll while
// the task is enabled. The session layer keeps one for its housekeeping.
#pragma once

#include "game/net/sk_linx.h"

#include <atomic>

class skTask : public skLinx {
 public:
  using Function = void (*)();

  // Registered as "skTask", disabled.
  explicit skTask(Function function);
  ~skTask() override;

  void Enable() { enabled_ = true; }
  void Disable() { enabled_ = false; }
  bool IsEnabled() const { return enabled_; }
  void Poll() override;

 private:
  Function function_;
  // Set on the main thread, read on the timer thread.
  std::atomic<bool> enabled_{false};
};
