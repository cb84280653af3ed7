// The map object templates of the kit: each kind's footprint and masks,
// and the table of every template the maps use.
#include "tools/datakit/scenario_builder.h"

#include "game/state/map_cell.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace datakit {

uint64_t KitTemplate::passMask() const {
  uint64_t mask = 0;
  for (int i = 0; i < height(); ++i) {
    for (int j = 0; j < width(); ++j) {
      const char mark = shape[i][j];
      if (mark == '.' || mark == 'V') mask |= uint64_t{1} << MaskBit(width() - 1 - j, height() - 1 - i);
    }
  }
  return mask;
}

uint64_t KitTemplate::visitMask() const {
  uint64_t mask = 0;
  for (int i = 0; i < height(); ++i) {
    for (int j = 0; j < width(); ++j) {
      const char mark = shape[i][j];
      if (mark == 'V' || mark == 'W') mask |= uint64_t{1} << MaskBit(width() - 1 - j, height() - 1 - i);
    }
  }
  return mask;
}

uint64_t KitTemplate::footprintMask() const {
  uint64_t mask = 0;
  for (int r = 0; r < height(); ++r) {
    for (int c = 0; c < width(); ++c) mask |= uint64_t{1} << MaskBit(c, r);
  }
  return mask;
}

objectTemplate KitTemplate::toTemplate() const {
  objectTemplate result;
  result.spriteName = sprite;
  result.width = static_cast<int8_t>(width());
  result.height = static_cast<int8_t>(height());
  result.maskA = maskA();
  result.passMask = passMask();
  result.maskB = maskB();
  result.visitMask = visitMask();
  result.kind = kind;
  result.subtype = subtype;
  result.flat = flat;
  return result;
}

