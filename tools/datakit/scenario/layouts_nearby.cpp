// Scenes laid out around the first hero: the duel's visits and
// encounters, the rivals, the errands and the crossing.
#include "tools/datakit/scenario/map_builder.h"

#include <cstring>
#include <utility>

namespace datakit::kitmaps {

// Resources and treasure a few steps from the first player's hero: a
// find, a tree, carts, a windmill and a water wheel, piles of gold and
// wood, one guarded by its definition and one with only a message,
// campfires, a gift, chests and a witch's hut. The game start draws what
// most of them hold, so the kinds that vary come more than once.
void MapBuilder::placeVisitObjects() {
  if (ownHero_.IsNone()) return;
  // As close as there is room: the map's corner may hold the hero.
  auto near = [this](int kind, int subtype) -> scenarioObject* {
    for (int radius : {6, 10, 14}) {
      if (scenarioObject* placed =
              placeSomewhere(kitTemplate(kind, subtype), 0, nullptr, ownHero_.x(), ownHero_.y(), radius)) {
        return placed;
      }
    }
    return nullptr;
  };
  auto pile = [&](int subtype, uint32_t amount) -> scenarioObject* {
    scenarioObject* object = near(79, subtype);
    if (!object) return nullptr;
    object->amount = amount;
    object->hasMessage = 0;
    return object;
  };
  static constexpr std::pair<int, int> kOnce[] = {{12, 0}, {22, 0}, {39, 0}, {55, 0}, {86, 0}};
  for (const auto& [kind, subtype] : kOnce) near(kind, subtype);
  pile(6, 5);
  pile(0, 15);
  if (scenarioObject* guarded = pile(2, 4)) {
    guarded->hasMessage = 1;
    guarded->message.message = "Guards stand by the ore. Fight them for it?";
    guarded->message.hasGuards = 1;
    guarded->message.guards.Clear();
    guarded->message.guards.Add(0, 3, -1);
  }
  if (scenarioObject* noted = pile(1, 3)) {
    noted->hasMessage = 1;
    noted->message.message = "A note: the mercury is yours to take.";
    noted->message.hasGuards = 0;
    noted->message.guards.Clear();
  }
  for (int copy = 0; copy < 3; ++copy) {
    near(29, 0);
    if (copy < 2) {
      near(82, 0);
      near(101, 0);
      near(105, 0);
    }
  }
}

// The errands' map: every object on the row of the first hero's
// entrance or beside it, eastward.
void MapBuilder::placeQuestObjects() {
  if (ownHero_.IsNone()) return;
  const int x = ownHero_.x(), y = ownHero_.y();
  // The artifact the first seer asks for lies two steps on.
  if (scenarioObject* found = placeClosest(kitTemplate(5, 12), x + 2, y, 3)) found->hasMessage = 0;
  if (scenarioObject* seer = placeClosest(kitTemplate(83, 0), x + 4, y + 1, 3)) {
    seer->quest.artifact = 12;
    setQuestReward(seer->quest, 5);
  }
  // Nobody places artifact 20 on this map.
  if (scenarioObject* seer = placeClosest(kitTemplate(83, 1), x + 4, y + 3, 6)) {
    seer->quest.artifact = kNowhereArtifact;
    setQuestReward(seer->quest, 1);
  }
  if (scenarioObject* once = placeClosest(kitTemplate(26, 0), x + 6, y, 2)) {
    once->reward = sampleReward(1);
    once->eventPlayers = 1;
    once->eventThirdFlag = 1;
  }
  if (scenarioObject* repeating = placeClosest(kitTemplate(26, 0), x + 8, y, 2)) {
    repeating->reward.hasMessage = 1;
    repeating->reward.guarded.message = "A spring refreshes your troops.";
    repeating->reward.spellPoints = 5;
    repeating->eventPlayers = 1;
  }
  // Where the map ends too soon east of the hero, the event object
  // stands west of it.
  scenarioObject* object = placeClosest(kitTemplate(6, 0), x + 10, y + 1, 3);
  if (!object) object = placeClosest(kitTemplate(6, 0), x - 3, y + 1, 3);
  if (object) {
    object->reward = sampleReward(0);
    object->reward.guarded.message = "An abandoned wagon stands by the road.";
  }
  placeErrandsKeysAndCaptive(x, y);
}

// North of the first hero: a key giver and, further on, the gate of its
// colour, then the object that shrouds the land; two rows south of the
// hero a captive, who carries the artifact the first seer asks for. No
// hero of the map carries the one the second seer asks for.
void MapBuilder::placeErrandsKeysAndCaptive(int x, int y) {
  constexpr int kColour = 3;
  placeClosest(kitTemplate(10, kColour), x - 3, y - 3, 3);
  placeClosest(kitTemplate(9, kColour), x - 1, y - 6, 4);
  placeClosest(kitTemplate(15, 0), x + 3, y - 7, 6);
  if (scenarioObject* prison = placeClosest(kitTemplate(62, 0), x + 2, y + 4, 3)) {
    customHero(prison->hero, 40 + (spec_.seed + 1) % 8);
    prison->hero.owner = 255;
    std::strcpy(prison->hero.name, "Captive");
  }
  for (scenarioObject& object : map_.objects) {
    heroPlacement& held = object.hero;
    const int kind = map_.templates[object.templateIndex].kind;
    if (kind != 34 && kind != 62 && kind != 70) continue;
    uint8_t kept = 0;
    for (int i = 0; i < held.backpackCount; ++i) {
      if (held.backpack[i] != kNowhereArtifact) held.backpack[kept++] = held.backpack[i];
    }
    held.backpackCount = kept;
  }
}

void MapBuilder::placeRivalObjects() {
  if (ownHero_.IsNone() || enemyHero_.IsNone()) return;
  if (scenarioObject* monster = placeClosest(kitTemplate(54, 0), ownHero_.x() + 2, ownHero_.y(), 3)) {
    // Many and hostile: it attacks whoever comes.
    monster->monsterCount = 25;
    monster->disposition = 4;
    monster->hasTreasure = 0;
    monster->monsterFlag1 = 0;
    monster->monsterFlag2 = 0;
  }
  const int middleX = (ownHero_.x() + enemyHero_.x()) / 2;
  const int middleY = (ownHero_.y() + enemyHero_.y()) / 2;
  placeClosest(kitTemplate(53, 2), middleX, middleY, 6);
  for (int subtype : {0, 2, 6}) {
    if (scenarioObject* pile = placeClosest(kitTemplate(79, subtype), middleX, middleY + 2, 6)) {
      pile->amount = subtype == 6 ? 5 : 10;
      pile->hasMessage = 0;
    }
  }
  placeRivalsCaptive();
}

// A captive three rows from the first hero, on the side away from the
// second, where no walk of the other objects leads.
void MapBuilder::placeRivalsCaptive() {
  const int away = ownHero_.y() < enemyHero_.y() ? -3 : 3;
  if (scenarioObject* prison = placeClosest(kitTemplate(62, 0), ownHero_.x(), ownHero_.y() + away, 2)) {
    customHero(prison->hero, 40 + (spec_.seed + 1) % 8);
    prison->hero.owner = 255;
    std::strcpy(prison->hero.name, "Captive");
  }
}

// What the first hero meets a few steps away: monsters that join, may
// ask for gold or flee, and one that attacks with a treasure and a
// message; a mine, an own dwelling of first-tier creatures, a shrine
// and a creature bank.
void MapBuilder::placeEncounterObjects() {
  if (ownHero_.IsNone()) return;
  auto near = [this](int kind, int subtype) -> scenarioObject* {
    for (int radius : {5, 8, 12}) {
      if (scenarioObject* placed =
              placeSomewhere(kitTemplate(kind, subtype), 0, nullptr, ownHero_.x(), ownHero_.y(), radius)) {
        return placed;
      }
    }
    return nullptr;
  };
  struct Monster {
    int creature;
    int count;
    int disposition;
  };
  static constexpr Monster kMonsters[] = {{0, 4, 0}, {14, 6, 1}, {28, 5, 2}, {56, 3, 3}, {112, 12, 4}};
  for (const Monster& each : kMonsters) {
    scenarioObject* monster = near(54, each.creature);
    if (!monster) continue;
    monster->monsterCount = static_cast<uint16_t>(each.count);
    monster->disposition = static_cast<uint8_t>(each.disposition);
    monster->hasTreasure = each.disposition == 4 ? 1 : 0;
    monster->monsterFlag1 = 0;
    monster->monsterFlag2 = 0;
    if (monster->hasTreasure) {
      monster->treasure = monsterTreasure{};
      monster->treasure.message = "The beasts snarl over a heap of gold.";
      monster->treasure.resources[0] = 5;
      monster->treasure.resources[6] = 750;
      monster->treasure.artifact = 20;
    }
  }
  near(53, 2);
  if (scenarioObject* dwelling = near(17, 0)) dwelling->owner = 0;
  near(88, 0);
  near(16, 0);
  // A neutral town nobody defends, and one of the second player's with a
  // garrison and a hero in its gate.
  auto town = [&](int owner, bool defended) -> scenarioObject* {
    Place place;
    for (int radius : {8, 12, 16}) {
      if (scenarioObject* placed = placeSomewhere(kitTemplate(98, 4), 0, &place, ownHero_.x(), ownHero_.y(), radius)) {
        townSetup& setup = placed->town;
        setup.owner = static_cast<int8_t>(owner);
        setup.hasGarrison = 1;
        setup.garrison.Clear();
        if (defended) setup.garrison.Add(56, 8, -1);
        lastTownGate_ = place.entrance;
        return placed;
      }
    }
    return nullptr;
  };
  town(-1, false);
  if (spec_.players > 1 && town(1, true)) {
    scenarioObject& inGate =
        addObject(kitTemplate(34, 0), lastTownGate_.x(), lastTownGate_.y(), lastTownGate_.level());
    inGate.hero.owner = 1;
    inGate.hero.heroId = -1;
  }
}

// The crossing west of the first town's gate G, in columns counted from
// it: a road along the row below the gates, then grass (the hero), two
// columns of swamp, two of sand and grass down to a lake whose shore
// cells are landings, the lake with a boat at its east edge, and grass
// beyond; an allied and an enemy town stand over the road. The whole
// stretch is kept free of the objects placed at random.
void MapBuilder::layCrossing() {
  const mapPoint gate = towns_[0].entrance;
  crossing_ = gate;
  for (int dy = -3; dy <= 6; ++dy) {
    for (int dx = -17; dx <= -1; ++dx) {
      const int x = gate.x() + dx;
      const int y = gate.y() + dy;
      // Another town of the ring may reach into the stretch.
      if (!inside(x, y) || blocked_[at(x, y, 0)]) continue;
      int8_t kind = kGrass;
      if (dy >= 1) {
        if (dx <= -5 && dx >= -6) kind = kSwamp;
        if (dx <= -7 && dx >= -8) kind = kSand;
        if (dx <= -11 && dx >= -15 && dy >= 2 && dy <= 4) kind = kWater;
      }
      terrain_[at(x, y, 0)] = kind;
      blocked_[at(x, y, 0)] = 1;
      if (dy == 1 && dx >= -13) {
        scenarioCell& cell = map_.cells[at(x, y, 0)];
        cell.road = 2;
        cell.roadPicture = static_cast<uint8_t>(random_.range(0, 11));
      }
    }
  }
}

// The crossing's objects: the boat, the allied town (the first player's
// team mate's) and the enemy town with a garrison, and a gateway to the
// underground level. The first player's second hero is the one the game
// start puts in its main town.
void MapBuilder::placeCrossingObjects() {
  const int gx = crossing_.x();
  const int gy = crossing_.y();
  addObject(kitTemplate(8, 1), gx - 11, gy + 3, 0);
  auto town = [&](int x, int owner, bool defended) {
    scenarioObject& placed = addObject(kitTemplate(98, townTypeOf(owner)), x, gy, 0);
    townSetup& setup = placed.town;
    setup.owner = static_cast<int8_t>(owner);
    setup.hasGarrison = defended ? 1 : 0;
    setup.garrison.Clear();
    if (defended) setup.garrison.Add(56, 8, -1);
  };
  town(gx - 4, spec_.spells ? 0 : 2, false);
  town(gx - 10, 1, true);
  if (spec_.spells) addObject(kitTemplate(8, 1), gx - 15, gy + 4, 0);
  placeSomewhere(kitTemplate(103, 0), 0, nullptr, gx, gy + 8, 4);
  placeSomewhere(kitTemplate(103, 0), 1);
}

}  // namespace datakit::kitmaps
