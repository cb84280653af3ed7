// The game start's walk over the map: every object gets its starting
// contents in the value word of its entrance cell (random rewards and
// guards, sequence numbers, records in the side tables, owners applied
// again), one small routine per kind. The visits read these words, so the
// bit layouts here are theirs too.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/shell/random.h"
#include "game/shell/utilities.h"
#include "game/state/game.h"
#include "game/state/random_objects.h"

#include <array>
#include <cstdio>
#include <map>

namespace {

// Gives each entrance cell its starting word in a single pass. start picks a case by the cell's
// kind; most cases hand the word to a routine that returns it with some bit fields replaced and
// the rest kept. Where a word is too small, a record is appended to one of the game's lists and
// the word keeps its index. The pass order matters: sequence numbers follow it, and some routines
// copy the word of a cell to the left or in the row above, which must be finished by then.
constexpr int kClassT = 2;
constexpr int kClassN = 4;
constexpr int kClassJ = 8;
constexpr int kClassR = 16;
constexpr int kMapCreatures = 118;
// Creature banks and skill sets are named by 12 bits of a value word.
constexpr size_t kMaxIndexedRecords = 0x1000;

// Bits 5-12: which players have visited the object.
uint32_t clearVisits(uint32_t word) { return WithBits(word, 5, 8, 0); }

// Lives for one pass. Its counters begin at zero, while the game's lists are only appended to.
class objectStarter {
 public:
  explicit objectStarter(game& owner) : game_(owner) {}

  // Level by level, row by row, as the cells lie.
  void run() {
    mapData& map = game_.map;
    const size_t size = static_cast<size_t>(map.size);
    for (size_t i = 0; i < map.cells.size(); ++i) {
      mapCell& cell = map.cells[i];
      // An object's other cells are skipped, so its contents are set up once per entrance.
      if (!cell.HasFlag(kCellEntrance)) continue;
      start(cell, static_cast<int>(i % size), static_cast<int>(i / size % size), static_cast<int>(i / (size * size)));
    }
  }

 private:
  // The kind's next sequence number.
  uint32_t next(int kind) { return static_cast<uint32_t>(counters_[kind]++); }

  int artifactOf(int classMask) { return game_.PickRandomArtifact(classMask); }

