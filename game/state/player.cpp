// The player record's rules and its saved form.
#include "game/state/player.h"

#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/resources/text_tables.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/puzzle_target.h"
#include "game/state/turn_state.h"
#include "zanthe/byte_io.h"
#include "zanthe/no_case.h"

#include <algorithm>

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// Keeps a player's lists of heroes and towns, answers questions from them, and turns the record
// into bytes and back. The lists hold ids, which helpers look up in gGame, and the counts are held
// to the list sizes before a loop uses them. A hero moved into a garrison leaves the hero list and
// is reached through its town's garrisonHero instead. Selections are ids as well, so code that
// removes a hero must also see to the selection, as HideHeroInGarrison does.
constexpr int kMessageHeroOffMap = 1062;

int listedHeroes(const player& record) {
  return std::min<int>(record.heroCount, kMaxPlayerHeroes);
}

int listedTowns(const player& record) {
  return std::min<int>(record.townCount, kMaxPlayerTowns);
}

const hero* heroById(int id) {
  return IsValidHeroId(id) ? &gGame->heroes[id] : nullptr;
}

const town* townById(int id) {
  if (id < 0 || static_cast<size_t>(id) >= gGame->towns.size()) return nullptr;
  return &gGame->towns[static_cast<size_t>(id)];
}

bool canAct(int heroId) {
  const hero* record = heroById(heroId);
  if (!record || record->isAsleep) return false;
  return record->HasMovementForStep();
}

// Texts that are missing (a table not loaded) read as empty.
std::string generalText(int index) {
  const char* text = GetGeneralText(index);
  return text ? text : "";
}

std::string colourName(int colour) {
  const char* name = colour >= 0 && colour < kPlayerCount ? gPlayerColorNames[colour] : nullptr;
  return name ? name : "";
}

int countInDoll(const hero& record, int artifactId) {
  int count = 0;
  for (const artifactEntry& slot : record.doll) {
    if (slot.id == artifactId) ++count;
  }
  return count;
}

}  // namespace

int32_t player::ValueOfResources(const std::array<int32_t, kResourceCount>& amounts) const {
  // Cuts toward zero and keeps the running sum within 32 bits, so the final cast is defined.
  // Cutting after every term matters: two terms of 1.5 give 1 and then 2, where one cut at the end
  // would give 3.
  auto held = [](double v) { return std::clamp(std::trunc(v), -2147483648.0, 2147483647.0); };
  double sum = 0;
  for (int r = 0; r + 1 < kResourceCount; ++r) sum = held(sum + amounts[r] * income.planning.resourceWeight[r]);
  const int gold = kResourceCount - 1;
  return static_cast<int32_t>(held(sum + amounts[gold] * income.planning.resourceWeight[gold]));
}

// Colour, resources and the mean artifact value are not touched here and keep what they held
// before the reset.
void player::Reset() {
  heroCount = 0;
  selectedHero = 0;
  selectedTown = 0;
  shipyards.clear();
  spareByte = 0;
  std::fill(std::begin(visitedSubtypes), std::end(visitedSubtypes), 0u);
  townCount = 0;
  townLossCountdown = 255;
  extraPuzzlePieces = 0;
  tavernHeroes[0] = -1;
  tavernHeroes[1] = -1;
  personality = 0;
  puzzleTarget.bits = 0xFFFFFF;
  income = playerIncomeBlock{};
  std::fill(std::begin(heroes), std::end(heroes), -1);
  std::fill(std::begin(towns), std::end(towns), kNoTown);
  playsHere = 0;
  human = 0;
  quickCombat = 0;
  firstBattleNotice = 1;
  SetComputer();
}

void player::SetName(const std::string& text) {
  std::memset(name, 0, sizeof name);
  // At most 20 bytes go into the 21 just zeroed, so a longer name is cut and the ending zero
  // stays.
  std::memcpy(name, text.data(), std::min(text.size(), sizeof name - 1));
}

void player::SetHuman(const playerIdentity& identity) {
  SetName(identity.name);
  netId = identity.netId;
  human = 1;
}

void player::SetComputer() {
  SetName(generalText(kDefaultComputerNameText));
  netId = 0;
  human = 0;
  playsHere = 0;
}

