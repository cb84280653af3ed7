// What the adventure map does of parts not built yet: the map's view,
// visits and dialogs; each does the least said beside it.
#include "game/adventure/stand_ins.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_view.h"
#include "game/heroes/hero_record.h"
#include "game/pathfind/path_finder.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/turn_globals.h"
#include "game/town/town_record.h"
#include "game/ui/mouse_manager.h"

// The town list of the town portal: the nearest team town without a
// visitor, -1 when none.
int ChooseTownForPortal(const hero& h) {
  int nearest = -1;
  long best = 0;
  for (const town& each : gGame->towns) {
    if (!IsPortalTown(h, each)) continue;
    const long dx = each.x - h.placement.x, dy = each.y - h.placement.y;
    if (nearest < 0 || dx * dx + dy * dy < best) {
      nearest = each.id;
      best = dx * dx + dy * dy;
    }
  }
  return nearest;
}
