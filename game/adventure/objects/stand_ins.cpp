// The stand-ins of the map objects' handlers whose rules are built later
// (and of the human side of the objects the dispatcher handles in place):
// until its family's file holds the handler, a visit of one does nothing.
#include "game/adventure/objects/visit_handlers.h"

#include "game/adventure/adv_manager.h"
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/town/town_record.h"
#include "game/ui/requester.h"

namespace {

// Why a hero at an enemy town's gate is not fought: that battle is a siege.
constexpr int kTextNoSiegeYet = 800;

}  // namespace

void VisitLandingObject(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitArtifact(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitEventObject(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitBoat(advManager&, hero&, mapCell*) {}
void VisitKeyGate(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitKeyGiver(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitRevealObject(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitDwelling(advManager&, hero&, mapCell*, mapPoint, bool) {}
// The meeting of two heroes comes with the hero encounters' handlers. Until
// then, and until a town's defenders can be besieged, a human whose hero
// reaches an enemy defending its town from the gate is told why no battle
// comes.
void VisitHero(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!human || !cell || !gGame || !IsValidHeroId(static_cast<int>(cell->value))) return;
  const hero& other = gGame->heroes[cell->value];
  if (other.owner < 0 || gGame->AreAllies(other.owner, visitor.owner)) return;
  const int townIndex = gGame->FindTownAt(position.x(), position.y(), position.level());
  if (townIndex < 0 || static_cast<size_t>(townIndex) >= gGame->towns.size()) return;
  manager.PutCurrentHeroOnMap(false, true);
  const std::string text =
      FormatString(GeneralTextOrEmpty(kTextNoSiegeYet).c_str(), other.name, gGame->towns[townIndex].name);
  ShowRequester(text.c_str(), kRequesterOk);
}
void VisitFlaggedObject(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitOneWayTeleporter(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitTwoWayTeleporter(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitMine(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitCaptiveHero(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitRecruitObject(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitSeerHut(advManager&, hero&, questRecord*) {}
void VisitShipyard(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitSpellScroll(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitBuyAttackOrDefense(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitArtifactDigSite(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitGoldGift(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitMoraleMovementObject3(advManager&, hero&, mapCell*, mapPoint, bool) {}
void HalveWeakestStack(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitHazardTeleporter(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitResourceGift(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitSkillTeacher(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitAltarOfSacrifice(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitArtifactMerchant(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitTerrainRevealForGold(advManager&, hero&, mapCell*, mapPoint, bool) {}
void ShowObjectMessage(advManager&, hero&, mapCell*, mapPoint, bool, int) {}
void VisitGarrison(advManager&, hero&, mapCell*, mapPoint, bool) {}
void ComputerVisitsGarrison(advManager&, hero&, mapCell*, mapPoint, bool) {}
void VisitHillFort(advManager&, hero&, mapCell*, mapPoint, bool) {}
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
void VisitWarMachineFactory(advManager&, hero&, mapCell*, mapPoint, bool) {}

