// The creature tables "crtraits.txt" and "cranim.txt": a row for each of
// the 122 creatures at its place in the layout (two heading rows, three
// skipped rows before each town's fourteen, the neutral creatures and the
// war machines after them), named by the kit's words, with numbers that
// rise with its built-in level.
#include "game/heroes/creature_table.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/kit_words.h"
#include "tools/datakit/lod_archives.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace datakit {
namespace {

using Row = std::vector<std::string>;

// Every row of a table, the skipped ones holding a marker of their own.
std::vector<std::string> layOut(int cells, const Row& headings, Row (*creatureRow)(int id)) {
  std::vector<std::string> lines(kCreatureTableRows);
  for (int row = 0; row < kCreatureTableRows; ++row) {
    Row marker(static_cast<size_t>(cells));
    marker[0] = "(not read)";
    lines[static_cast<size_t>(row)] = tabRow(marker);
  }
  Row first = headings;
  first.resize(static_cast<size_t>(cells));
  lines[0] = tabRow(first);
  lines[1] = tabRow(Row(static_cast<size_t>(cells), "-"));
  for (int id = 0; id < kCreatureCount; ++id) {
    Row row = creatureRow(id);
    row.resize(static_cast<size_t>(cells));
    lines[static_cast<size_t>(CreatureTableRow(id))] = tabRow(row);
  }
  return lines;
}

// The second creature of a dwelling tier is its upgrade.
bool isUpgrade(int id) { return id < kFirstNeutralCreature && id % 2 == 1; }

// Hexes a creature moves in a battle's turn: 3 to 12.
int battleSpeed(int id) { return 3 + kCreatureIdentities[id].level * 4 / 3 + (isUpgrade(id) ? 1 : 0); }

// The time a creature takes to walk one hex, in the animation table's
// units of half a second: the slow creatures half a second, the quicker
// ones in proportion to their speed, so that a whole move takes about as
// long whatever the creature, and never under a fifth of a second.
std::string walkTimeCell(int id) {
  const int hundredths = std::clamp(400 / battleSpeed(id), 40, 100);
  char cell[8];
  std::snprintf(cell, sizeof cell, "%d.%02d", hundredths / 100, hundredths % 100);
  return cell;
}

std::string abilities(uint32_t flags) {
  static const std::pair<uint32_t, const char*> kWords[] = {
      {kCreatureTwoHexes, "Large."}, {kCreatureFlies, "Flies."},         {kCreatureShoots, "Shoots."},
      {0x8000, "Strikes twice."},    {0x10000, "No retaliation."},      {kCreatureUndead, "Undead."},
      {kCreatureWarMachine, "War machine."},
  };
  std::string text;
  for (const auto& [bit, word] : kWords) {
    if (flags & bit) text += (text.empty() ? "" : " ") + std::string(word);
  }
  return text.empty() ? "No special abilities." : text;
}

// By level 0-6.
constexpr int kHitPoints[] = {5, 10, 20, 35, 55, 90, 180};
constexpr int kGold[] = {60, 100, 200, 350, 600, 1200, 2500};
constexpr int kGrowth[] = {12, 9, 7, 4, 3, 2, 1};
constexpr int kMapCount[] = {20, 15, 12, 8, 5, 3, 1};
constexpr int kCatapult = 118;
constexpr int kCatapultHitPoints = 250;

// What an upgrade adds to a creature's gold, by level: a quarter of it,
// but 30 at level 1 and 200 (and one mercury) at level 2, so that a stack
// of five of level 2 upgrades for 1,000 gold and 5 mercury and one of
// level 1 for 30 gold.
int upgradeGold(int level) {
  switch (level) {
    case 1: return 30;
    case 2: return 200;
    default: return kGold[level] / 4;
  }
}

// The creatures whose ability is ordered on a hex count its uses in their
// shots cell.
int abilityUses(int id) {
  switch (id) {
    case 13: return 2;  // raises the fallen of an own stack
    case 37: return 3;  // casts a spell worth casting on a stack
    case 51: return 1;  // raises demons from the dead
    case 91: return 3;  // casts bloodlust
    default: return 0;
  }
}

Row traitRow(int id) {
  const creatureIdentity& identity = kCreatureIdentities[id];
  const int level = identity.level;
  const int up = isUpgrade(id) ? 1 : 0;
  // The catapult, a siege engine of level 0, stands a round of the towers'
  // arrows: it is there to breach the walls first.
  const int hitPoints = id == kCatapult ? kCatapultHitPoints : kHitPoints[level] * (4 + up) / 4;
  const int speed = battleSpeed(id);
  const int attack = 2 + 3 * level + up;
  const int defence = 1 + 3 * level + up;
  const int minDamage = 1 + 2 * level;
  const int maxDamage = minDamage + 1 + level + up;
  const int gold = kGold[level] + up * upgradeGold(level);
  const int crystal = level == 6 ? 1 + up : 0;
  const int mercury = up && level == 2 ? 1 : 0;
  const int growth = kGrowth[level];
  const int mapMin = kMapCount[level];
  const int shots = (identity.flags & kCreatureShoots) ? 8 + 2 * level : abilityUses(id);
  Row row = {CreatureName(id, false), CreatureName(id, true)};
  for (int cost : {0, mercury, 0, 0, crystal, 0, gold}) row.push_back(std::to_string(cost));
  for (int value : {hitPoints * (attack + defence) / 2, 10 + hitPoints * (attack + defence) / 4, growth, id, hitPoints,
                    speed, attack, defence, minDamage, maxDamage, shots, mapMin, 2 * mapMin + 5}) {
    row.push_back(std::to_string(value));
  }
  row.push_back(abilities(identity.flags));
  return row;
}

Row animationRow(int id) {
  const creatureIdentity& identity = kCreatureIdentities[id];
  const bool shooter = identity.flags & kCreatureShoots;
  Row row = {"0." + std::to_string(30 + identity.level), walkTimeCell(id), "1.25", "0.75"};
  for (int offset : {20, -30, 25, -10, 20, 15}) row.push_back(std::to_string(shooter ? offset : 0));
  for (const char* angle : {"90", "75", "55.5", "35", "20", "5", "-5", "-20", "-35", "-55.5", "-75", "-90"}) {
    row.push_back(angle);
  }
  row.push_back("0");
  row.push_back(std::to_string(id % 3));
  return row;
}

void addCreatureTables(Kit&) {
  const Row traitHeadings = {"Singular", "Plural",     "Wood",     "Mercury", "Ore",      "Sulfur",
                             "Crystal",  "Gems",       "Gold",     "Fight",   "AI value", "Growth",
                             "Spare",    "Hit points", "Speed",    "Attack",  "Defence",  "Low damage",
                             "High damage", "Shots",   "Map low",  "Map high", "Abilities"};
  addTextTable("crtraits.txt", layOut(kCreatureTraitCells, traitHeadings, traitRow));
  const Row animationHeadings = {"Time 0", "Time 1", "Time 2", "Time 3", "Up x", "Up y", "Level x", "Level y",
                                 "Down x", "Down y", "Angles"};
  addTextTable("cranim.txt", layOut(kCreatureAnimationCells, animationHeadings, animationRow));
}
DATAKIT_STEP(122, addCreatureTables);

}  // namespace
}  // namespace datakit
