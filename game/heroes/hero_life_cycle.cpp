// A hero's life in a game: set-up from the tables and from a scenario's
// placement, its starting army, hiring, joining a player and leaving play.
#include "game/heroes/hero_record.h"

#include "game/heroes/artifact_rules.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_tables.h"
#include "game/net/net_session.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/scenario_records.h"
#include "game/state/game_events.h"
#include "game/state/turn_state.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstring>

namespace {

// Sets heroes up, puts them into play and takes them out again. Init fills a record from the hero
// and class tables, and InitFromPlacement then lays a scenario's choices over it. Hire takes the
// price and goes through JoinPlayer, and RemoveFromPlayer undoes the joining, handing a hero that
// fled or kept its army to the tavern slots. Joining and leaving must keep the hero's owner, the
// player's list, the game's heroOwner table and the map in step. Random draws come from a shared
// generator, so their number and order are part of the behaviour.
constexpr int kMessageHeroRemoved = 1059;
constexpr int kMessageHeroJoined = 1060;

// A player's list holds 8 heroes.
bool canJoin(const hero& joining, int playerIndex) {
  // The index is tested first because it is then used on the players array. Hire asks this before
  // it touches the gold, so a refused hero costs nothing, and JoinPlayer asks again for callers
  // that come to it directly.
  return IsPlayerIndex(playerIndex) && IsValidHeroId(joining.id) &&
         gGame->players[playerIndex].heroCount < kMaxPlayerHeroes;
}

// Takes a hero that fled a battle into one of its former owner's two
// tavern slots, preferring the slot drawn unless the hero there is itself
// waiting after a flight; a tavern hero it displaces becomes free.
void sendToTavern(hero& fled, player& former) {
  int slot = RandomInRange(0, 1);
  const int waiting = former.tavernHeroes[slot];
  // If slot 0 is drawn and its hero carries the flag, slot 1 is taken, even when the hero there is
  // waiting too; that one is then displaced.
  if (IsValidHeroId(waiting) && (gGame->heroes[waiting].flags & kHeroInTavernSlot)) slot = 1 - slot;
  const int displaced = former.tavernHeroes[slot];
  // A slot can still name a hero that has since joined a player, so the hero is freed only while
  // the table says it is in the tavern.
  if (IsValidHeroId(displaced) && gGame->heroOwner[displaced] == kHeroInTavern) gGame->heroOwner[displaced] = kHeroFree;
  former.tavernHeroes[slot] = fled.id;
  gGame->heroOwner[fled.id] = kHeroInTavern;
  // RemoveFromPlayer tests this bit afterwards to leave the hero's movement and spell points as
  // they stood.
  fled.flags |= kHeroInTavernSlot;
}

// The war machines a starting army may hold come as their artifacts.
int warMachineArtifact(int creature) {
  switch (creature) {
    case 119: return 4;
    case 120: return 6;
    default: return -1;
  }
}

}  // namespace

// Replaces whatever army the hero had. With oneCreature the result is a single creature in slot 0,
// and the later rolls are not drawn at all; otherwise the second and third stacks come on an 88
// and a 25 in 100 chance.
void game::GiveHeroStartingArmy(int heroId, int, bool oneCreature) {
  if (!IsValidHeroId(heroId)) return;
  hero& leader = heroes[heroId];
  const heroTraits& row = gHeroTraits[static_cast<size_t>(heroId)];
  armyGroup& army = leader.army;
  army.Clear();
  // Drawn in this order on every machine, whatever the row holds.
  const int firstCount = RandomInRange(row.stackMin[0], row.stackMax[0]);
  if (IsValidCreatureId(row.startingCreatures[0])) army.Add(row.startingCreatures[0], oneCreature ? 1 : firstCount, 0);
  if (oneCreature) return;
  // The next free slot: if the second stack is missing or comes as a war machine, the third goes
  // into slot 1 instead of slot 2.
  int next = 1;
  const int second = row.startingCreatures[1];
  // The roll stands before the validity test so that it is drawn even for an empty entry. The
  // stack's size is drawn only when the stack is really added.
  if (RandomInRange(1, 100) <= 88 && IsValidCreatureId(second)) {
    const int artifact = warMachineArtifact(second);
    if (artifact >= 0) {
      leader.GiveArtifact({artifact, -1}, true);
    } else {
      army.Add(second, RandomInRange(row.stackMin[1], row.stackMax[1]), next++);
    }
  }
  const int third = row.startingCreatures[2];
  if (RandomInRange(1, 100) <= 25 && IsValidCreatureId(third)) {
    army.Add(third, RandomInRange(row.stackMin[2], row.stackMax[2]), next);
  }
}

