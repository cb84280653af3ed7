// Scenes of fights: the meeting.
#include "tools/datakit/scenario/map_builder.h"

#include <algorithm>

namespace datakit::kitmaps {

// The meeting's heroes: the first colour's beside the second colour's
// town with its companion on the cell east of it, the second colour's
// four cells east and one south, a garrison below and a monster down
// and left, none next to another.
scenarioObject* MapBuilder::placeMeetingHero(int player, Place& place) {
  if (player == 1 && meetingEnemy_ < map_.objects.size()) {
    place = meetingEnemyPlace_;
    return &map_.objects[meetingEnemy_];
  }
  if (player != 0 || spec_.players < 2) return nullptr;
  const KitTemplate& heroShape = kitTemplate(34, 0);
  const KitTemplate& garrisonShape = kitTemplate(33, 0);
  const KitTemplate& monsterShape = kitTemplate(54, 0);
  const mapPoint gate = towns_[1].entrance;
  const auto found = nearestWhere(gate.x() - 2, gate.y() + 3, 0, 8, [&](int x, int y) {
    return fits(heroShape, x, y, 0) && fits(heroShape, x + 1, y, 0) && fits(heroShape, x + 4, y + 1, 0) &&
           fits(garrisonShape, x + 2, y + 4, 0) && fits(monsterShape, x - 3, y + 2, 0);
  });
  if (!found) return nullptr;
  const auto [x, y] = *found;
  const size_t first = addHero(x, y, place);
  scenarioObject& second = addObject(heroShape, x + 1, y, 0);
  customHero(second.hero, 50 + spec_.seed % 8);
  second.hero.owner = 0;
  setArmy(second.hero, {{4, 6}});
  std::fill(std::begin(second.hero.worn), std::end(second.hero.worn), 255);
  second.hero.backpackCount = 0;
  addObject(heroShape, x + 4, y + 1, 0);
  meetingEnemy_ = map_.objects.size() - 1;
  meetingEnemyPlace_ = {x + 4, y + 1, 0, entranceOf(heroShape, x + 4, y + 1, 0)};
  addObject(garrisonShape, x + 2, y + 4, 0);
  scenarioObject& monster = addObject(monsterShape, x - 3, y + 2, 0);
  monster.monsterCount = 12;
  monster.hasTreasure = 0;
  return &map_.objects[first];
}

}  // namespace datakit::kitmaps
