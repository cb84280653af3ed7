// The polled task.
#include "game/net/sk_task.h"

skTask::skTask(Function function) : function_(function) { Register("skTask"); }

skTask::~skTask() {
  Unregister();
  Disable();
}

// A null function is tolerated: Poll then does nothing, even when enabled.
void skTask::Poll() {
  if (enabled_ && function_) function_();
}