namespace {

// The hero's own factor from its class's, drawn in this order from the
// shared generator, so that every machine sets the same hero up alike.
float drawnFactor(const heroClassTraits& classRow) {
  // Two statements fix which number is drawn first; inside one expression C++ would leave the
  // order open. The result lies between 75/125 = 0.6 and 100/100 = 1 times the class's factor.
  const int a = RandomInRange(75, 100);
  const int b = RandomInRange(100, 125);
  return static_cast<float>(a * static_cast<double>(classRow.classFactor) / b);
}

}  // namespace

// Sets just the visited towns and the factor, leaving the rest of the record alone. It uses up two
// random draws, as Init does.
void hero::InitUnsaved(int heroId) {
  if (!IsValidHeroId(heroId)) return;
  const int tableClass = gHeroTraits[heroId].heroClass;
  const heroClassTraits noClass;
  townsVisited[0] = townsVisited[1] = 0;
  factor = drawnFactor(tableClass >= 0 && tableClass < kHeroClassCount ? gHeroClassTraits[tableClass] : noClass);
}

void hero::Init(int heroId) {
  if (!IsValidHeroId(heroId)) return;
  const heroTraits& row = gHeroTraits[heroId];

  placement.Clear();
  std::fill(std::begin(spellBook), std::end(spellBook), 0);
  std::fill(std::begin(castable), std::end(castable), 0);
  std::fill(std::begin(skillLevel), std::end(skillLevel), 0);
  std::fill(std::begin(skillPosition), std::end(skillPosition), 0);
  std::fill(std::begin(doll), std::end(doll), artifactEntry{});
  std::fill(std::begin(backpack), std::end(backpack), artifactEntry{});

  // 255 means no roaming centre; InitFromPlacement writes the same value for a negative radius.
  roamCentreX = 255;
  roamCentreY = 255;
  id = heroId;
  portrait = static_cast<uint8_t>(heroId);
  townsVisited[0] = townsVisited[1] = 0;
  owner = -1;
  facing = 2;

  std::memset(name, 0, sizeof name);
  // One byte less than the buffer is copied over zeroed memory, so a long name is cut and still
  // ends in a zero.
  std::strncpy(name, row.name ? row.name : "", sizeof name - 1);
  heroClass = row.heroClass;
  skillCount = 0;

  // A class outside the table starts from nothing rather than from a
  // record that is not there.
  const heroClassTraits noClass;
  const heroClassTraits& classRow =
      heroClass >= 0 && heroClass < kHeroClassCount ? gHeroClassTraits[heroClass] : noClass;
  std::copy(std::begin(classRow.primaryStart), std::end(classRow.primaryStart), primarySkills);

  // An entry of -1 means no skill. The skill arrays and skillCount have to be cleared before this,
  // or the new skills would be added to old ones.
  if (row.firstSkill != -1) AddSecondarySkill(row.firstSkill, row.firstSkillLevel);
  if (row.secondSkill != -1) AddSecondarySkill(row.secondSkill, row.secondSkillLevel);
  if (row.hasSpellBook) doll[kSpellBookSlot].id = kSpellBookArtifact;
  if (row.startingSpell != -1) LearnSpell(row.startingSpell);

  factor = drawnFactor(classRow);

  doll[kFirstWarMachineSlot].id = kFirstWarMachineArtifact;
  std::fill(std::begin(army.type), std::end(army.type), -1);
  destX = -1;
  destY = -1;
  level = 1;
  // Worked out after the skills, artifacts and level are set, so that nothing left from the
  // record's earlier use can enter it.
  spellPoints = static_cast<int16_t>(GetMaxSpellPoints());

  maxMovement = 0;
  movementLeft = 0;
  flyLevel = -1;
  waterWalkLevel = -1;
  spell4Level = -1;
  visionsLevel = -1;
  dimensionDoorCasts = 0;
  isAsleep = 0;
  armyOptions = 2;
}