std::string player::GetName() {
  const std::string computerName = generalText(kDefaultComputerNameText);
  const std::string_view stored(name, strnlen(name, sizeof name));
  const bool defaultName = EqualsNoCase(stored, human ? std::string_view("Player") : computerName);
  if (defaultName) {
    std::string shown = colourName(colour);
    if (!shown.empty()) shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    return shown;
  }
  // This changes the stored name, which is why the method is not const. The cast is needed because
  // toupper is undefined for negative char values.
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

int player::FindHero(int heroId) const {
  if (heroId == -1) return -1;
  for (int i = 0; i < listedHeroes(*this); ++i) {
    if (heroes[i] == heroId) return i;
  }
  return -1;
}

// The list is not searched first, so adding a hero twice would list it twice.
bool player::AddHero(int heroId) {
  if (heroCount >= kMaxPlayerHeroes) return false;
  heroes[heroCount++] = heroId;
  return true;
}

void player::RemoveHero(int heroId) {
  const int index = FindHero(heroId);
  if (index < 0) return;
  const int count = listedHeroes(*this);
  // With 4, 9 and 12 listed, removing 9 copies 12 down, sets the third entry to -1 and leaves a
  // count of 2. The selection is not touched.
  std::copy(heroes + index + 1, heroes + count, heroes + index);
  heroes[count - 1] = -1;
  heroCount = static_cast<uint8_t>(count - 1);
}

int player::FindTown(int townId) const {
  if (townId == -1 || townId == kNoTown) return -1;
  for (int i = 0; i < listedTowns(*this); ++i) {
    if (towns[i] == townId) return i;
  }
  return -1;
}

int player::GetNextHeroWithMoves() const {
  const int count = listedHeroes(*this);
  const int selected = FindHero(selectedHero);
  // After the selected hero to the end, then from the start up to and
  // including it; with none selected, the whole list from the start.
  const int start = selected < 0 ? 0 : selected + 1;
  for (int step = 0; step < count; ++step) {
    // With 3 heroes and the second one selected, start is 2 and the entries tried are 2, 0 and 1.
    // An empty list never enters the loop, so the remainder never divides by zero.
    const int id = heroes[(start + step) % count];
    if (canAct(id)) return id;
  }
  return -1;
}

bool player::HasHeroWithMoves() const {
  return GetNextHeroWithMoves() != -1;
}

int player::GetNextTown() const {
  const int count = listedTowns(*this);
  if (count == 0) return -1;
  if (selectedTown == kNoTown) return towns[0];
  const int index = FindTown(selectedTown);
  if (index < 0) return -1;
  return towns[(index + 1) % count];
}

bool player::HasCapitol() const {
  for (int i = 0; i < listedTowns(*this); ++i) {
    const town* record = townById(towns[i]);
    if (record && (record->builtBuildings & BuildingBit(kBuildingCapitol))) return true;
  }
  return false;
}

bool player::MoveHeroToGarrison(town& target) {
  if (target.garrisonHero != -1 || !IsValidHeroId(target.visitingHero)) return false;
  const int heroId = target.visitingHero;
  hero& visitor = gGame->heroes[heroId];
  // The merge is the last check because it is the first step that can change anything; once it
  // succeeds, nothing later can refuse the move.
  if (!visitor.army.MergeAll(target.garrisonArmy)) return false;

  HideHeroInGarrison(heroId);
  target.garrisonHero = static_cast<int8_t>(heroId);
  target.visitingHero = -1;
  return true;
}

void player::HideHeroInGarrison(int heroId) {
  if (!IsValidHeroId(heroId)) return;
  // The recording and the message come before the hero leaves the map and the list, so the
  // recording still finds the hero in place.
  RecordHideHero(*gGame, gGame->heroes[heroId], gGame->heroes[heroId].owner);
  ByteWriter payload;
  payload.i32(heroId);
  SendAdventureNetMessage(kMessageHeroOffMap, payload.data());
  gGame->heroes[heroId].placement.RemoveFromMap();
  RemoveHero(heroId);
  if (selectedHero == heroId) {
    selectedHero = -1;
    if (gTurn.currentPlayer == this) GameEvents().ClearAdventureCurrentHero();
  }
}

void player::SetPuzzleTarget(int playerIndex) {
  puzzleTarget = GetRevealedPuzzleTarget(playerIndex);
}

void SetPlayerPuzzleTarget(int playerIndex) {
  if (playerIndex < 0 || playerIndex >= kPlayerCount) return;
  gGame->players[playerIndex].SetPuzzleTarget(playerIndex);
}

int CountObelisksVisited(int playerIndex) {
  if (playerIndex < 0 || playerIndex >= kPlayerCount) return 0;
  int visited = 0;
  // An obelisk's byte has one bit for each player, so player 3 is tested with the value 8.
  for (uint8_t bits : gGame->obeliskVisits) {
    if (bits & (1u << playerIndex)) ++visited;
  }
  return visited;
}

int player::CountArtifact(int artifactId) const {
  int count = 0;
  for (int i = 0; i < listedHeroes(*this); ++i) {
    if (const hero* record = heroById(heroes[i])) count += countInDoll(*record, artifactId);
  }
  for (int i = 0; i < listedTowns(*this); ++i) {
    const town* record = townById(towns[i]);
    if (!record) continue;
    // Garrison heroes are reached through the towns because HideHeroInGarrison took them out of
    // the hero list, which also keeps them from being counted twice.
    if (const hero* guard = heroById(record->garrisonHero)) count += countInDoll(*guard, artifactId);
  }
  return count;
}

// Order and widths must match read exactly. The bytes add up to kSavedSize: 25 up to selectedTown,
// 72 for the towns, 28 for resources, 16 for visitedSubtypes and 1 for the notice make 142. Name,
// network id, human flags, shipyards and income are not saved.
void player::write(ByteWriter& writer) const {
  writer.i8(colour);
  writer.u8(heroCount);
  writer.i8(selectedHero);
  // Hero ids are 0-127 or -1, so their low bytes keep them whole.
  for (int32_t id : heroes) writer.u8(static_cast<uint8_t>(id));
  for (int32_t id : tavernHeroes) writer.u8(static_cast<uint8_t>(id));
  writer.u8(spareByte);
  writer.i32(personality);
  writer.u8(extraPuzzlePieces);
  puzzleTarget.write(writer);
  writer.u8(townLossCountdown);
  writer.u8(townCount);
  writer.u8(selectedTown);
  writer.bytes(towns, sizeof towns);
  for (int32_t amount : resources) writer.i32(amount);
  for (uint32_t bits : visitedSubtypes) writer.u32(bits);
  writer.u8(firstBattleNotice);
}

bool player::read(ByteReader& reader) {
  colour = reader.i8();
  heroCount = reader.u8();
  selectedHero = reader.i8();
  // Reading a signed byte turns a stored 255 back into -1. A stored 128 becomes -128, which the id
  // check below refuses.
  for (int32_t& id : heroes) id = reader.i8();
  for (int32_t& id : tavernHeroes) id = reader.i8();
  spareByte = reader.u8();
  personality = reader.i32();
  extraPuzzlePieces = reader.u8();
  puzzleTarget.read(reader);
  townLossCountdown = reader.u8();
  townCount = reader.u8();
  selectedTown = reader.u8();
  reader.bytes(towns, sizeof towns);
  for (int32_t& amount : resources) amount = reader.i32();
  for (uint32_t& bits : visitedSubtypes) bits = reader.u32();
  firstBattleNotice = reader.u8() != 0 ? 1 : 0;
  // The counts index the lists: a file that claims more than they hold is
  // refused rather than trusted.
  if (heroCount > kMaxPlayerHeroes || townCount > kMaxPlayerTowns) return false;
  // Hero ids index the game's heroes: -1 or one of the 128.
  const auto heroOrNone = [](int32_t id) { return id == -1 || IsValidHeroId(id); };
  // Every entry is checked, the unused tail included. The fields are already overwritten by now,
  // so a false result leaves the caller with a record that must not be used.
  if (!std::all_of(std::begin(heroes), std::end(heroes), heroOrNone) ||
      !std::all_of(std::begin(tavernHeroes), std::end(tavernHeroes), heroOrNone) || !heroOrNone(selectedHero)) {
    reader.fail();
    return false;
  }
  return reader.ok();
}
