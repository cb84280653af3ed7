// The passage between the surface and the underground: the hero comes out
// at its paired passage on the other level, after meeting a hero standing
// there; a passage without a partner leads nowhere.
#include "game/adventure/adv_manager.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/reveal_message.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/object_kinds.h"
#include "game/ui/requester.h"

namespace {

constexpr int kTextNoPartner = 153;
constexpr int kNoPartnerColumn = 255;
constexpr int kMeetingRadius = 1;

}  // namespace

void VisitTwoLevelPassage(advManager& manager, hero& visitor, mapCell* cell, mapPoint, bool human) {
  if (!cell || !gGame) return;
  const mapPoint partner = gGame->FindPairedExit(*cell);
  mapCell* far = gGame->map.CellAt(partner.x(), partner.y(), partner.level());
  if (partner.x() == kNoPartnerColumn || !far) {
    // A computer's turn never stops for a requester.
    if (human) ShowRequester(AdventureEventText(kTextNoPartner).c_str(), kRequesterOk);
    return;
  }
  if (far->kind == kObjectHero) {
    RevealAreaForCurrentPlayer(partner, kMeetingRadius);
    MeetHeroAtExit(manager, visitor, far, partner, human);
    if (visitor.owner < 0) return;
  }
  // Still held by a hero (an ally's meeting), the passage is not entered.
  if (far->kind == kObjectPairedExit) manager.TeleportHero(visitor, partner, nullptr, false, true, false);
}