// Expects a record already set up, since parts for which the source has no data keep their present
// values. A carried campaign hero takes the short way out: it gets its place and owner, a fresh
// army and no artifacts, while its name, level and skills are not replaced by the scenario's.
void hero::InitFromPlacement(const heroPlacement& source) {
  placement.x = static_cast<int16_t>(source.position.x());
  placement.y = static_cast<int16_t>(source.position.y());
  placement.level = static_cast<int16_t>(source.position.level());
  owner = IsPlayerIndex(source.owner) ? static_cast<int8_t>(source.owner) : -1;
  game& owning = *gGame;
  const int heroId = id;
  if (gIsCampaignGame && owning.campaign.scenarioIndex > 0 && IsValidHeroId(heroId) &&
      owning.heroOwner[heroId] == gTurn.currentPlayerIndex && owning.IsCarriedCampaignHero(heroId)) {
    RemoveAllArtifacts();
    owning.GiveHeroStartingArmy(heroId, 0, false);
    destX = -1;
    destY = -1;
    ClearTemporaryBonuses();
    flags = 0;
    isAsleep = 0;
    roamCentreX = 255;
    roamCentreY = 255;
    // The flags must be cleared before this, because the boat and unlimited movement bits change
    // the result.
    maxMovement = movementLeft = GetMaxMovementNow();
    spellPoints = static_cast<int16_t>(GetMaxSpellPoints());
    return;
  }

  if (!IsValidHeroId(source.heroId)) return;
  id = source.heroId;
  heroClass = gHeroTraits[static_cast<size_t>(id)].heroClass;
  roamRadius = static_cast<int8_t>(source.patrol);
  // With a radius of 5 at (30, 40) the hero roams around (30, 40); a negative radius gives it no
  // centre.
  roamCentreX = roamRadius < 0 ? 255 : static_cast<uint8_t>(placement.x);
  roamCentreY = roamRadius < 0 ? 255 : static_cast<uint8_t>(placement.y);
  if (source.hasName) {
    std::memset(name, 0, sizeof name);
    std::memcpy(name, source.name, strnlen(source.name, sizeof name - 1));
  }
  // The portrait names a hero's picture: only those of the heroes exist.
  if (source.hasPortrait && IsValidHeroId(source.portrait)) portrait = source.portrait;
  if (source.hasSkills) {
    // The scenario's skills replace those from the hero table, so the old ones are wiped first.
    // The count is clamped to the size of the source's arrays.
    std::fill(std::begin(skillLevel), std::end(skillLevel), 0);
    std::fill(std::begin(skillPosition), std::end(skillPosition), 0);
    skillCount = 0;
    const int count = std::clamp<int>(source.skillCount, 0, heroPlacement::kMaxSkills);
    for (int i = 0; i < count; ++i) AddSecondarySkill(source.skills[i], source.skillLevels[i]);
  }
  if (source.hasArmy) {
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      // A creature outside the table leaves its slot empty.
      const bool stack = source.armyCounts[slot] > 0 && IsValidCreatureId(source.armyTypes[slot]);
      army.count[slot] = source.armyCounts[slot];
      army.type[slot] = stack ? source.armyTypes[slot] : -1;
    }
  }
  if (source.hasArtifacts) {
    for (int slot = 0; slot < kDollSlots; ++slot) {
      // 255 marks an empty place, here and in the backpack below.
      if (source.worn[slot] != 255) EquipArtifact({source.worn[slot], -1}, slot);
    }
    for (uint8_t carried : source.backpack) {
      if (carried != 255) AddToBackpack({carried, -1}, -1);
    }
  }
  // Experience and levels come after the skills, army and artifacts, and the spell points and
  // movement last, since they are worked from the finished hero.
  GainExperience(source.experience, true, false);
  CheckLevelUp();
  spellPoints = static_cast<int16_t>(GetMaxSpellPoints());
  maxMovement = movementLeft = GetMaxMovementNow();
}