namespace {

using Shape = std::vector<std::string>;
const Shape kPickup = {"W"};
const Shape kStanding = {"V"};
const Shape kSmall = {"XX", "XW"};
const Shape kWide = {"XXX", "XXW"};
const Shape kMine = {"XXX", "XWX"};
const Shape kTall = {"X", "W"};
const Shape kTown = {".XXX.", "XXXXX", "XXVXX"};
const Shape kGateway = {"WWW", "XXX"};
const Shape kGarrison = {"XW"};
const Shape kKeyGate = {"XWX"};

struct TemplateGroup {
  int kind;
  std::vector<int> subtypes;
  const Shape* shape;
  int frames = 1;
  bool flat = false;
};

// The templates a map of every kind scatters other than once: a subtype of
// -1 stands for every subtype of the kind.
struct Scatter {
  int kind;
  int subtype;
  int copies;
};
constexpr Scatter kScatter[] = {
    // Placed apart: towns, heroes, prisons, hero placeholders, boats,
    // shipyards, underground gates, the objects placed side by side and
    // the hole.
    {98, -1, 0}, {77, -1, 0}, {34, -1, 0}, {62, -1, 0}, {70, -1, 0}, {8, -1, 0}, {87, -1, 0}, {103, -1, 0},
    {48, -1, 0}, {124, -1, 0},
    // Only on the shrines' map.
    {11, -1, 0}, {14, -1, 0}, {28, -1, 0}, {31, -1, 0}, {38, -1, 0}, {49, -1, 0}, {52, -1, 0}, {56, -1, 0},
    {64, -1, 0}, {92, -1, 0}, {94, -1, 0}, {96, -1, 0},
    // Only on the errands' map.
    {9, -1, 0}, {10, -1, 0}, {15, -1, 0},
    // The altar of sacrifice and the hill fort: only on the altar's map.
    {2, -1, 0}, {35, -1, 0},
    // The curios' objects (the trading post also stands on the market
    // towns' map, the war-machine factory on the harbour's).
    {43, -1, 0}, {110, -1, 0}, {13, -1, 0}, {27, -1, 0}, {37, -1, 0}, {58, -1, 0}, {60, -1, 0}, {80, -1, 0},
    {95, -1, 0}, {97, -1, 0}, {99, -1, 0}, {106, -1, 0},
    // The harbour's dwelling of guarded creatures.
    {17, 35, 0},
    // The arena's monster stands only where the arena puts it; the other
    // monsters come five times over.
    {54, 55, 0}, {54, -1, 5},
    // Obelisks and teleporters in pairs.
    {57, -1, 2}, {44, -1, 2},
};

int scatteredCopies(int kind, int subtype) {
  for (const Scatter& scatter : kScatter) {
    if (scatter.kind == kind && (scatter.subtype < 0 || scatter.subtype == subtype)) return scatter.copies;
  }
  return 1;
}

std::vector<KitTemplate> makeTemplates() {
  const TemplateGroup groups[] = {
      {98, {0, 1, 2, 3, 4, 5, 6, 7}, &kTown},
      {77, {0}, &kTown},
      {34, {0}, &kStanding},
      {62, {0}, &kPickup},
      {70, {0}, &kStanding},
      {8, {1}, &kStanding},
      {87, {0}, &kWide},
      {36, {0}, &kStanding},
      {54, {0, 14, 28, 55, 56, 112}, &kPickup, 4},
      {71, {0}, &kPickup, 4},
      {72, {0}, &kPickup, 4},
      {73, {0}, &kPickup, 4},
      {74, {0}, &kPickup, 4},
      {75, {0}, &kPickup, 4},
      {162, {0}, &kPickup, 4},
      {163, {0}, &kPickup, 4},
      {164, {0}, &kPickup, 4},
      {5, {7, 12, 20, 30}, &kPickup},
      {65, {0}, &kPickup},
      {66, {0}, &kPickup},
      {67, {0}, &kPickup},
      {68, {0}, &kPickup},
      {69, {0}, &kPickup},
      {79, {0, 1, 2, 3, 4, 5, 6}, &kPickup},
      {76, {0}, &kPickup},
      {53, {0, 1, 2, 3, 4, 5, 6, 7}, &kMine},
      {42, {0}, &kSmall},
      {17, {0, 7, 25, 56}, &kWide},
      {20, {0, 1}, &kWide},
      {33, {0, 1}, &kGarrison},
      {83, {0, 1, 2}, &kSmall},
      {59, {0}, &kPickup},
      {91, {0}, &kPickup},
      {26, {0}, &kStanding},
      {44, {0, 1, 2}, &kPickup},
      {45, {0, 1, 2}, &kSmall},
      {111, {0}, &kGateway},
      {103, {0}, &kSmall},
      {16, {0, 1, 2, 3}, &kWide},
      {2, {0}, &kSmall},
      {35, {0}, &kWide},
      {24, {0}, &kWide},
      {25, {0}, &kWide},
      {84, {0}, &kWide},
      {85, {0}, &kWide},
      {57, {0}, &kTall},
      {4, {0}, &kSmall},
      {23, {0}, &kSmall},
      {32, {0}, &kSmall},
      {41, {0}, &kSmall},
      {47, {0}, &kSmall},
      {51, {0}, &kSmall},
      {61, {0}, &kSmall},
      {100, {0}, &kSmall},
      {107, {0}, &kSmall},
      {6, {0}, &kPickup},
      {7, {0}, &kWide},
      {12, {0}, &kSmall},
      {22, {0}, &kSmall},
      {29, {0}, &kPickup},
      {30, {0}, &kSmall},
      {39, {0}, &kSmall},
      {48, {0}, &kPickup},
      {55, {0}, &kSmall},
      {63, {0}, &kSmall},
      {78, {0}, &kSmall},
      {81, {0}, &kSmall},
      {82, {0}, &kPickup},
      {86, {0}, &kPickup},
      {88, {0}, &kSmall},
      {89, {0}, &kSmall},
      {90, {0}, &kSmall},
      {93, {0}, &kPickup},
      {101, {0}, &kSmall},
      {102, {0}, &kSmall},
      {104, {0}, &kSmall},
      {105, {0}, &kSmall},
      {108, {0}, &kSmall},
      {109, {0}, &kSmall},
      {112, {0}, &kSmall},
      {113, {0}, &kSmall},
      // The morale, luck, movement and spell-point objects and the drill
      // ground, on the shrines' map only.
      {11, {0}, &kPickup},
      {14, {0}, &kPickup},
      {28, {0}, &kPickup},
      {31, {0}, &kPickup},
      {38, {0}, &kPickup},
      {49, {0}, &kPickup},
      {52, {0}, &kPickup},
      {56, {0}, &kPickup},
      {64, {0}, &kPickup},
      {92, {0}, &kPickup},
      {94, {0}, &kPickup},
      {96, {0}, &kPickup},
      // The key givers and key gates of the eight colours and the object
      // that shrouds the land around it, on the errands' map only.
      {9, {0, 1, 2, 3, 4, 5, 6, 7}, &kKeyGate},
      {10, {0, 1, 2, 3, 4, 5, 6, 7}, &kSmall},
      {15, {0}, &kSmall},
      // Decorations: blocking rocks and trees, and a hole that is passable.
      {118, {0}, &kSmall},
      {120, {0}, &kWide},
      {124, {0}, &kStanding, 1, true},
      // The curios' one-way teleporter entrance and the morale and
      // movement gift.
      {43, {0}, &kPickup},
      {110, {0}, &kPickup},
      // The objects the dispatcher handles itself that only the curios'
      // map holds: the seer's terrain reveal, message stones and the reveal
      // of them, the lookouts, the abandoned hut, the tavern, the thieves
      // guild, the trading post and the war machine factory.
      {13, {1}, &kSmall},
      {27, {0}, &kPickup},
      {37, {0}, &kSmall},
      {58, {0}, &kSmall},
      {60, {0}, &kSmall},
      {80, {0}, &kSmall},
      {95, {0}, &kSmall},
      {97, {0}, &kWide},
      {99, {0}, &kWide},
      {106, {0}, &kWide},
      // The harbour's dwelling of guarded creatures (its war-machine factory is
      // the curios' one above).
      {17, {35}, &kWide},
  };
  std::vector<KitTemplate> templates;
  for (const TemplateGroup& group : groups) {
    for (int subtype : group.subtypes) {
      KitTemplate entry;
      char name[16];
      std::snprintf(name, sizeof name, "k%03ds%03d.def", group.kind, subtype);
      entry.sprite = name;
      entry.kind = group.kind;
      entry.subtype = subtype;
      entry.shape = *group.shape;
      entry.frames = group.frames;
      entry.flat = group.flat;
      entry.scattered = scatteredCopies(group.kind, subtype);
      // The hole's single cell is not visited: it only marks the ground.
      if (group.kind == 124) entry.shape = {"."};
      templates.push_back(std::move(entry));
    }
  }
  return templates;
}

}  // namespace

const std::vector<KitTemplate>& KitTemplates() {
  static const std::vector<KitTemplate> templates = makeTemplates();
  return templates;
}

}  // namespace datakit
