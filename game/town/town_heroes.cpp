// Heroes in town: what the town's special buildings give a hero inside,
// hiring from the tavern, the moves between the gate and the garrison, and
// a town leaving its owner.
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/heroes/movement_tables.h"
#include "game/town/town_record.h"
#include "game/ui/requester.h"

#include <algorithm>

namespace {

// Gives a hero inside a town the gifts of its special buildings, and moves heroes between tavern,
// gate and garrison. Hiring and both gate moves go through PutHeroAtTown, which hands the hero to
// its player at the town's own map position. The once-only gifts are remembered in a bit set in
// the hero's record, the weekly one in the town's. RemoveFromOwner finds the player through the
// owner field, so that field must still be set when it starts.
constexpr int kTextSpellPointsRestored = 580;
constexpr int kTextMovementGained = 581;
constexpr int kTextKnowledgeGained = 582;
constexpr int kTextSpellPowerGained = 583;
constexpr int kTextExperienceGained = 584;
constexpr int kTextAttackGained = 585;
constexpr int kTextDefenceGained = 586;
constexpr int kPictureDefence = kPictureAttack + 1;
constexpr int kPictureSpellPower = kPictureAttack + 2;

// The per-town visited set holds a bit for each of the first 64 towns. A
// town beyond it cannot be marked, so its once-only gifts count as taken:
// given on every visit they would never run out.
constexpr int kVisitedBits = 64;

// The id divided by 32 picks the word and the remainder the bit: town 37 is bit 5 of word 1.
bool hasVisited(const hero& visitor, int townId) {
  if (townId >= kVisitedBits) return true;
  return (visitor.townsVisited[townId / 32] >> (townId % 32)) & 1;
}

void markVisited(hero& visitor, int townId) {
  if (townId < kVisitedBits) visitor.townsVisited[townId / 32] |= 1u << (townId % 32);
}

// A skill already at 127 stays there.
void raisePrimary(hero& visitor, int which) {
  if (visitor.primarySkills[which] < 127) ++visitor.primarySkills[which];
}

}  // namespace

void town::GiveVisitorBonuses(hero& visitor) {
  // Messages depend on who owns the town; the gifts are given whether or not one is shown.
  const bool tell = gGame->IsLocalHumanPlayer(owner);
  auto say = [tell](int text, int kind = kPictureNone, int value = 0) {
    if (tell) ShowRequester(GetGeneralText(text), kRequesterOk, -1, -1, kind, value);
  };
  const bool firstVisit = !hasVisited(visitor, id);

  // Fills the hero up to twice its normal maximum: with a maximum of 20, a hero holding 39 goes to
  // 40 and uses up the town's weekly gift. One already at 40 or more leaves it ready for another
  // hero.
  if (type == 5 && weeklyBonusReady && IsStanding(kBuildingSpecial2)) {
    const int limit = 2 * visitor.GetMaxSpellPoints();
    if (visitor.spellPoints < limit) {
      say(kTextSpellPointsRestored);
      visitor.spellPoints = static_cast<int16_t>(std::min(limit, 32767));
      weeklyBonusReady = 0;
    }
  }
  // The hero's flag, not the visited set, stops the bonus from being added twice, so it can be
  // given again once the flag is cleared.
  if (type == 0 && IsStanding(kBuildingSpecial2) && !(visitor.flags & kHeroVisitMovementBonus)) {
    visitor.flags |= kHeroVisitMovementBonus;
    visitor.maxMovement = SaturatingAdd(visitor.maxMovement, gVisitMovementBonus);
    visitor.movementLeft = SaturatingAdd(visitor.movementLeft, gVisitMovementBonus);
    say(kTextMovementGained);
  }
  // The visited bit is set only in a branch whose building stands. A hero that comes before the
  // building exists can therefore still get the gift later.
  if (!firstVisit) return;
  if (type == 2 && IsStanding(kBuildingSpecial4)) {
    markVisited(visitor, id);
    raisePrimary(visitor, 3);
    say(kTextKnowledgeGained, kPictureKnowledge, 1);
  } else if (type == 3 && IsStanding(kBuildingSpecial4)) {
    markVisited(visitor, id);
    raisePrimary(visitor, 2);
    say(kTextSpellPowerGained, kPictureSpellPower, 1);
  } else if (type == 5 && IsStanding(kBuildingSpecial4)) {
    // The fraction is dropped after scaling: a factor of 1.25 gives 1250. The same amount is shown
    // and gained.
    const int amount = static_cast<int>(visitor.GetExperienceFactor() * 1000);
    say(kTextExperienceGained, kPictureExperience, amount);
    markVisited(visitor, id);
    visitor.GainExperience(amount, true, true);
  } else if (type == 6 && IsStanding(kBuildingSpecial4)) {
    say(kTextAttackGained, kPictureAttack, 1);
    markVisited(visitor, id);
    raisePrimary(visitor, 0);
  } else if (type == 7 && IsStanding(kBuildingSpecial)) {
    say(kTextDefenceGained, kPictureDefence, 1);
    markVisited(visitor, id);
    raisePrimary(visitor, 1);
  }
}

