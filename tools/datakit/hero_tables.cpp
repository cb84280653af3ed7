// The hero tables: "hotraits.txt" (a name and three starting-stack ranges
// per hero), "hctraits.txt" (per class a factor, starting primary skills,
// level-up chances that sum to 100 and skill and tavern weights),
// "sstraits.txt" (a name and three level texts per skill), "HeroSpec.txt"
// (three texts per specialty), the movement and ballistics tables, and a
// small and a large portrait of every hero.
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/movement_tables.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/figures.h"
#include "tools/datakit/kit_words.h"
#include "tools/datakit/names.h"
#include "tools/datakit/placeholder_art.h"

#include <algorithm>
#include <string>
#include <vector>

namespace datakit {
namespace {

using Row = std::vector<std::string>;

std::string number(int value) { return std::to_string(value); }

// Two heading rows, then the records.
std::vector<std::string> withHeadings(const Row& headings, const std::vector<Row>& records) {
  std::vector<std::string> lines = {tabRow(headings), tabRow(Row(headings.size(), "-"))};
  for (const Row& record : records) lines.push_back(tabRow(record));
  return lines;
}

std::vector<std::string> heroLines() {
  std::vector<Row> records;
  for (int id = 0; id < kHeroTraitCount; ++id) {
    // A first stack of the weakest creature, fewer of the stronger ones.
    records.push_back({HeroName(id), number(10 + id % 6), number(20 + id % 6), "", number(3 + id % 3),
                       number(6 + id % 3), "", "1", number(2 + id % 2)});
  }
  return withHeadings({"Name", "Low 1", "High 1", "-", "Low 2", "High 2", "-", "Low 3", "High 3"}, records);
}

// Even classes fight, odd ones cast: their starting skills and level-up
// chances lean that way. Every chance set sums to 100.
Row classRecord(int heroClass) {
  const bool fighter = heroClass % 2 == 0;
  // A fighter and a caster for each town type.
  static const char* const kClassNames[kHeroClassCount] = {
      "Captain", "Cleric",  "Ranger",   "Druid",  "Artificer", "Magus",   "Reaver",    "Hexer",
      "Gravelord", "Bonecaller", "Overseer", "Seer", "Warchief",  "Shaman", "Beastlord", "Witch"};
  Row row = {kClassNames[heroClass],
             fighter ? "0.9" : "0.75"};
  const int start[2][4] = {{0, 0, 2, 2}, {2, 2, 1, 1}};
  const int low[2][4] = {{10, 10, 40, 40}, {35, 45, 10, 10}};
  const int high[2][4] = {{20, 20, 30, 30}, {30, 30, 20, 20}};
  for (int value : start[fighter]) row.push_back(number(value));
  for (int value : low[fighter]) row.push_back(number(value));
  for (int value : high[fighter]) row.push_back(number(value));
  for (int skill = 0; skill < kSecondarySkillCount; ++skill) row.push_back(number(1 + (skill + heroClass) % 8));
  for (int townType = 0; townType < kTavernTownTypes; ++townType) row.push_back(townType == heroClass / 2 ? "8" : "2");
  return row;
}

std::vector<std::string> classLines() {
  Row headings = {"Name", "Factor", "Attack", "Defence", "Power", "Knowledge"};
  headings.resize(kHeroClassCells, "-");
  std::vector<Row> records;
  for (int c = 0; c < kHeroClassCount; ++c) records.push_back(classRecord(c));
  return withHeadings(headings, records);
}

std::vector<std::string> skillLines() {
  std::vector<Row> records;
  for (int skill = 0; skill < kSecondarySkillCount; ++skill) {
    Row row = {SkillName(skill)};
    for (int level = 1; level <= 3; ++level) row.push_back(SkillDescription(skill, level));
    records.push_back(row);
  }
  return withHeadings({"Name", "Basic", "Advanced", "Expert"}, records);
}

std::vector<std::string> specialtyLines() {
  std::vector<Row> records;
  static const char* const kResources[] = {"wood", "mercury", "ore", "sulfur", "crystal", "gems", "gold"};
  for (int id = 0; id < kHeroTraitCount; ++id) {
    const heroSpecialty& specialty = gHeroSpecialties[static_cast<size_t>(id)];
    const std::string hero = HeroName(id);
    const int subject = specialty.subject;
    switch (specialty.kind) {
      case kSpecialtySkill:
        records.push_back({SkillName(subject), hero + " has a gift for " + SkillName(subject) + ".",
                           SkillName(subject) + " gives 5 in 100 more for each of the hero's levels."});
        break;
      case kSpecialtyCreature:
        records.push_back({CreatureName(subject, true), hero + " leads " + CreatureName(subject, true) + " well.",
                           "The hero's " + CreatureName(subject, true) +
                               " gain attack and defence as the hero rises in level."});
        break;
      case kSpecialtyResource: {
        const std::string resource = subject >= 0 && subject < 7 ? kResources[subject] : "gold";
        records.push_back({Capitalised(resource), hero + " brings the kingdom more " + resource + ".",
                           subject == 6 ? std::string("The kingdom earns 350 more gold a day.")
                                        : "The kingdom gets more " + resource + " each day."});
        break;
      }
      default:
        records.push_back({SpellName(subject), hero + " has a gift for the spell " + SpellName(subject) + ".",
                           SpellName(subject) + " is stronger when the hero casts it, more so at higher levels."});
        break;
    }
  }
  return withHeadings({"Name", "Text", "Effect"}, records);
}

// What each movement bonus row is for.
std::string bonusName(int row) {
  static const int kArtifacts[] = {70, 98, 71};
  if (row < 3) return ArtifactName(kArtifacts[row]) + (row == 2 ? " at sea" : " on land");
  static const char* const kOthers[] = {"Not used", "A visited place, next day", "Lighthouse or shipyard at sea"};
  return kOthers[row - 3];
}

// Rows 2-22: land movement rising with the slowest speed; rows 2-5 sea
// movement by skill level; rows 2-7 the six bonuses.
std::vector<std::string> movementLines() {
  const int sea[] = {1500, 1650, 1800, 2000};
  const int bonuses[] = {600, 300, 500, 0, 400, 500};
  std::vector<std::string> lines = {tabRow({"Speed", "Land", "Level", "Sea", "Bonus", "Amount"}),
                                    tabRow(Row(6, "-"))};
  for (int speed = 0; speed <= kSlowestSpeedLimit; ++speed) {
    const int row = speed;
    Row cells = {number(speed), number(1100 + 50 * speed), "", "", "", ""};
    if (row < 4) {
      cells[2] = number(row);
      cells[3] = number(sea[row]);
    }
    if (row < 6) {
      cells[4] = bonusName(row);
      cells[5] = number(bonuses[row]);
    }
    lines.push_back(tabRow(cells));
  }
  return lines;
}

// The wall attacks by ballistics level (the lesser and greater wall
// breakers use levels 1 and 2): the chances (%) to hit the keep, a tower,
// the gate and a wall section, the shots of one attack, and the chances of
// no damage and of 1 damage (the rest does 2), then a column not read. An
// attack deals 4 at most and a section stands 2-4, a tower or the keep up
// to 4, so a siege takes the catapult a few rounds.
constexpr int kBallisticsCellsByLevel[kBallisticsRows][kBallisticsCells] = {
    {5, 25, 50, 60, 1, 30, 50, 0},
    {10, 30, 55, 65, 1, 25, 50, 0},
    {15, 40, 60, 75, 2, 20, 50, 0},
    {25, 50, 70, 85, 2, 10, 45, 0},
};

std::vector<std::string> ballisticsLines() {
  std::vector<std::string> lines = {tabRow({"Level", "-", "1", "2", "3", "4", "5", "6", "7", "8"}),
                                    tabRow(Row(10, "-"))};
  for (int row = 0; row < kBallisticsRows; ++row) {
    Row cells = {"Ballistics level " + number(row), ""};
    for (int cell = 0; cell < kBallisticsCells; ++cell) cells.push_back(number(kBallisticsCellsByLevel[row][cell]));
    lines.push_back(tabRow(cells));
  }
  return lines;
}

// A hero's face: hair, skin and the class's cloak vary by the hero, so
// that each portrait is a person of its own.
Canvas portrait(int id, int width, int height) {
  Canvas canvas(width, height);
  ArtRandom random(static_cast<uint32_t>(id * 7 + 3));
  const int heroClass = id / 8;
  drawPanelRect(canvas, 0, 0, width, height, Material::Stone, rgbOf(TownColourHex(heroClass / 2, false)),
                static_cast<uint32_t>(id), 1);
  cairo_t* cr = canvas.cr();
  const double cx = width / 2.0, s = std::min(static_cast<double>(width), height * 0.9);
  static constexpr uint32_t kSkins[] = {0xF0C8A0, 0xD8A078, 0xA87050, 0x7A5034, 0xE8D0C0};
  static constexpr uint32_t kHair[] = {0x2A1A10, 0x6A4020, 0xC89040, 0xA0A0A0, 0x8A2A10, 0x101010};
  const Rgb skin = rgbOf(kSkins[random.next() % 5]);
  const Rgb hair = rgbOf(kHair[random.next() % 6]);
  const Rgb cloak = mix(rgbOf(TownColourHex(heroClass / 2, true)), heroClass % 2 ? rgbOf(0x5030A0) : rgbOf(0x902818), 0.5);
  // Shoulders, neck, face, hair.
  ellipse(cr, cx, height * 1.02, s * 0.48, height * 0.32);
  setColour(cr, cloak);
  cairo_fill(cr);
  ellipse(cr, cx, height * 0.46, s * 0.2, height * 0.24);
  setColour(cr, skin);
  cairo_fill(cr);
  cairo_arc(cr, cx, height * 0.4, s * 0.22, 3.14159, 2 * 3.14159);
  setColour(cr, hair);
  cairo_fill(cr);
  if (random.unit() < 0.5) {
    ellipse(cr, cx, height * 0.62, s * 0.14, height * 0.08);
    setColour(cr, hair);
    cairo_fill(cr);
  }
  for (double side : {-1.0, 1.0}) {
    cairo_arc(cr, cx + side * s * 0.08, height * 0.45, std::max(0.8, s * 0.025), 0, 2 * 3.14159);
    setColour(cr, rgbOf(0x202020));
    cairo_fill(cr);
  }
  return canvas;
}

void addPortraits() {
  for (int id = 0; id < kHeroTraitCount; ++id) {
    addCanvasPicture8(HeroPortraitName(id, false), portrait(id, 48, 32));
    addCanvasPicture8(HeroPortraitName(id, true), portrait(id, 58, 64));
  }
}

void addHeroTables(Kit&) {
  addTextTable("hotraits.txt", heroLines());
  addTextTable("hctraits.txt", classLines());
  addTextTable("sstraits.txt", skillLines());
  addTextTable("HeroSpec.txt", specialtyLines());
  addTextTable("movement.txt", movementLines());
  addTextTable("ballist.txt", ballisticsLines());
  addPortraits();
}
DATAKIT_STEP(124, addHeroTables);

}  // namespace
}  // namespace datakit
