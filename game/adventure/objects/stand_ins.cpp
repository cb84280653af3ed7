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

void VisitArtifactMerchant(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitTerrainRevealForGold(advManager&, hero&, mapCell*, mapPoint, bool) {}
void ShowObjectMessage(advManager&, hero&, mapCell*, mapPoint, bool, int) {}
void VisitGarrison(advManager&, hero&, mapCell*, mapPoint, bool) {}
void ComputerVisitsGarrison(advManager&, hero&, mapCell*, mapPoint, bool) {}
void RevealMessageObjects(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitObelisk(advManager&, hero&, mapCell*, mapPoint, bool) {}
void ComputerVisitsObelisk(advManager&, hero&, mapCell*, mapPoint, bool) {}
void RevealAroundObject(advManager&, hero&, mapCell*, mapPoint, bool, int) {}
void VisitSign(advManager&, hero&, mapCell*, mapPoint, bool, bool) {}
void VisitTavernObject(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitThievesGuild(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitMarketplace(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitTwoLevelPassage(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitUniversity(advManager&, hero&, mapCell*, mapPoint, bool) {}


bool AskAtWarMachineFactory(hero&) { return true; }

int ShowShipyardWindow() { return 30722; }
