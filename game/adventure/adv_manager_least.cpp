// What the adventure manager does of the map's view, sounds, bottom panels,
// visits and dialogs until those are built: each does the least said
// beside it.
#include "game/adventure/adv_manager.h"

#include "game/adventure/map_view.h"
#include "game/adventure/path_finder.h"
#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/turn_globals.h"
#include "game/ui/mouse_manager.h"

// No bottom panel, no dialogs behind these.
void advManager::RemoveBottomView() { bottomPanelKind = 0; }
void advManager::UpdateBottomView(bool, bool, bool) {}
void advManager::SetBottomViewMode(int mode, int) { bottomViewMode = mode; }
void advManager::DigForArtifact() {}
void advManager::CastSpellFromBook() {}
// Map events reached by a step do nothing.
void VisitMapEvent(advManager&, hero&, mapCell*, mapPoint, bool) {}
// No hero screen: nothing is dismissed.
int ShowHeroScreen(int, bool, bool, bool) { return 0; }
