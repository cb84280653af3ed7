// Feeds arbitrary bytes to the game state's readers: the player's saved
// form, the army's saved form, ".msk" mask entries, the owned-object
// blocks (sign texts, mines, dwellings, garrisons, boats, obelisks) and the
// victory (1019) and loss (1020) messages other machines send. The first
// byte picks the reader; the rest is its input. A block or record read
// whole must hold only values its rules can index with.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/state/map_objects.h"
#include "game/state/player.h"
#include "game/state/turn_messages.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

bool knownCreatures(const armyGroup& army) {
  return std::all_of(std::begin(army.type), std::end(army.type),
                     [](int32_t creature) { return creature == -1 || IsValidCreatureId(creature); });
}

void readBlock(game& world, int which, ByteReader& reader) {
  switch (which) {
    case 3:
      world.ReadSignTexts(reader);
      break;
    case 4:
      if (!world.ReadMines(reader)) return;
      for (const mine& each : world.mines) {
        check(each.owner >= -1 && each.owner < kPlayerCount);
        check(each.resource < kResourceCount || each.resource == 100);
      }
      break;
    case 5:
      if (!world.ReadDwellingList(reader)) return;
      for (const dwelling& each : world.dwellings) {
        check(each.kind == 17 || each.kind == 20);
        check(knownCreatures(each.guards));
      }
      break;
    case 6:
      if (!world.ReadGarrisons(reader)) return;
      for (const garrison& each : world.garrisons) check(knownCreatures(each.army));
      break;
    case 7:
      if (!world.ReadBoats(reader)) return;
      check(world.boats.size() <= kMaxBoats);
      for (size_t i = 0; i < world.boats.size(); ++i) {
        check(world.boats[i].index == i);
        check(world.boats[i].hero == -1 || IsValidHeroId(world.boats[i].hero));
      }
      break;
    default:
      if (world.ReadObelisks(reader)) check(world.obeliskCount <= kMaxObelisks);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> input(data + 1, size - 1);
  ByteReader reader(input);
  const int which = data[0] % 11;
  switch (which) {
    case 0: {
      player record;
      if (record.read(reader) && (record.heroCount > 8 || record.townCount > 72)) std::abort();
      break;
    }
    case 1: {
      armyGroup army;
      army.read(reader);
      break;
    }
    case 2: {
      const std::optional<maskEntry> entry = ParseMaskEntry(input);
      if (entry && (entry->width < 1 || entry->width > 8 || entry->height < 1 || entry->height > 6)) {
        std::abort();
      }
      break;
    }
    case 9: {
      victoryMessage message;
      if (!message.read(reader)) break;
      const victoryCondition& record = message.record;
      check(record.kind <= 10 || record.kind == kNoCondition);
      check(record.winner < kPlayerCount || record.winner == 255);
      if (record.kind == 0 || record.kind == 10) check(GetArtifactTraits(record.artifact) != nullptr);
      if (record.kind == 1) check(IsValidCreatureId(record.creatureType));
      if (record.kind == 2) check(record.resource >= 0 && record.resource < kResourceCount);
      break;
    }
    case 10: {
      lossMessage message;
      if (!message.read(reader)) break;
      check(message.record.kind <= 2 || message.record.kind == kNoCondition);
      check(message.record.loser < kPlayerCount || message.record.loser == 255);
      break;
    }
    default: {
      // One game object for the whole run: it is large to make.
      static game world;
      readBlock(world, which, reader);
      break;
    }
  }
  return 0;
}
