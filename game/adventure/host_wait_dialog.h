// The wait of a lobby's client after the host has started the game: a
// creature stands under the text until the next message of the host
// comes, which ends it.
#pragma once

#include "game/adventure/wait_dialogs.h"

#include <cstdint>

class CHostWaitDlg : public CAnimatedDlg {
 public:
  CHostWaitDlg(int32_t hostNetId, int creature);
  int HandleMessage(uiEvent* event) override;
  netMessagePtr TakeMessage() { return std::move(message_); }

 private:
  netMessagePtr message_;
  int32_t hostNetId_;
};

// Runs the wait: the host's message that ended it (null when none came).
netMessagePtr RunHostWait(int32_t hostNetId);
