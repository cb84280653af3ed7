// The morale and luck an army fights with: its hero's share, its factions
// and undead, two creatures that hearten it, the enemy creatures that
// dishearten it, the buildings of the town it defends; and the
// explanations the stack and hero windows show.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/army_group.h"
#include "game/town/building_texts.h"
#include "game/town/town_record.h"

#include <algorithm>

namespace {

// Creatures that raise their own army's morale, the better one first in
// the text.
constexpr int kHeartening[] = {13, 12};
// Enemy creatures that lower morale and luck, the better one first.
constexpr int kMoraleBreakers[] = {69, 68};
constexpr int kLuckBreakers[] = {55, 54};
// Creatures whose morale is never below 1.
constexpr int kSteadfastA = 78;
constexpr int kSteadfastB = 79;

// Town buildings: building 5 of any town adds 1 morale; building 22 of a
// type-0 town 2 morale; building 21 of a type-1 town 2 luck.
constexpr int kMoraleBuilding = 5;
constexpr int kMoraleTownBuilding = 22;
constexpr int kLuckTownBuilding = 21;

// Clamping is optional so that a method can take an unclamped sum, adjust it and apply the limit
// once at the end.
int clamped(int value, bool clamp) { return clamp ? std::clamp(value, -kMoraleLuckLimit, kMoraleLuckLimit) : value; }

// Holding both creatures counts the same as holding one, so the bonus or penalty built on this
// never doubles.
bool containsAny(const armyGroup& army, const int (&creatures)[2]) {
  return army.Contains(creatures[0]) || army.Contains(creatures[1]);
}

// The first of the two the army holds.
int firstHeld(const armyGroup& army, const int (&creatures)[2]) {
  // Call this only after containsAny: it returns the second creature even when the army holds
  // neither.
  return army.Contains(creatures[0]) ? creatures[0] : creatures[1];
}

bool wears(const hero* h, int artifact) { return h && h->IsWearingArtifact(artifact); }

// The first mask holds building 5 (any town type); the second the
// type-0 town's building 22.
bool hasMoraleBuilding(const town* t) { return t && (t->standingBuildings & BuildingBit(kMoraleBuilding)); }
// The type is tested along with the bit, because building 22 counts only in a town of this type.
bool hasMoraleTownBuilding(const town* t) {
  return t && t->type == kMoraleTownType && (t->builtBuildings & BuildingBit(kMoraleTownBuilding));
}
bool hasLuckTownBuilding(const town* t) {
  return t && t->type == kLuckTownType && (t->builtBuildings & BuildingBit(kLuckTownBuilding));
}

// The creature's record when the slot is occupied by a known creature.
const creatureTraits* slotCreature(const armyGroup& army, int slot) {
  // The range is checked before the slot indexes the array. A null result tells the caller that
  // there is no creature to apply special rules to.
  if (slot < 0 || slot >= armyGroup::kSlots) return nullptr;
  return GetCreatureTraits(army.type[slot]);
}

// A null record gives false, so an empty slot is not taken for a creature without morale.
bool hasNoMorale(const creatureTraits* creature) { return creature && (creature->flags & kCreatureNoMorale); }

// Keeps null pointers away from "%s", where they would be undefined.
const char* textOf(const char* text) { return text ? text : ""; }

// Only amounts of 1 and 2 are supported: anything other than 1 prints "+2".
std::string buildingLine(int townType, int building, int amount) {
  return FormatString(amount == 1 ? "\n%s +1" : "\n%s +2", textOf(GetBuildingName(townType, building)));
}

}  // namespace

// Sums independent shares. A hero's 1, a faction bonus of 0, undead, a heartening creature and
// both buildings give 1 + 0 - 1 + 1 + 1 + 2 = 4 before clamping. GetMoraleText explains the same
// shares, so a change here needs one there.
int armyGroup::GetMorale(const hero* h, const town* t, const hero* enemy, const armyGroup* enemyArmy, bool noMorale,
                         bool clamp) const {
  if (noMorale) return 0;
  int morale = h ? h->GetMorale(enemy, false, false) : 0;
  morale += GetFactionMoraleBonus();
  if (HasUndead()) --morale;
  if (containsAny(*this, kHeartening)) ++morale;
  if (enemyArmy && containsAny(*enemyArmy, kMoraleBreakers)) --morale;
  if (hasMoraleBuilding(t)) ++morale;
  if (hasMoraleTownBuilding(t)) morale += 2;
  return clamped(morale, clamp);
}

int armyGroup::GetStackMorale(int slot, const hero* h, const town* t, bool noMorale, bool clamp) const {
  const creatureTraits* creature = slotCreature(*this, slot);
  if (noMorale || hasNoMorale(creature)) return 0;
  // Taken without enemies and unclamped, so the creature and artifact rules below work on the full
  // sum.
  int morale = GetMorale(h, t, nullptr, nullptr, false, false);
  const int kind = creature ? type[slot] : -1;
  // The order matters: a steadfast creature at -2 is first lifted to 1, and the artifact then
  // brings that 1 down to 0.
  if ((kind == kSteadfastA || kind == kSteadfastB) && morale <= 0) morale = 1;
  if (wears(h, kArtifactNoGoodMorale) && morale > 0) morale = 0;
  return clamped(morale, clamp);
}