  void start(mapCell& cell, int x, int y, int level) {
    // A reference into the cell, so assignments in the cases below change the map directly.
    uint32_t& value = cell.value;
    const int kind = cell.kind;
    switch (kind) {
      case 4: case 23: case 32: case 41: case 47: case 51: case 61: case 100: case 107:
        value = next(kind);
        break;
      case 5: value = guardArtifact(value, cell.subtype); break;
      case 6: value = rewardArtifact(value); break;
      case 7: value = merchantStock(value); break;
      case 12: {
        const int a = RandomInRange(4, 6);
        const int b = RandomInRange(0, 5);
        // The high nibble holds 4-6 and the low nibble 0-5: a = 5 and b = 3 give 83.
        value = static_cast<uint32_t>(a * 16 + b);
        break;
      }
      case 16: value = creatureBank(value, cell.subtype); break;
      case 17:
      case 20: {
        const int index = game_.FindDwellingAt(x, y, level);
        // Sets the owner already recorded, to run whatever SetDwellingOwner does besides storing
        // it; the cell's word stays as it was.
        if (index >= 0) game_.SetDwellingOwner(index, game_.dwellings[static_cast<size_t>(index)].owner);
        break;
      }
      case 18:
      case 19: warnOfGenerator(kind == 18 ? 2 : 3, x, y, level); break;
      case 22: value = treeOfKnowledge(value); break;
      // These kinds have a fixed bank type, whereas kind 16 takes it from the subtype.
      case 24: value = creatureBank(value, 8); break;
      case 25: value = creatureBank(value, 10); break;
      case 84: value = creatureBank(value, 9); break;
      case 85: value = creatureBank(value, 7); break;
      case 29: value = static_cast<uint32_t>(RandomInRange(0, 3)); break;
      case 30: {
        const int draw = RandomInRange(0, 3);
        // Draws 1-3 are stored as they are and 0 becomes 15, in bits 13-16.
        value = clearVisits(WithBits(value, 13, 4, draw == 0 ? 15u : static_cast<uint32_t>(draw)));
        break;
      }
      case kObjectGarrison:
        // The word already holds the garrison's index and is not changed here; an index past the
        // list is ignored.
        if (value < game_.garrisons.size()) {
          game_.SetGarrisonOwner(static_cast<int>(value), game_.garrisons[value].owner);
        }
        break;
      case 39: {
        const int a = RandomInRange(0, 5);
        const int b = RandomInRange(1, 5);
        // Number in bits 0-4, b in 6-9, a in 10-13; bit 5 is kept. Number 3, b = 2 and a = 4 on an
        // empty word give 3 + 128 + 4096 = 4227.
        value = WithBits(WithBits(WithBits(value, 0, 5, next(kind)), 6, 4, static_cast<uint32_t>(b)), 10, 4,
                         static_cast<uint32_t>(a));
        break;
      }
      case 42: value = static_cast<uint32_t>(game_.FindMineAt(x, y, level)); break;
      case 44: value = listPosition(game_.oneWayTeleportExits, value, cell.subtype, x, y, level); break;
      case 45: value = listPosition(game_.twoWayTeleports, value, cell.subtype, x, y, level); break;
      case 48: value = lookout(value, x, y, level); break;
      case kObjectMine: startMine(x, y, level); break;
      case 54:
        // Zero in the low 12 bits asks for a random count; a count set beforehand stays, as do the
        // higher bits.
        if (BitsOf(value, 0, 12) == 0) {
          value = WithBits(value, 0, 12, static_cast<uint32_t>(RandomCreatureCount(cell.subtype)));
        }
        break;
      case 55: {
        value = WithBits(value, 0, 5, next(kind));
        value = WithBits(value, 6, 4, RandomInRange(0, 1) != 0 ? 6u : 5u);
        value = WithBits(value, 10, 1, 1);
        break;
      }
      case 57:
        // Once the limit is reached, further objects keep their word and the count stops growing.
        if (game_.obeliskCount < kMaxObelisks) value = game_.obeliskCount++;
        break;
      case 63: value = spellPool(value); break;
      case 78: {
        const int creature = RandomInRange(0, kMapCreatures - 1);
        // The draw replaces the subtype in the cell's summary only; the word gets that creature's
        // growth.
        cell.subtype = static_cast<int16_t>(creature);
        value = static_cast<uint32_t>(gCreatureTraits[static_cast<size_t>(creature)].growth);
        break;
      }
      case 79:
        // As with kind 54, zero asks for a random amount and anything else is kept.
        if (BitsOf(value, 0, 19) == 0) {
          const bool plentiful = cell.subtype == 0 || cell.subtype == 2 || cell.subtype == 6;
          value = WithBits(value, 0, 19, static_cast<uint32_t>(plentiful ? RandomInRange(5, 10) : RandomInRange(3, 6)));
        }
        break;
      case 81:
        // A word whose low three bits are zero is left alone.
        if (BitsOf(value, 0, 3) != 0) value = WithBits(value, 3, 3, static_cast<uint32_t>(RandomInRange(0, 3)));
        break;
      case 82: value = campfire(value); break;
      // Rolls 0-54 give class T, 55-74 N, 75-94 J and 95-99 R.
      case 86: value = classedArtifact(RandomInRange(0, 99), 54, 74, 94); break;
      case 87: {
        // The owner is read out first because the low byte is then overwritten with 255, the
        // no-owner value, before SetShipyardOwner is called. A shipyard already at 255 needs
        // nothing.
        const uint32_t shipyardOwner = value & 0xFF;
        if (shipyardOwner != 255) {
          value |= 0xFF;
          game_.SetShipyardOwner(mapPoint::Pack(x, y, level), static_cast<int8_t>(shipyardOwner));
        }
        break;
      }
      case 88:
      case 89:
      // Kinds 88, 89 and 90 become spell levels 1, 2 and 3.
      case 90: value = shrine(value, kind - 87); break;
      case 101: value = tutorialAware(value); break;
      case 102: {
        value = clearVisits(WithBits(value, 0, 5, next(kind)));
        value = WithBits(value, 13, 3, static_cast<uint32_t>(RandomInRange(0, 2)));
        break;
      }
      case kObjectPairedExit:
        // The index is taken before the push. The two lists run parallel, so both must grow
        // together; -1 means no partner yet.
        value = static_cast<uint32_t>(game_.pairedExits.size());
        game_.pairedExits.push_back(mapPoint::Pack(x, y, level));
        game_.pairedExitPartners.push_back(-1);
        break;
      case 104: value = skillSet(value); break;
      case 105: value = witchHutLike(value); break;
      case 108: {
        // Here rolls 0-29 give class T, 30-79 N, 80-94 J and 95-99 R. The artifact goes in bits
        // 13-20 and bit 0 is set.
        const uint32_t artifact = static_cast<uint32_t>(classedArtifact(RandomInRange(0, 99), 29, 79, 94));
        value = clearVisits(WithBits(WithBits(value, 13, 8, artifact), 0, 1, 1));
        break;
      }
      case 109: value = clearVisits(WithBits(value, 0, 5, 1)); break;
      case 111: value = gateway(cell, value, x, y, level); break;
      case 112: {
        const int a = RandomInRange(1, 5);
        const int b = RandomInRange(3, 6);
        value = clearVisits(WithBits(WithBits(value, 0, 4, static_cast<uint32_t>(a)), 13, 4, static_cast<uint32_t>(b)));
        break;
      }
      case 113: {
        // Skills 6 and 12 are never given; they are drawn again until another comes up.
        int skill = RandomInRange(0, kSecondarySkillCount - 1);
        while (skill == 6 || skill == 12) skill = RandomInRange(0, kSecondarySkillCount - 1);
        value = clearVisits(WithBits(value, 13, 7, static_cast<uint32_t>(skill)));
        break;
      }
      default:
        break;
    }
  }

