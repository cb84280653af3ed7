// The spell table "sptraits.txt": five heading rows, the adventure spells,
// three section rows, the battle spells, three more, the creature
// abilities; 32 cells a row. Spells 0-69 each belong to a school, have a
// level 1-5 (every level has spells of every school), cost at least 1 and
// weigh something in every town type's mage guild; the adventure spells'
// effect cells hold what they read there (a chance in percent for 0 and
// 1, a range factor for 2, casts a day for 8).
#include "game/heroes/spell_table.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/kit_words.h"
#include "tools/datakit/lod_archives.h"

#include <string>
#include <vector>

namespace datakit {
namespace {

using Row = std::vector<std::string>;

std::string number(int value) { return std::to_string(value); }

int levelOf(int spell) {
  if (spell >= 70) return 1;
  return 1 + spell % 5;
}

// Spells 15-26 deal damage: they add 10 a point of spell power.
bool isDamageSpell(int spell) { return spell >= 15 && spell <= 26; }
// Land mines and fire walls deal damage the same way; resurrection and
// animate dead bring back 50 hit points a point of power besides their
// level's amount.
int powerOf(int spell) {
  if (isDamageSpell(spell) || spell == 11 || spell == 13) return 10;
  return spell == 38 || spell == 39 ? 50 : 0;
}

// The school column of each spell: bits 8, 4, 2, 1 in columns 3-6.
int schoolColumnOf(int spell) { return kSpellSchoolColumn + spell % 4; }

std::vector<int> effectsOf(int spell) {
  switch (spell) {
    case 0:
    case 1: return {50, 50, 75, 100};
    case 2: return {2, 2, 3, 4};
    case 8: return {1, 1, 2, 3};
    // Anti-magic gives the spell level it keeps out, backlash a percent
    // chance to reflect, counterstrike extra retaliations; the spells
    // that shift attack, defence and speed move them a little.
    case 34: return {2, 3, 4, 5};
    case 36: return {20, 30, 40, 50};
    case 45: return {1, 2, 3, 4};
    case 46: return {2, 3, 4, 5};
    case 47: return {2, 3, 4, 5};
    case 48: return {1, 2, 3, 4};
    case 53: return {1, 2, 2, 3};
    case 58: return {1, 1, 2, 2};
    // Damage of a mine and of a fire wall's piece, the earthquake's hits,
    // the hit points brought back by resurrection and animate dead and a
    // sacrifice's per victim, the clone's reach over the creature levels
    // (it clones below its value) and the elementals a point of power.
    case 11: return {10, 20, 30, 40};
    case 13: return {10, 20, 30, 40};
    case 14: return {2, 3, 4, 5};
    case 38:
    case 39: return {30, 60, 90, 120};
    case 40: return {3, 6, 9, 12};
    case 65: return {4, 4, 6, 7};
    case 66:
    case 67:
    case 68:
    case 69: return {2, 2, 3, 4};
    default: return {5 * levelOf(spell), 10 * levelOf(spell), 15 * levelOf(spell), 20 * levelOf(spell)};
  }
}

Row spellRow(int spell) {
  Row cells(kSpellTraitCells);
  const int level = levelOf(spell);
  const bool ability = spell >= 70;
  cells[kSpellNameColumn] = SpellName(spell);
  cells[kSpellShortNameColumn] = SpellShortName(spell);
  cells[kSpellLevelColumn] = number(level);
  if (!ability) cells[static_cast<size_t>(schoolColumnOf(spell))] = "x";
  const int base = 3 + 3 * level;
  for (int k = 0; k < kSpellSchoolLevels; ++k) {
    cells[static_cast<size_t>(kSpellCostColumn + k)] = number(base - k);
  }
  cells[kSpellPowerColumn] = number(powerOf(spell));
  const std::vector<int> effects = effectsOf(spell);
  for (int k = 0; k < kSpellSchoolLevels; ++k) {
    cells[static_cast<size_t>(kSpellEffectColumn + k)] = number(effects[static_cast<size_t>(k)]);
  }
  for (int townType = 0; townType < kSpellGuildTownTypes; ++townType) {
    cells[static_cast<size_t>(kSpellChanceColumn + townType)] = ability ? "0" : number(1 + (spell + townType) % 4);
  }
  // The computer player's bonus per school level rises with the level; a
  // damage spell's lies near its damage per point of power.
  for (int k = 0; k < kSpellSchoolLevels; ++k) {
    cells[static_cast<size_t>(kSpellAIValueColumn + k)] = number(isDamageSpell(spell) ? 9 + k : 10 * level + k);
  }
  for (int k = 0; k < kSpellSchoolLevels; ++k) {
    cells[static_cast<size_t>(kSpellDescriptionColumn + k)] =
        SpellDescription(spell, k, effects[static_cast<size_t>(k)]);
  }
  return cells;
}

void addSpellTable(Kit&) {
  std::vector<std::string> lines(kSpellTableRows);
  for (int row = 0; row < kSpellTableRows; ++row) {
    Row marker(kSpellTraitCells);
    marker[0] = "(not read)";
    lines[static_cast<size_t>(row)] = tabRow(marker);
  }
  Row headings = {"Name",     "Short",    "Level",  "School 8", "School 4", "School 2",
                  "School 1", "Cost 0",   "Cost 1", "Cost 2",   "Cost 3",   "Power"};
  headings.resize(kSpellTraitCells, "-");
  lines[0] = tabRow(headings);
  for (int spell = 0; spell < kSpellTraitCount; ++spell) {
    lines[static_cast<size_t>(SpellTableRow(spell))] = tabRow(spellRow(spell));
  }
  addTextTable("sptraits.txt", lines);
}
DATAKIT_STEP(125, addSpellTable);

}  // namespace
}  // namespace datakit