int armyGroup::GetLuck(const hero* h, const town* t, const hero* enemy, const armyGroup* enemyArmy, bool noLuck,
                       bool clamp) const {
  // The artifact works from either side: worn by one hero, it sets the luck of this army to 0
  // before anything is added.
  if (noLuck || wears(h, kArtifactNoLuck) || wears(enemy, kArtifactNoLuck)) return 0;
  int luck = h ? h->GetLuck(enemy, false, false) : 0;
  if (enemyArmy && containsAny(*enemyArmy, kLuckBreakers)) --luck;
  if (hasLuckTownBuilding(t)) luck += 2;
  return clamped(luck, clamp);
}

// The slot is ignored, since no creature here has a luck rule of its own. Enemy effects are left
// out by passing null.
int armyGroup::GetStackLuck(int, const hero* h, const town* t, bool noLuck, bool clamp) const {
  return clamped(GetLuck(h, t, nullptr, nullptr, noLuck, false), clamp);
}

// Builds one line per share while value holds the sum those lines explain. Whatever separates
// value from the figure shown goes into a closing line.
std::string armyGroup::GetMoraleText(int creature, int shown, const hero* h, const town* t, const hero* enemy,
                                     const armyGroup* enemyArmy, bool noMorale) const {
  const MoraleLuckTexts& texts = gMoraleLuckTexts;
  if (noMorale) return textOf(texts.noMoraleText);
  const creatureTraits* traits = GetCreatureTraits(creature);
  if (hasNoMorale(traits)) return textOf(texts.neverMoraleText);
  int value = GetMorale(h, t, enemy, enemyArmy, false, false);
  std::string text = h ? h->GetMoraleText() : std::string();
  const int factions = CountFactions();
  if (factions > 2) {
    // Three factions show -1, four show -2, and five or more show the negative limit. An army of
    // exactly two gets no faction line.
    text += FormatString(textOf(texts.factionsText), factions, factions < 5 ? 2 - factions : -kMoraleLuckLimit);
  } else if (factions == 1) {
    text += textOf(texts.oneFactionText);
  }
  if (HasUndead()) text += textOf(texts.undeadText);
  if (containsAny(*this, kHeartening)) {
    text += FormatString(textOf(texts.moraleCreatureText), CreatureNameOrEmpty(firstHeld(*this, kHeartening), true));
  }
  if (enemyArmy && containsAny(*enemyArmy, kMoraleBreakers)) {
    text += FormatString(textOf(texts.enemyCreatureText),
                         CreatureNameOrEmpty(firstHeld(*enemyArmy, kMoraleBreakers), true));
  }
  // Any town can have this building, so its name is looked up by the town's own type.
  if (hasMoraleBuilding(t)) text += buildingLine(t->type, kMoraleBuilding, 1);
  if (hasMoraleTownBuilding(t)) text += buildingLine(kMoraleTownType, kMoraleTownBuilding, 2);
  // Comes before the artifact test, which must see the raised value of 1 to cancel it.
  if (traits && (creature == kSteadfastA || creature == kSteadfastB) && value <= 0) {
    text += FormatString(textOf(texts.minimumMoraleText), CreatureNameOrEmpty(creature, true));
    value = 1;
  }
  if ((wears(h, kArtifactNoGoodMorale) || wears(enemy, kArtifactNoGoodMorale)) && value > 0) {
    // Assigns instead of appending: the artifact cancels the good morale, so the lines that
    // explained it are dropped.
    text = FormatString(textOf(texts.moraleArtifactText), textOf(ArtifactName(kArtifactNoGoodMorale)));
    value = 0;
  }
  // With 3 shown and a value of 1, the line reports 2. The value is unclamped, so a limit applied
  // to the shown figure also appears here.
  if (shown != value) text += FormatString(textOf(texts.otherModifiersText), shown - value);
  return text;
}

std::string armyGroup::GetLuckText(int shown, const hero* h, const town* t, const hero* enemy,
                                   const armyGroup* enemyArmy, bool noLuck) const {
  const MoraleLuckTexts& texts = gMoraleLuckTexts;
  if (noLuck) return textOf(texts.noLuckText);
  // Returns at once, as the artifact alone settles the luck and no other share needs explaining.
  if (wears(h, kArtifactNoLuck) || wears(enemy, kArtifactNoLuck)) {
    return FormatString(textOf(texts.luckArtifactText), textOf(ArtifactName(kArtifactNoLuck)));
  }
  const int value = GetLuck(h, t, enemy, enemyArmy, false, false);
  std::string text = h ? h->GetLuckText() : std::string();
  if (enemyArmy && containsAny(*enemyArmy, kLuckBreakers)) {
    const int breaker = firstHeld(*enemyArmy, kLuckBreakers);
    text += FormatString(textOf(texts.enemyCreatureText), CreatureNameOrEmpty(breaker, true));
  }
  if (hasLuckTownBuilding(t)) text += buildingLine(kLuckTownType, kLuckTownBuilding, 2);
  // The difference keeps its sign: 0 shown against a value of 2 is reported as -2.
  if (shown != value) text += FormatString(textOf(texts.otherModifiersText), shown - value);
  return text;
}
