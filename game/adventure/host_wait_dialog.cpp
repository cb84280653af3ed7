// The lobby client's wait for its host after the start.
#include "game/adventure/host_wait_dialog.h"

#include "game/heroes/creature_table.h"
#include "game/net/net_session.h"
#include "game/resources/text_tables.h"

namespace {

constexpr int kTextWaitingForHost = 534;
constexpr const char* kWaitFont = "medfont.fnt";
constexpr int kStandingGroup = 0;

// An index below 0 or from kCreatureCount up gives an empty name, so gCreatureTraits is not read
// out of bounds.
const char* creatureSprite(int creature) {
  if (creature < 0 || creature >= kCreatureCount) return "";
  return gCreatureTraits[static_cast<size_t>(creature)].spriteName;
}

}  // namespace

CHostWaitDlg::CHostWaitDlg(int32_t hostNetId, int creature) : hostNetId_(hostNetId) {
  SetAnimation(GeneralTextOrEmpty(kTextWaitingForHost).c_str(), kWaitFont, creatureSprite(creature), kStandingGroup);
}

int CHostWaitDlg::HandleMessage(uiEvent* event) {
  // The base class handles the event first, and its answer stands unless the host's message has
  // arrived.
  const int animated = CAnimatedDlg::HandleMessage(event);
  netMessagePtr message = GetNextNetMessage(true);
  // Whatever another machine says meanwhile is dropped.
  if (!message || message->senderId != hostNetId_) return animated;
  // Stored before closing, so RunHostWait can still collect it after RunModal returns.
  message_ = std::move(message);
  return Close(event);
}

netMessagePtr RunHostWait(int32_t hostNetId) {
  CHostWaitDlg dialog(hostNetId, ChooseWaitCreature(false));
  dialog.RunModal();
  // Ownership passes to the caller here, so the message outlives the local dialog.
  return dialog.TakeMessage();
}
