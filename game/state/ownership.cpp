// The owners of towns, mines, dwellings, garrisons and shipyards, with what
// each change brings (claims recorded and announced, the new owner's team
// seeing around the object, victory tests); boats; the look-ups of owned
// objects by position; and the puzzle pieces the obelisks uncover.
#include "game/net/net_session.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/object_kinds.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "zanthe/byte_io.h"

#include <algorithm>

// Passes objects on the map from one owner to another, creates boats and works out puzzle pieces.
// The owner setters turn an owner outside the players into -1, store it, and reveal the ground
// around the object for a real new owner; recording, messages and victory tests depend on the kind
// of object. Towns need the most care, as the player's town list and the dwellings' growth bonuses
// must follow the change. GetPuzzlePieces turns obelisk visits into a count, then that count and
// the player's index into a bit mask.
bool gSettingUpNewGame = false;
uint64_t gPuzzlePieces = 0;

namespace {

constexpr int kMessageDwellingOwner = 1054;
constexpr int kMessageGarrisonOwner = 1055;
constexpr int kMessageShipyardOwner = 1056;
constexpr int kMessageBoatCreated = 1057;
constexpr int kPuzzlePieceCount = 48;

// An owner outside the players is nobody.
int ownerOrNone(int owner) { return IsPlayerIndex(owner) ? owner : -1; }

// A message of two 32-bit values: an index and the new owner.
void sendIndexAndOwner(int type, int index, int newOwner) {
  ByteWriter payload;
  payload.i32(index);
  payload.i32(newOwner);
  SendAdventureNetMessage(type, payload.data());
}

// A message of a position (3 bytes and a spare) and a 32-bit player.
void sendPositionAndPlayer(int type, mapPoint position, int playerIndex) {
  ByteWriter payload;
  position.write(payload);
  payload.u8(0);
  payload.i32(playerIndex);
  SendAdventureNetMessage(type, payload.data());
}

// Takes back (-1) or gives again (+1) the town-growth bonus of every
// dwelling either player owns.
void changeDwellingBonuses(game& owner, int first, int second, int change) {
  for (const dwelling& each : owner.dwellings) {
    // The first or second player may be -1, so the test for a negative owner keeps unowned
    // dwellings out when a town had no owner.
    if (each.owner >= 0 && (each.owner == first || each.owner == second)) each.ChangeTownGrowth(change);
  }
}

template <typename Record>
int findAt(const std::vector<Record>& records, int x, int y, int level) {
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& each = records[i];
    if (each.x == x && each.y == y && each.level == level) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// The claim is recorded, the bonuses are taken back and the town leaves its owner while
// place.owner still holds the old value; the list, reveals and victory test need the new one.
// Setting the same owner again returns before any of this.
void game::SetTownOwner(int townIndex, int newOwner, bool quiet, bool testVictory) {
  if (townIndex < 0 || static_cast<size_t>(townIndex) >= towns.size()) return;
  newOwner = ownerOrNone(newOwner);
  town& place = towns[static_cast<size_t>(townIndex)];
  const int oldOwner = place.owner;
  if (oldOwner == newOwner) return;
  if (!quiet && !gSettingUpNewGame) RecordClaimTown(*this, townIndex, newOwner);
  place.reserved2 = 0;
  // Pairs with the last line, which gives the bonuses back once the town has its new owner. A
  // quiet change skips both halves, as doing only one would leave the growth unbalanced.
  if (!quiet) changeDwellingBonuses(*this, oldOwner, newOwner, -1);
  if (oldOwner != -1) {
    if (!IsHumanOnTeamOf(oldOwner) && IsHumanOnTeamOf(newOwner)) place.builtToday = 0;
    place.RemoveFromOwner();
  }
  place.owner = static_cast<int8_t>(newOwner);
  // A quiet change (a claim another machine sent, or one replayed) still
  // lists the town with its owner, as the owner's list and the town's owner
  // byte must agree; a replay finds it listed already.
  if (newOwner != -1) {
    player& gaining = players[newOwner];
    // This is the end of the listed towns, and std::find returns it when the town is absent. With
    // 3 towns, entries 0 to 2 are searched and a new town goes into entry 3.
    uint8_t* listed = gaining.towns + std::min<int>(gaining.townCount, kMaxPlayerTowns);
    if (std::find(gaining.towns, listed, static_cast<uint8_t>(townIndex)) == listed &&
        gaining.townCount < kMaxPlayerTowns) {
      gaining.towns[gaining.townCount++] = static_cast<uint8_t>(townIndex);
    }
  }
  if (quiet) return;

  place.GetGarrisonArmy().Clear();
  if (newOwner != -1) {
    if (testVictory && header.victory.IsCaptureTarget(place) && header.victory.TestCaptureTown()) CheckGameOver(0);
    RevealArea(place.x, place.y, place.level, newOwner, kTownReveal, false);
    if (place.type == 2) {
      if (place.IsStanding(kBuildingSpecial2)) {
        RevealArea(place.x, place.y, place.level, newOwner, kLibraryReveal, false);
      }
      if (place.IsStanding(kBuildingGrail)) {
        // A radius of the full map size reaches past the corners from the centre: on a side of 144
        // the farthest corner is only about 102 away.
        for (int level = 0; level < map.LevelCount(); ++level) {
          RevealArea(map.size / 2, map.size / 2, level, newOwner, map.size, false);
        }
      }
    }
  }
  changeDwellingBonuses(*this, oldOwner, newOwner, 1);
}

// Mode 0 stores the owner and reveals, mode 1 also records the claim and tests for victory, and
// any other value tests without recording. Recording comes before the owner changes.
void game::SetMineOwner(int mineIndex, int newOwner, int mode) {
  if (mineIndex < 0 || static_cast<size_t>(mineIndex) >= mines.size()) return;
  newOwner = ownerOrNone(newOwner);
  if (mode == 1) RecordClaimMine(*this, mineIndex, newOwner);
  mine& place = mines[static_cast<size_t>(mineIndex)];
  place.owner = static_cast<int8_t>(newOwner);
  if (newOwner != -1) RevealArea(place.x, place.y, place.level, newOwner, kObjectReveal, false);
  if (mode != 0 && header.victory.TestAllMines()) CheckGameOver(0);
}

void game::SetDwellingOwner(int dwellingIndex, int newOwner) {
  if (dwellingIndex < 0 || static_cast<size_t>(dwellingIndex) >= dwellings.size()) return;
  newOwner = ownerOrNone(newOwner);
  dwelling& place = dwellings[static_cast<size_t>(dwellingIndex)];
  // When the creatures have no town type, only the owner is stored: no message is sent, no ground
  // revealed and no victory tested.
  if (place.TownTypeOfCreatures() < 0) {
    place.SetOwner(static_cast<int8_t>(newOwner));
    return;
  }
  sendIndexAndOwner(kMessageDwellingOwner, dwellingIndex, newOwner);
  place.SetOwner(static_cast<int8_t>(newOwner));
  if (newOwner != -1) RevealArea(place.x, place.y, place.level, newOwner, kObjectReveal, false);
  if (header.victory.TestAllDwellings()) CheckGameOver(0);
}

void game::SetGarrisonOwner(int garrisonIndex, int newOwner) {
  if (garrisonIndex < 0 || static_cast<size_t>(garrisonIndex) >= garrisons.size()) return;
  newOwner = ownerOrNone(newOwner);
  sendIndexAndOwner(kMessageGarrisonOwner, garrisonIndex, newOwner);
  garrison& place = garrisons[static_cast<size_t>(garrisonIndex)];
  place.owner = static_cast<int8_t>(newOwner);
  if (newOwner != -1) RevealArea(place.x, place.y, place.level, newOwner, kObjectReveal, false);
}

void game::SetShipyardOwner(mapPoint position, int newOwner) {
  newOwner = ownerOrNone(newOwner);
  mapCell* cell = map.CellAt(position.x(), position.y(), position.level());
  if (!cell) return;
  // A hero standing in the shipyard's gate is lifted off for the change, so
  // that the cell shows the shipyard's own value word.
  const int visitor = cell->kind == kObjectHero ? static_cast<int>(cell->value) : -1;
  mapOccupant* lifted = IsValidHeroId(visitor) && heroes[visitor].placement.placedAt == position
                            ? &heroes[visitor].placement
                            : nullptr;
  if (lifted) lifted->RemoveFromMap();
  const int oldOwner = ownerOrNone(static_cast<int8_t>(cell->value & 0xFF));
  if (cell->kind == kObjectShipyard && oldOwner != newOwner) {
    if (oldOwner != -1) {
      std::vector<mapPoint>& listed = players[oldOwner].shipyards;
      listed.erase(std::remove(listed.begin(), listed.end(), position), listed.end());
    }
    if (newOwner != -1) {
      RevealArea(position.x(), position.y(), position.level(), newOwner, kObjectReveal, false);
      players[newOwner].shipyards.push_back(position);
    }
    // The owner fills only the low byte and the other bits survive: 0x1203 becomes 0x1205 for
    // player 5 and 0x12FF for nobody, which the signed cast above reads back as -1.
    cell->value = (cell->value & ~0xFFu) | static_cast<uint8_t>(newOwner);
    sendPositionAndPlayer(kMessageShipyardOwner, position, newOwner);
  }
  // The hero goes back even when the owner did not change, and only after the write above, which
  // needs the shipyard's own word in the cell.
  if (lifted) lifted->PlaceOnMap(kObjectHero, visitor);
}

// Reuses the first free record before growing the list, so boats keep their indices. The caller
// must set inUse, or the next call can return the same record. Growing may move the records and so
// invalidate pointers into the list.
int game::AllocBoat() {
  for (size_t i = 0; i < boats.size(); ++i) {
    if (!boats[i].inUse) return static_cast<int>(i);
  }
  if (boats.size() >= kMaxBoats) return -1;
  boats.emplace_back();
  return static_cast<int>(boats.size() - 1);
}

int game::CreateBoat(int x, int y, int level, int owner, bool noNetwork, int boatKind) {
  const int index = AllocBoat();
  if (index < 0) return -1;
  const mapPoint position = mapPoint::Pack(x, y, level);
  if (!noNetwork) {
    sendPositionAndPlayer(kMessageBoatCreated, position, gTurn.currentPlayerIndex);
    RecordShowBoat(*this, boats[static_cast<size_t>(index)], position);
  }
  boat& record = boats[static_cast<size_t>(index)];
  // A reused record may still have its last placement, so it comes off the map before Clear wipes
  // the coordinates that say where it was.
  record.placement.RemoveFromMap();
  record.placement.Clear();
  record.placement.x = static_cast<int16_t>(x);
  record.placement.y = static_cast<int16_t>(y);
  record.placement.level = static_cast<int16_t>(level);
  record.inUse = 1;
  record.index = static_cast<uint8_t>(index);
  record.boatKind = static_cast<uint8_t>(boatKind);
  record.facing = 2;
  record.owner = static_cast<uint8_t>(owner);
  record.hero = -1;
  record.aboard = 0;
  record.placement.PlaceOnMap(kObjectBoat, index);
  return index;
}

boat* game::FindBoatOfHero(int heroId, int aboard) {
  for (boat& each : boats) {
    if (each.inUse && each.hero == heroId && each.aboard == aboard) return &each;
  }
  return nullptr;
}

int game::CountBoats() const {
  return static_cast<int>(std::count_if(boats.begin(), boats.end(), [](const boat& each) { return each.inUse != 0; }));
}

int game::FindTownAt(int x, int y, int level) const { return findAt(towns, x, y, level); }
int game::FindMineAt(int x, int y, int level) const { return findAt(mines, x, y, level); }
int game::FindDwellingAt(int x, int y, int level) const { return findAt(dwellings, x, y, level); }

int game::FindHeroAt(mapPoint position) const {
  for (int id = 0; id < hero::kIds; ++id) {
    const mapOccupant& at = heroes[id].placement;
    if (at.x == position.x() && at.y == position.y() && at.level == position.level()) return id;
  }
  return -1;
}

int game::CountMinesOfType(int owner, int resource) const {
  return static_cast<int>(std::count_if(mines.begin(), mines.end(), [owner, resource](const mine& each) {
    return each.owner == owner && each.resource == resource;
  }));
}

int game::GetPuzzlePieces(int playerIndex, bool countOnly) {
  if (!IsPlayerIndex(playerIndex)) return 0;
  const int total = std::min<int>(obeliskCount, kMaxObelisks);
  int visited = 0;
  for (int i = 0; i < total; ++i) visited += (obeliskVisits[i] >> playerIndex) & 1;
  int pieces = 0;
  if (total > 0 && visited == total) {
    pieces = kPuzzlePieceCount;
  } else if (total > 0) {
    const double share = static_cast<double>(visited) / total;
    // Each visited obelisk gives one piece, and the rest follow the mean of the share and its
    // square, slow at first and faster later. With 4 of 8 visited, the mean of 0.5 and 0.25 is
    // 0.375, which takes 15 of the other 40 pieces, and 4 more make 19.
    pieces = static_cast<int>((share + share * share) * 0.5 * (kPuzzlePieceCount - total) + visited);
  }
  pieces = std::min(pieces + players[playerIndex].extraPuzzlePieces, kPuzzlePieceCount);
  if (countOnly) return pieces;

  if (pieces == kPuzzlePieceCount) {
    gPuzzlePieces = (uint64_t{1} << kPuzzlePieceCount) - 1;
    return pieces;
  }
  // The same player and count give the same pieces on every machine.
  SeedRandom(playerIndex * 424909 + 423869);
  uint64_t uncovered = 0;
  auto isSet = [&uncovered](int piece) { return (uncovered >> piece) & 1; };
  constexpr int kLastWalked = kPuzzlePieceCount - 2;
  // The draws do not depend on the final count, so a larger count repeats the same choices and
  // adds to them. A piece once uncovered therefore stays uncovered.
  for (int placed = 0; placed < pieces; ++placed) {
    int piece = 0;
    while (piece <= kLastWalked && isSet(piece)) piece += RandomBetween(1, 5);
    if (piece > kLastWalked) {
      // The walk has stepped past piece 46, so a free piece from 0 to 46 is picked by number. With
      // 10 placed, 37 of them are free and n is at most 37, so one is found. Piece 47 stays
      // covered until all 48 are due.
      int n = RandomBetween(1, kPuzzlePieceCount - 1 - placed);
      piece = kPuzzlePieceCount - 1;
      for (int candidate = 0; candidate <= kLastWalked; ++candidate) {
        if (!isSet(candidate) && --n == 0) {
          piece = candidate;
          break;
        }
      }
    }
    uncovered |= uint64_t{1} << piece;
  }
  gPuzzlePieces = uncovered;
  return pieces;
}
