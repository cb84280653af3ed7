// The outcomes of a monster encounter: the fight, the offer to flee, the
// monster joining for free or for gold, and the treasure it carries.
#include "game/adventure/adv_manager.h"
#include "game/adventure/map_screens.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/object_phrases.h"
#include "game/adventure/objects/map_monsters.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/creature_table.h"
#include "game/shell/format.h"
#include "game/shell/seam.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

namespace {

// Carries out what was decided for a wandering monster: it is fought, let go, or taken into the
// army free or for a price. The joining functions answer false when nothing came of the offer, and
// then the cell is unchanged. Whichever way the monster leaves, its object is removed from the map
// last, because its kind, count and treasure are all read from the cell. Human players are asked
// through requesters, while for the others the computer player's own valuation decides.
constexpr int kTextJoinQuestion = 86;
constexpr int kTextInsulted = 87;
constexpr int kTextJoinForGoldOne = 88;
constexpr int kTextJoinForGoldIntro = 89;
constexpr int kTextJoinForGoldMany = 90;
constexpr int kTextFleeQuestion = 91;

// Tells the map's victory condition that the monster at this position is gone, and checks for the
// end of the game only if that fulfils it.
void testDefeatMonster(const hero& h, mapPoint position) {
  if (gGame && gGame->header.victory.TestDefeatMonster(h, position)) CheckGameOver(0);
}

// The monster's creatures go into the hero's army; what does not fit goes
// through the join window (human) or the computer's own rule.
void joinArmy(hero& h, int type, int count, bool human) {
  // Add answers true when the creatures found room, and then no window or rule is needed.
  if (h.army.Add(type, count, -1)) return;
  if (human) {
    MapScreens().ShowMonsterJoinWindow(&h, type, count);
  } else {
    ComputerPlayer().FitCreaturesIntoArmy(&h, type, count);
  }
}

}  // namespace

// The battle writes the survivors into a local count, which then goes back into the cell. On
// outcome 0 the treasure and the victory check follow; the object goes only when no creature is
// left, so a monster that wins stays with reduced numbers.
void FightMapMonster(advManager& manager, hero& h, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  int survivors = MonsterCount(*cell);
  const int outcome =
      FightCreatureGuards(manager, h, cell->subtype, &survivors, position, -1, 0, 0, -1, 0, 0);
  // Only bits 0-11 are replaced. The disposition, the flag against fleeing and the treasure bits
  // stay, and GiveMonsterRewards still needs the last of these.
  cell->value = WithBits(cell->value, 0, 12, static_cast<uint32_t>(survivors));
  if (outcome == 0) {
    GiveMonsterRewards(manager, h, cell, human);
    testDefeatMonster(h, position);
  }
  if (survivors <= 0) RemoveVisitedObject(manager, cell, position, kDefeatFade);
}

// A yes, or a positive value for the computer player, leads to the normal fight. Otherwise the
// monster flees: it leaves the map without giving its treasure, yet still counts for the victory
// check.
void OfferFightMapMonster(advManager& manager, hero& h, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  const bool fight = human ? AskVisitQuestion(manager, FormatString(AdventureEventText(kTextFleeQuestion).c_str(),
                                                             CreatureNameOrEmpty(cell->subtype, true)))
                           : ComputerPlayer().EvaluateObjectAt(&h, position) > 0;
  if (fight) {
    FightMapMonster(manager, h, cell, position, human);
    return;
  }
  RemoveVisitedObject(manager, cell, position, kDefeatFade);
  testDefeatMonster(h, position);
}

bool MonsterJoinsHero(advManager& manager, hero& h, mapCell* cell, mapPoint position, bool insulted, bool human) {
  if (!cell) return false;
  const int type = cell->subtype;
  // Only a human can refuse here; a computer player accepts every free offer. The extra message on
  // a refusal appears only for an insulted monster.
  if (human && !AskVisitQuestion(manager, FormatString(AdventureEventText(kTextJoinQuestion).c_str(), CreatureNameOrEmpty(type, true)))) {
    if (insulted) ShowRequester(AdventureEventText(kTextInsulted).c_str(), kRequesterOk);
    return false;
  }
  joinArmy(h, type, MonsterCount(*cell), human);
  GiveMonsterRewards(manager, h, cell, human);
  if (human) manager.UpdateBottomView(false, true, true);
  RemoveVisitedObject(manager, cell, position, kDefeatFade);
  return true;
}

