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

void VisitArtifact(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitOneWayTeleporter(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitTwoWayTeleporter(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitSpellScroll(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitBuyAttackOrDefense(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitArtifactDigSite(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitGoldGift(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitMoraleMovementObject3(advManager&, hero&, mapCell*, mapPoint, bool) {}
void HalveWeakestStack(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitHazardTeleporter(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitResourceGift(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitSkillTeacher(advManager&, hero&, mapCell*, mapPoint, bool) {}


void OpenMarketAtTradingPost(hero&) {}
void OpenMarketAtArtifactMerchant(hero&, int) {}
void RunTavernAtObject(mapPoint) {}
void RunThievesGuildWindow(int) {}
void RunUniversityWindow(hero&, skillSet&) {}

int ShowShipyardWindow() { return 30722; }