  // Kind 5: free, or guarded by a message, by a type of guard, or by
  // creatures worth about the artifact's price.
  uint32_t guardArtifact(uint32_t value, int artifact) {
    // The top bit says the object has a definition from the scenario, so nothing is drawn for it.
    if (value & 0x80000000u) return value;
    const int r = RandomInRange(0, 99);
    // Of the 100 rolls, 48 leave the artifact free (0), 6 each store 2 and 3, 20 choose a guard
    // type by class, and the last 20 look for creatures.
    if (r <= 47) return WithBits(value, 0, 4, 0);
    if (r <= 53) return WithBits(value, 0, 4, 2);
    if (r <= 59) return WithBits(value, 0, 4, 3);
    const artifactTraits* traits = GetArtifactTraits(artifact);
    if (r <= 79) {
      const int classBit = traits ? traits->classBit : 0;
      // An artifact without traits has class bit 0 and so gets 5, like classes J and R.
      const uint32_t guard = classBit == kClassT ? 1 : classBit == kClassN ? 4 : 5;
      value = WithBits(value, 0, 4, guard);
      return WithBits(value, 12, 4, static_cast<uint32_t>(RandomInRange(0, 5)));
    }
    // Creatures of no value cannot be weighed against the price.
    const int price = traits ? traits->cost : 0;
    // Requiring a worth above zero also keeps the division at the end from dividing by zero. An
    // artifact without traits has price 0, so no creature qualifies and it is left free.
    auto affordable = [price](int creature) {
      const int worth = gCreatureTraits[static_cast<size_t>(creature)].aiValue;
      return worth > 0 && worth <= price;
    };
    int count = 0;
    for (int creature = 0; creature < kMapCreatures; ++creature) count += affordable(creature) ? 1 : 0;
    if (count == 0) return WithBits(value, 0, 4, 0);
    // The first loop counted the candidates; this one counts n down to the chosen one, so no list
    // of them is needed.
    int n = RandomInRange(1, count);
    int guard = 0;
    for (int creature = 0; creature < kMapCreatures; ++creature) {
      if (affordable(creature) && --n == 0) {
        guard = creature;
        break;
      }
    }
    const int worth = gCreatureTraits[static_cast<size_t>(guard)].aiValue;
    value = WithBits(value, 4, 8, static_cast<uint32_t>(guard));
    value = WithBits(value, 0, 4, 6);
    // Adding half the worth rounds to the nearest count: price 5000 and worth 300 give 5150 / 300
    // = 17. Since worth is at most the price, the result is at least 1. Fifteen bits from 16 leave
    // bit 31, the definition mark, untouched.
    return WithBits(value, 16, 15, static_cast<uint32_t>((price + worth / 2) / worth));
  }

