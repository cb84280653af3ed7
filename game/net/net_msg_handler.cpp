// The handler protocol and the default handling of messages.
#include "game/net/net_msg_handler.h"

#include "game/net/net_game_hooks.h"
#include "game/net/net_messenger.h"
#include "game/net/net_notice.h"
#include "game/net/net_session.h"
#include "game/resources/text_tables.h"
#include "game/shell/termination.h"

namespace {
// Moves messages one at a time from the messenger's queue to the running screen, with one parked
// slot for a message that must wait. ProcessMessage empties that slot before it takes anything
// new, so a parked message is handled ahead of those still queued. The slot and the hold flag
// travel from handler to handler through SetHandler, which is also how a pause gives them back.
constexpr int kFatalNetworkErrorText = 329;
}

CNetMsgHandler::~CNetMsgHandler() {
  if (gNetMessenger && gNetMessenger->GetHandler() == this) gNetMessenger->SetHandler(nullptr);
}

void CNetMsgHandler::TakeStateFrom(CNetMsgHandler& other) {
  if (&other == this) return;
  hold_ = other.hold_;
  parked_ = std::move(other.parked_);
}

int CNetMsgHandler::ProcessMessage(bool hold, bool* got) {
  if (got) *got = false;
  // Set before any handling, because HandleDefaultNetMessage reads it to choose between parking
  // and acting.
  hold_ = hold;
  if (parked_) {
    if (hold) {
      if (got) *got = true;
      return 0;
    }
    // The slot is empty by the time HandleMessage runs, so it may park again.
    return HandleMessage(std::move(parked_));
  }
  netMessagePtr message = GetNextNetMessage(true);
  if (!message) return 0;
  if (got) *got = true;
  return HandleMessage(std::move(message));
}

CNetMsgHandlerPause::CNetMsgHandlerPause() {
  if (!gNetMessenger) return;
  messenger_ = gNetMessenger;
  previous_ = gNetMessenger->GetHandler();
  gNetMessenger->SetHandler(this);
}

// The base destructor runs afterwards and, finding this handler no longer installed, changes
// nothing.
CNetMsgHandlerPause::~CNetMsgHandlerPause() {
  // Only into the messenger it paused: a game that ended meanwhile has none.
  if (messenger_ && gNetMessenger == messenger_) gNetMessenger->SetHandler(previous_);
}

int CNetMsgHandlerPause::ProcessMessage(bool /*hold*/, bool* got) {
  if (got) *got = false;
  return 0;
}

int CNetMsgHandlerPause::HandleMessage(netMessagePtr /*message*/) { return 0; }

void HandleDefaultNetMessage(CNetMsgHandler& handler, netMessagePtr message) {
  if (!message) return;
  switch (message->type) {
    case kNetMsgHostGone:
      if (handler.GetHold()) {
        handler.SetPendingMessage(std::move(message));
        return;
      }
      if (gNetGameHooks.handleNewHost) gNetGameHooks.handleNewHost();
      break;
    case kNetMsgFatalError:
      ShowNetworkNotice(GetGeneralText(kFatalNetworkErrorText));
      TerminateGame(nullptr);
      break;
    default:
      break;
  }
}