// The checks run from cheapest to final: known creature, owner, enough gold, then consent. Nothing
// is paid or changed before all of them pass, so a false answer leaves both the player and the
// monster as they were.
bool MonsterJoinsForGold(advManager& manager, hero& h, mapCell* cell, mapPoint position, bool insulted,
                         bool human) {
  if (!cell) return false;
  const int type = cell->subtype;
  const creatureTraits* traits = GetCreatureTraits(type);
  player* owner = h.GetOwnerPlayer();
  if (!traits || !owner) return false;
  const int count = MonsterCount(*cell);
  // The price is the full gold cost of every creature: 20 creatures at 300 gold each ask for 6000.
  const int price = count * traits->cost[kResourceGold];
  // A player who cannot pay is never shown the offer, and exactly the price is enough.
  if (owner->resources[kResourceGold] < price) return false;
  if (!human) {
    if (!ComputerPlayer().IsCreatureOfferWorth(&h, cell, type, count, price)) return false;
  } else {
    // A single creature has a text of its own with the singular name and no count; more than one
    // get an introduction followed by count, plural name and price.
    const std::string text =
        count == 1 ? FormatString(AdventureEventText(kTextJoinForGoldOne).c_str(), CreatureNameOrEmpty(type, false), price)
                   : AdventureEventText(kTextJoinForGoldIntro) +
                         FormatString(AdventureEventText(kTextJoinForGoldMany).c_str(), count, CreatureNameOrEmpty(type, true),
                                      price);
    if (!AskVisitQuestion(manager, text, kResourceGold, price)) {
      if (insulted) ShowRequester(AdventureEventText(kTextInsulted).c_str(), kRequesterOk);
      return false;
    }
  }
  // The gold is taken before joinArmy, so the price covers the whole group even when part of it
  // does not fit the army.
  owner->resources[kResourceGold] -= price;
  joinArmy(h, type, count, human);
  GiveMonsterRewards(manager, h, cell, human);
  if (human) {
    if (manager.window) manager.window->UpdateResourceBar(true, true);
    manager.UpdateBottomView(false, true, true);
  }
  RemoveVisitedObject(manager, cell, position, kDefeatFade);
  return true;
}

// Must run while the cell still holds the monster's value, since the treasure flag and index are
// read from it. A monster without the flag gives nothing, and an index outside the list is only
// reported.
void GiveMonsterRewards(advManager& manager, hero& h, mapCell* cell, bool human) {
  (void)manager;
  if (!cell || !gGame || !MonsterHasTreasure(*cell)) return;
  const auto& treasures = gGame->map.monsterTreasures;
  const size_t index = static_cast<size_t>(MonsterTreasureIndex(*cell));
  if (index >= treasures.size()) {
    std::fprintf(stderr, "monster treasure %zu is not in the map's list\n", index);
    return;
  }
  const monsterTreasure treasure = treasures[index];
  // An artifact of -1 means none. With a full backpack the artifact is not given, but the
  // resources below still are.
  if (treasure.artifact != -1) {
    if (IsBackpackFull(h)) {
      if (human) ShowRequester(AdventureEventText(kEventTextBackpackFull).c_str(), kRequesterOk);
    } else {
      if (human) ShowRequester("", kRequesterOk, -1, -1, kPictureArtifact, treasure.artifact);
      GiveVisitArtifact(h, treasure.artifact, human);
    }
  }
  for (int resource = 0; resource < kResourceCount; ++resource) {
    const int amount = treasure.resources[resource];
    // Zero entries are skipped so that no empty requester appears for them.
    if (amount == 0) continue;
    if (human) ShowRequester("", kRequesterOk, -1, -1, resource, amount);
    h.GiveResourceToOwner(resource, amount);
  }
}