bool hero::Hire(int playerIndex, mapPoint position) {
  if (!canJoin(*this, playerIndex)) return false;
  int32_t(&offered)[2] = gGame->mapTavernHeroes;
  // Looked up before the hero joins; -1 means it was in neither slot and came from elsewhere.
  const int slot = offered[0] == id ? 0 : offered[1] == id ? 1 : -1;
  int32_t& gold = gGame->players[playerIndex].resources[kResourceGold];
  gold = SaturatingAdd(gold, -gHeroHirePrice);
  // Clearing the flags also drops the tavern bit, so a hero hired after a flight no longer counts
  // as waiting. The slot is refilled after this, when the heroOwner table already names the new
  // player.
  JoinPlayer(playerIndex, position, true);
  // A hero that was not offered leaves no slot to fill.
  if (slot >= 0) gGame->FillTavernSlot(offered, slot, gGame->setup.townType[playerIndex]);
  return true;
}

bool hero::JoinPlayer(int playerIndex, mapPoint position, bool clearFlags) {
  if (!canJoin(*this, playerIndex)) return false;
  player& joined = gGame->players[playerIndex];

  // The new position is passed along because the placement still holds the old one at this point.
  RecordShowHero(*gGame, *this, playerIndex, position, false);
  joined.AddHero(id);
  gGame->heroOwner[id] = static_cast<uint8_t>(playerIndex);
  // The placement has to hold the new cell before PlaceOnMap puts the hero there.
  placement.x = static_cast<int16_t>(position.x());
  placement.y = static_cast<int16_t>(position.y());
  placement.level = static_cast<int16_t>(position.level());
  owner = static_cast<int8_t>(playerIndex);
  facing = 2;
  if (clearFlags) flags = 0;
  placement.PlaceOnMap(kObjectHero, id);

  ByteWriter payload;
  payload.i8(static_cast<int8_t>(id));
  position.write(payload);
  payload.i32(gTurn.currentPlayerIndex);
  SendAdventureNetMessage(kMessageHeroJoined, payload.data());
  return true;
}

// With record set, the selection and route are refreshed even if noRecord holds back the message
// and the event. The order matters throughout: owner and position are needed until the player,
// towns and map have let go of the hero.
void hero::RemoveFromPlayer(bool record, bool noRecord) {
  if (record && !noRecord) {
    ByteWriter payload;
    payload.i8(static_cast<int8_t>(id));
    mapPoint::Pack(placement.x, placement.y, placement.level).write(payload);
    SendAdventureNetMessage(kMessageHeroRemoved, payload.data());
    RecordHideHero(*gGame, *this, -1);
  }
  if (record) {
    GameEvents().ReselectCurrent();
    GameEvents().ClearRoute();
  }
  // Leaving the boat here also makes the movement worked out below that of a hero on land.
  if (flags & kHeroInBoat) {
    if (boat* carrier = gGame->FindBoatOfHero(id, 1)) carrier->inUse = 0;
    flags &= ~kHeroInBoat;
  }
  placement.RemoveFromMap();
  if (!gBattleLoserKeptArmy) army.Clear();

  player* former = GetOwnerPlayer();
  if (former) {
    former->RemoveHero(id);
    if (former->selectedHero == id) {
      former->selectedHero = -1;
      if (owner == gTurn.currentPlayerIndex) GameEvents().ClearLiftedHero();
    }
  }
  for (town& each : gGame->towns) {
    if (each.x == placement.x && each.y == placement.y && each.level == placement.level && each.garrisonHero == id) {
      each.garrisonHero = -1;
    }
  }
  GameEvents().UpdateHeroList();
  const bool valid = IsValidHeroId(id);
  // Freed first, because sendToTavern may then overwrite the entry with the tavern's mark; the
  // other way round the hero would be lost from the tavern.
  if (valid) gGame->heroOwner[id] = kHeroFree;

  if ((gBattleLoserFled || gBattleLoserKeptArmy) && former && valid) sendToTavern(*this, *former);
  owner = -1;
  destX = -1;
  destY = -1;
  // A hero in a tavern slot keeps the points it had left. Any other starts afresh, with owner
  // already -1, so no player's bonus is counted.
  if (!(flags & kHeroInTavernSlot)) {
    spellPoints = static_cast<int16_t>(GetMaxSpellPoints());
    maxMovement = movementLeft = GetMaxMovementNow();
  }
  // A hero that did not keep its army lost it above and gets one creature, so that it is not left
  // without troops.
  if (!gBattleLoserKeptArmy && valid) gGame->GiveHeroStartingArmy(id, 0, true);
}
