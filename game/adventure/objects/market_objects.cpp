// The town's trades found on the map: the trading post's market, the
// tavern with its rumour and heroes for hire, and the thieves guild that
// tells how the players stand. Only a local human visits them.
#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/objects/stand_ins.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_texts.h"
#include "game/ui/requester.h"

namespace {

constexpr int kTextThievesGuild = 142;
// The map's guild tells as much as a town's guild of the highest level.
constexpr int kThievesGuildLevel = 99;

}  // namespace

void VisitTavernObject(advManager& manager, hero&, mapCell*, mapPoint position, bool) {
  RunTavernAtObject(position);
  // A hero hired there joins the list.
  if (manager.window) manager.window->UpdateHeroList(-1, true, true);
}

void VisitThievesGuild(advManager& manager, hero&, mapCell*, mapPoint, bool) {
  ShowRequester(AdventureEventText(kTextThievesGuild).c_str(), kRequesterOk);
  RunThievesGuildWindow(kThievesGuildLevel);
  manager.RedrawAdventureScreen(false);
}

void VisitMarketplace(advManager&, hero& visitor, mapCell*, mapPoint, bool) { OpenMarketAtTradingPost(visitor); }
