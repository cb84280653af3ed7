// A hero's life in a game: set-up from the tables, hiring, joining a player
// and leaving play.
#include "game/heroes/hero_record.h"

#include "game/heroes/artifact_rules.h"
#include "game/heroes/hero_tables.h"
#include "game/shell/random.h"
#include "game/shell/seam.h"
#include "game/state/game.h"
#include "game/state/state_hooks.h"
#include "game/state/turn_globals.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMessageHeroRemoved = 1059;
constexpr int kMessageHeroJoined = 1060;

bool isPlayerIndex(int index) { return index >= 0 && index < kPlayerCount; }

// A player's list holds 8 heroes.
bool canJoin(const hero& joining, int playerIndex) {
  return isPlayerIndex(playerIndex) && IsValidHeroId(joining.id) &&
         gGame->players[playerIndex].heroCount < kMaxPlayerHeroes;
}

void sendAdventureMessage(int type, const ByteWriter& payload) {
  CallHook(gStateGameHooks.sendAdventureNetMessage, type, std::span<const uint8_t>(payload.data()));
}

// Takes a hero that fled a battle into one of its former owner's two
// tavern slots, preferring the slot drawn unless the hero there is itself
// waiting after a flight; a tavern hero it displaces becomes free.
void sendToTavern(hero& fled, player& former) {
  int slot = RandomInRange(0, 1);
  const int waiting = former.tavernHeroes[slot];
  if (IsValidHeroId(waiting) && (gGame->heroes[waiting].flags & kHeroInTavernSlot)) slot = 1 - slot;
  const int displaced = former.tavernHeroes[slot];
  if (IsValidHeroId(displaced) && gGame->heroOwner[displaced] == kHeroInTavern) gGame->heroOwner[displaced] = kHeroFree;
  former.tavernHeroes[slot] = fled.id;
  gGame->heroOwner[fled.id] = kHeroInTavern;
  fled.flags |= kHeroInTavernSlot;
}

}  // namespace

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

  roamCentreX = 255;
  roamCentreY = 255;
  id = heroId;
  portrait = static_cast<uint8_t>(heroId);
  townsVisited[0] = townsVisited[1] = 0;
  owner = -1;
  facing = 2;

  std::memset(name, 0, sizeof name);
  std::strncpy(name, row.name ? row.name : "", sizeof name - 1);
  heroClass = row.heroClass;
  skillCount = 0;

  // A class outside the table starts from nothing rather than from a
  // record that is not there.
  const heroClassTraits noClass;
  const heroClassTraits& classRow =
      heroClass >= 0 && heroClass < kHeroClassCount ? gHeroClassTraits[heroClass] : noClass;
  std::copy(std::begin(classRow.primaryStart), std::end(classRow.primaryStart), primarySkills);

  if (row.firstSkill != -1) AddSecondarySkill(row.firstSkill, row.firstSkillLevel);
  if (row.secondSkill != -1) AddSecondarySkill(row.secondSkill, row.secondSkillLevel);
  if (row.hasSpellBook) doll[kSpellBookSlot].id = kSpellBookArtifact;
  if (row.startingSpell != -1) LearnSpell(row.startingSpell);

  // Drawn in this order from the shared generator, so that every machine
  // sets the same hero up alike.
  const int a = RandomInRange(75, 100);
  const int b = RandomInRange(100, 125);
  factor = static_cast<float>(a * static_cast<double>(classRow.classFactor) / b);

  doll[kFirstWarMachineSlot].id = kFirstWarMachineArtifact;
  std::fill(std::begin(army.type), std::end(army.type), -1);
  destX = -1;
  destY = -1;
  level = 1;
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

bool hero::Hire(int playerIndex, mapPoint position) {
  if (!canJoin(*this, playerIndex)) return false;
  int32_t(&offered)[2] = gGame->mapTavernHeroes;
  const int slot = offered[0] == id ? 0 : offered[1] == id ? 1 : -1;
  int32_t& gold = gGame->players[playerIndex].resources[kResourceGold];
  gold = SaturatingAdd(gold, -gHeroHirePrice);
  JoinPlayer(playerIndex, position, true);
  // A hero that was not offered leaves no slot to fill.
  if (slot >= 0) gGame->FillTavernSlot(offered, slot, gGame->setup.townType[playerIndex]);
  return true;
}

bool hero::JoinPlayer(int playerIndex, mapPoint position, bool clearFlags) {
  if (!canJoin(*this, playerIndex)) return false;
  player& joined = gGame->players[playerIndex];

  CallHook(gStateGameHooks.recordShowHero, id);
  joined.AddHero(id);
  gGame->heroOwner[id] = static_cast<uint8_t>(playerIndex);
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
  payload.i32(gCurrentPlayerIndex);
  sendAdventureMessage(kMessageHeroJoined, payload);
  return true;
}

void hero::RemoveFromPlayer(bool record, bool noRecord) {
  if (record && !noRecord) {
    ByteWriter payload;
    payload.i8(static_cast<int8_t>(id));
    mapPoint::Pack(placement.x, placement.y, placement.level).write(payload);
    sendAdventureMessage(kMessageHeroRemoved, payload);
    CallHook(gStateGameHooks.recordHideHero, id);
  }
  if (record) {
    CallHook(gStateGameHooks.reselectCurrent);
    CallHook(gStateGameHooks.clearRoute);
  }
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
      if (owner == gCurrentPlayerIndex) CallHook(gStateGameHooks.clearLiftedHero);
    }
  }
  for (town& each : gGame->towns) {
    if (each.x == placement.x && each.y == placement.y && each.level == placement.level && each.garrisonHero == id) {
      each.garrisonHero = -1;
    }
  }
  CallHook(gStateGameHooks.updateHeroList);
  const bool valid = IsValidHeroId(id);
  if (valid) gGame->heroOwner[id] = kHeroFree;

  if ((gBattleLoserFled || gBattleLoserKeptArmy) && former && valid) sendToTavern(*this, *former);
  owner = -1;
  destX = -1;
  destY = -1;
  if (!(flags & kHeroInTavernSlot)) {
    spellPoints = static_cast<int16_t>(GetMaxSpellPoints());
    maxMovement = movementLeft = GetMaxMovementNow();
  }
  if (!gBattleLoserKeptArmy && valid) gGame->GiveHeroStartingArmy(id, 0, true);
}