  // Kind 6: a negative low half asks for a random artifact.
  uint32_t rewardArtifact(uint32_t value) {
    static constexpr int kMasks[5] = {kClassT | kClassN | kClassJ, kClassT, kClassN, kClassJ, kClassR};
    const int16_t low = static_cast<int16_t>(value & 0xFFFF);
    // Only -1 to -5 are requests: 0xFFFF is -1 and picks from T, N and J together, 0xFFFB is -5
    // and picks from R. Other words are returned whole.
    if (low < -5 || low >= 0) return value;
    return static_cast<uint32_t>(artifactOf(kMasks[-low - 1]));
  }

  uint32_t merchantStock(uint32_t value) {
    static constexpr int kClasses[7] = {kClassT, kClassT, kClassT, kClassN, kClassN, kClassN, kClassJ};
    // Stops at 255 stocks, so indices run from 0 to 254 and fit a byte.
    if (game_.merchantStocks.size() >= 255) return value;
    // The word struct is needed because this method's name hides the type's; creatureBank and
    // skillSet do the same.
    struct merchantStock stock;
    for (int i = 0; i < 7; ++i) stock.artifacts[i] = artifactOf(kClasses[i]);
    game_.merchantStocks.push_back(stock);
    return static_cast<uint32_t>(game_.merchantStocks.size() - 1);
  }

  uint32_t creatureBank(uint32_t value, int bankType) {
    // The index has 12 bits, so with 4096 banks stored the word is returned unchanged.
    if (game_.creatureBanks.size() >= kMaxIndexedRecords) return value;
    value = clearVisits(value);
    // Taken before the push below, so the size is the index the new bank will have.
    value = WithBits(value, 13, 12, static_cast<uint32_t>(game_.creatureBanks.size()));
    value = WithBits(value, 25, 1, 0);
    struct creatureBank bank;
    SetUpCreatureBank(bank, bankType);
    game_.creatureBanks.push_back(std::move(bank));
    return value;
  }

