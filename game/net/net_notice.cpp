// Notices to the player.
#include "game/net/net_notice.h"

#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <cstdio>

// Shows the text in a requester or prints it, with null turned into an empty text first.
void ShowNetworkNotice(const char* text) {
  if (!text) text = "";
  if (gWindowManager) {
    ShowRequester(text, kRequesterOk);
  } else {
    std::fprintf(stderr, "%s\n", text);
  }
}
