// The stand-ins of the map objects' handlers whose rules are built later
// (and of the human side of the objects the dispatcher handles in place):
// until its family's file holds the handler, a visit of one does nothing.
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/objects/stand_ins.h"

#include "game/adventure/adv_manager.h"
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/town/town_record.h"
#include "game/ui/requester.h"

// The tavern dialog replaces it.
void RunTavernAtObject(mapPoint) {}
// The thieves guild's window replaces it.
void RunThievesGuildWindow(int) {}
// The university's window replaces it.
void RunUniversityWindow(hero&, skillSet&) {}