  static void warnOfGenerator(int variant, int x, int y, int level) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "CREATURE_GENERATOR_%d found at X:%03d - Y: %03d - Z: %03d\nPlease replace it with the appropriate "
                  "single generator.",
                  variant, x, y, level);
    PrintMessage(text, "Invalid Generator");
  }

  uint32_t treeOfKnowledge(uint32_t value) {
    value = WithBits(value, 0, 5, next(22));
    // Twenty rolls in 100 set bit 13 and put an artifact in bits 6-12; the others zero both
    // fields. These bits overlap the range clearVisits empties, so it must not be applied to this
    // word afterwards.
    if (RandomInRange(0, 99) <= 19) {
      value = WithBits(value, 13, 1, 1);
      return WithBits(value, 6, 7, static_cast<uint32_t>(artifactOf(kClassT | kClassN)));
    }
    return WithBits(WithBits(value, 13, 1, 0), 6, 7, 0);
  }

  // N comes from the array itself, so the subtype check follows its length. The word becomes the
  // position within that subtype's list, not a number across all subtypes.
  template <size_t N>
  static uint32_t listPosition(std::vector<mapPoint> (&lists)[N], uint32_t value, int subtype, int x, int y,
                               int level) {
    if (subtype < 0 || static_cast<size_t>(subtype) >= N) return value;
    std::vector<mapPoint>& list = lists[subtype];
    list.push_back(mapPoint::Pack(x, y, level));
    return static_cast<uint32_t>(list.size() - 1);
  }

  // Kind 48: objects side by side in a row share the number of the first.
  uint32_t lookout(uint32_t value, int x, int y, int level) {
    const mapCell* left = game_.map.CellAt(x - 1, y, level);
    // The left neighbour was started just before this cell, so its word is final. Copying it whole
    // passes the number along a run: entrances at x = 4, 5 and 6 all end with the word given at 4.
    if (left && left->kind == 48 && left->HasFlag(kCellEntrance)) return left->value;
    return WithBits(WithBits(value, 0, 5, next(48)), 6, 1, 1);
  }

  void startMine(int x, int y, int level) {
    const int index = game_.FindMineAt(x, y, level);
    if (index < 0) return;
    mine& place = game_.mines[static_cast<size_t>(index)];
    if (place.abandoned) {
      place.guard = 70;
      // The highest draw, 200, still fits the 8-bit count.
      place.guardCount = static_cast<uint8_t>(RandomInRange(100, 200));
    }
    game_.SetMineOwner(index, place.owner, 0);
  }

  // Kind 63: a level-5 spell or one of no school, in bits 13-20 beside the
  // visit bits 5-12 and the flag in bit 0.
  static uint32_t spellPool(uint32_t value) {
    auto fits = [](int spell) { return gSpellTraits[spell].level == 5 || gSpellTraits[spell].schools == 0; };
    // Without one fitting spell the redraw loop below would never end, so that is checked first.
    bool anyFits = false;
    for (int spell = 0; spell < kHeroSpellCount && !anyFits; ++spell) anyFits = fits(spell);
    if (!anyFits) return value;
    int spell = RandomInRange(0, kHeroSpellCount - 1);
    while (!fits(spell)) spell = RandomInRange(0, kHeroSpellCount - 1);
    value = clearVisits(WithBits(value, 0, 1, 1));
    return WithBits(value, 13, 8, static_cast<uint32_t>(spell));
  }

  uint32_t campfire(uint32_t value) {
    const int r = RandomInRange(0, 99);
    // Rolls 0-19 store 0, 20-89 store 1 and 90-99 store 2; only the last writes bits 3-10, with an
    // artifact.
    if (r <= 19) return WithBits(value, 0, 3, 0);
    if (r <= 89) return WithBits(value, 0, 3, 1);
    return WithBits(WithBits(value, 0, 3, 2), 3, 8, static_cast<uint32_t>(artifactOf(kClassT)));
  }

  // An artifact of class T, N, J or R as the roll reaches each bound.
  int classedArtifact(int roll, int lastT, int lastN, int lastJ) {
    // The bounds are inclusive and must ascend, since the first one not exceeded decides.
    const int classBit = roll <= lastT ? kClassT : roll <= lastN ? kClassN : roll <= lastJ ? kClassJ : kClassR;
    return artifactOf(classBit);
  }

  uint32_t shrine(uint32_t value, int spellLevel) {
    // All ten bits set asks for a random spell of the level; a spell already chosen is kept.
    if (BitsOf(value, 13, 10) == 0x3FF) {
      value = WithBits(value, 13, 10, static_cast<uint32_t>(game_.PickRandomSpell(spellLevel)));
    }
    return clearVisits(value);
  }

  uint32_t tutorialAware(uint32_t value) {
    // The tutorial's fixed 60 falls in the second range, so its result is always 6.
    const int r = game_.tutorial ? 60 : RandomInRange(0, 99);
    // Bit 8 tells the two layouts apart. The stored 4, 6 and 8 are even, so writing them to bits
    // 8-12 leaves it clear; the last branch sets it and keeps an artifact in bits 0-7.
    value = WithBits(value, 8, 1, 0);
    if (r <= 31) return WithBits(value, 8, 5, 4);
    if (r <= 63) return WithBits(value, 8, 5, 6);
    if (r <= 94) return WithBits(value, 8, 5, 8);
    return WithBits(WithBits(value, 0, 8, static_cast<uint32_t>(artifactOf(kClassT))), 8, 1, 1);
  }

  // Kind 104: four different secondary skills, kept as a record.
  uint32_t skillSet(uint32_t value) {
    if (game_.skillSets.size() >= kMaxIndexedRecords) return value;
    std::array<bool, kSecondarySkillCount> drawn{};
    struct skillSet set;
    for (int k = 0; k < 4; ++k) {
      // n counts only skills not yet drawn, so no skill repeats and no redraw is needed. With 0
      // and 1 drawn, n = 1 picks skill 2.
      int n = RandomInRange(1, kSecondarySkillCount - k);
      for (int skill = 0; skill < kSecondarySkillCount; ++skill) {
        if (!drawn[static_cast<size_t>(skill)] && --n == 0) {
          drawn[static_cast<size_t>(skill)] = true;
          set.skills[k] = skill;
          break;
        }
      }
    }
    value = clearVisits(WithBits(value, 13, 12, static_cast<uint32_t>(game_.skillSets.size())));
    game_.skillSets.push_back(set);
    return value;
  }

  uint32_t witchHutLike(uint32_t value) {
    // All three draws are made before branching, so each object uses them whatever r decides.
    const int r = RandomInRange(0, 99);
    const int a = RandomInRange(0, 5);
    const int c = RandomInRange(2, 5);
    value = WithBits(value, 23, 4, static_cast<uint32_t>(a));
    value = clearVisits(WithBits(value, 0, 5, static_cast<uint32_t>(c)));
    value = WithBits(value, 14, 1, 0);
    // Rolls 0-9 clear bit 13 and the rest set it. Rolls 10-49 also set bit 14, which marks an
    // artifact in bits 15-22; otherwise those eight bits keep what they held.
    if (r <= 9) return WithBits(value, 13, 1, 0);
    if (r <= 49) {
      value = WithBits(WithBits(value, 13, 1, 1), 14, 1, 1);
      return WithBits(value, 15, 8, static_cast<uint32_t>(artifactOf(kClassT | kClassN)));
    }
    return WithBits(value, 13, 1, 1);
  }

  // Kind 111: the object's cells share the number its cell two columns
  // left of and one row above the anchor takes.
  uint32_t gateway(const mapCell& cell, uint32_t value, int x, int y, int level) {
    // Recorded for every entrance cell of the kind, even when the word is then returned unchanged.
    game_.kind111Objects.push_back(mapPoint::Pack(x, y, level));
    if (cell.objectIndex < 0 || static_cast<size_t>(cell.objectIndex) >= game_.map.objects.size()) return value;
    const mapObject& object = game_.map.objects[static_cast<size_t>(cell.objectIndex)];
    const int keyX = object.x - 2;
    const int keyY = object.y - 1;
    // Only the key cell draws a number. For an object at (10, 8) that is (8, 7), which lies a row
    // above the anchor, so cells in the anchor's row find its word already set. A key cell outside
    // the map leaves the word alone.
    if (x == keyX && y == keyY) return next(111);
    const mapCell* key = game_.map.CellAt(keyX, keyY, level);
    return key ? key->value : value;
  }

  game& game_;
  std::map<int, int> counters_;
};

}  // namespace

// Each call makes a new starter, so numbering restarts at 0, but records are appended to whatever
// lists the game already holds.
void game::InitMapObjects() { objectStarter(*this).run(); }