bool town::HireHero(int heroId, int playerIndex) {
  if (playerIndex < 0 || playerIndex >= kPlayerCount || !IsValidHeroId(heroId)) return false;
  player& buyer = gGame->players[playerIndex];
  // The first matching slot wins; -1 means the hero is in neither, and nothing has been paid yet
  // at that point.
  const int slot = buyer.tavernHeroes[0] == heroId ? 0 : buyer.tavernHeroes[1] == heroId ? 1 : -1;
  if (slot < 0) return false;
  int32_t& gold = buyer.resources[kResourceGold];
  gold = SaturatingAdd(gold, -gHeroHirePrice);
  PutHeroAtTown(heroId, playerIndex, true);
  // Without a named learner, the heroes in the gate and garrison are taught, so this has to follow
  // the join.
  TeachSpellsToHeroes(nullptr);
  // Only the emptied slot is refilled, using the player's town type from the game's setup rather
  // than this town's type.
  gGame->FillTavernSlot(buyer.tavernHeroes, slot, gGame->setup.townType[playerIndex]);
  return true;
}

void town::PutHeroAtTown(int heroId, int playerIndex, bool clearFlags) {
  if (!IsValidHeroId(heroId)) return;
  gGame->heroes[heroId].JoinPlayer(playerIndex, mapPoint::Pack(x, y, level), clearFlags);
}

// The gate must be empty, since visitingHero is overwritten; SwapVisitorAndGarrison handles a town
// with both heroes. The leaving hero is looked up before garrisonHero is cleared, so its id and
// owner remain at hand for the join.
bool town::MoveGarrisonHeroOut() {
  if (!IsValidHeroId(garrisonHero)) return false;
  hero& leaving = gGame->heroes[garrisonHero];
  const player* owned = leaving.GetOwnerPlayer();
  if (!owned || owned->heroCount >= kMaxPlayerHeroes) return false;
  visitingHero = garrisonHero;
  garrisonHero = -1;
  PutHeroAtTown(leaving.id, leaving.owner, false);
  return true;
}

bool town::SwapVisitorAndGarrison() {
  if (!IsValidHeroId(visitingHero) || !IsValidHeroId(garrisonHero)) return false;
  hero& entering = gGame->heroes[visitingHero];
  hero& leaving = gGame->heroes[garrisonHero];
  player* enteringOwner = entering.GetOwnerPlayer();
  const player* leavingOwner = leaving.GetOwnerPlayer();
  if (!enteringOwner || !leavingOwner) return false;
  // A full hero list matters only when the owners differ. With a single owner, one hero goes in as
  // the other comes out.
  if (leavingOwner != enteringOwner && leavingOwner->heroCount >= kMaxPlayerHeroes) return false;
  enteringOwner->HideHeroInGarrison(entering.id);
  garrisonHero = static_cast<int8_t>(entering.id);
  visitingHero = static_cast<int8_t>(leaving.id);
  PutHeroAtTown(leaving.id, leaving.owner, false);
  return true;
}

void town::RemoveFromOwner() {
  if (player* former = GetOwnerPlayer()) {
    const int index = former->FindTown(id);
    if (index >= 0) {
      const int count = std::min<int>(former->townCount, kMaxPlayerTowns);
      // Closes the gap so the list stays dense and in order: removing 9 from 4, 9, 7 gives 4, 7
      // with the last slot set to kNoTown and a count of 2.
      std::copy(former->towns + index + 1, former->towns + count, former->towns + index);
      former->towns[count - 1] = kNoTown;
      former->townCount = static_cast<uint8_t>(count - 1);
    }
    if (former->selectedTown == id) former->selectedTown = kNoTown;
  }
  GameEvents().UpdateTownList();
  // Cleared last, because GetOwnerPlayer above reads it.
  owner = -1;
}
