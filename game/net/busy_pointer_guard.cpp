// The busy pointer guard.
#include "game/net/busy_pointer_guard.h"

#include "game/ui/mouse_manager.h"
#include "game/ui/wait_pointer.h"

namespace {
constexpr int kKeepSet = -1;

// The constructor calls this with busy true, the destructor with busy false. Without a mouse
// manager the frame branch does nothing.
void showFrame(bool waitPointer, bool busy) {
  if (waitPointer) {
    busy ? SetWaitPointer() : ClearWaitPointer();
  } else if (gMouseManager) {
    gMouseManager->SetPointer(busy ? kBusyFrame : kNormalFrame, kKeepSet);
  }
}
}  // namespace

busyPointerGuard::busyPointerGuard(bool waitPointer) : waitPointer_(waitPointer) { showFrame(waitPointer_, true); }

// Reads the flag as it stands now, which SetFlag may have changed since the constructor ran.
busyPointerGuard::~busyPointerGuard() { showFrame(waitPointer_, false); }
