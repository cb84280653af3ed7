// The town's trades found on the map: the trading post's market, the
// tavern with its rumour and heroes for hire, and the thieves guild that
// tells how the players stand. Only a local human visits them.
#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/hero_record.h"
#include "game/shell/termination.h"
#include "game/state/turn_state.h"
#include "game/town/screens/market_window.h"
#include "game/town/screens/tavern_window.h"
#include "game/town/screens/thieves_guild_window.h"
#include "game/ui/requester.h"

#include <new>

namespace {

constexpr int kTextThievesGuild = 142;

}  // namespace

void VisitTavernObject(advManager& manager, hero&, mapCell*, mapPoint position, bool) {
  if (hero* hired = RunTavernWindow(true)) hired->Hire(gTurn.currentPlayerIndex, position);
  // A hero hired there joins the list.
  if (manager.window) manager.window->UpdateHeroList(-1, true, true);
}

void VisitThievesGuild(advManager& manager, hero&, mapCell*, mapPoint, bool) {
  ShowRequester(AdventureEventText(kTextThievesGuild).c_str(), kRequesterOk);
  // The map's guild tells everything.
  auto* guild = new (std::nothrow) TThievesGuildWindow(kGuildRankEverything);
  if (!guild) HandleOutOfMemory();
  guild->RunModal(false);
  delete guild;
  manager.RedrawAdventureScreen(false);
}

void VisitMarketplace(advManager&, hero&, mapCell*, mapPoint, bool) { OpenMarketForResources(); }
