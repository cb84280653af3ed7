// Visits on the kit's shrines map as its player makes them, walking the
// first hero there with the mouse: the spring restores spent spell points,
// the warrior's choice of attack or defence is answered by a click on the
// attack, and a shrine teaches its spell to the hero with the book.
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <cstdlib>

using namespace adventure_testing;

namespace {

class KitShrines : public KitGame {
 public:
  KitShrines() : KitGame("shrines.qzm") {}

  // The hero with the spell book is the one that walks.
  void SetUp() override {
    KitGame::SetUp();
    for (int i = 0; i < g().players[0].heroCount; ++i) {
      const int id = g().players[0].heroes[i];
      if (!g().heroes[id].IsWearingArtifact(0) || g().heroes[id].skillLevel[7] != 1) continue;
      heroId = id;
      g().players[0].selectedHero = static_cast<int8_t>(id);
      visitor = &g().heroes[id];
      manager->SetCurrentHero(id, false, false, true);
      break;
    }
  }

  mapPoint nearest(int kind) {
    mapPoint best = mapPoint::None();
    int bestDistance = INT_MAX;
    const int size = g().map.size;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const mapCell& cell = *g().map.CellAt(x, y, 0);
        if (cell.kind != kind || !cell.HasFlag(kCellEntrance)) continue;
        const int dx = x - visitor->placement.x;
        const int dy = y - visitor->placement.y;
        if (dx * dx + dy * dy < bestDistance) {
          bestDistance = dx * dx + dy * dy;
          best = mapPoint::Pack(x, y, 0);
        }
      }
    }
    return best;
  }
  mapPoint freeNeighbour(mapPoint where) {
    static constexpr int kOffsets[8][2] = {{0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}, {0, -1}, {-1, -1}, {1, -1}};
    for (const auto& offset : kOffsets) {
      const mapCell* cell = g().map.CellAt(where.x() + offset[0], where.y() + offset[1], 0);
      if (cell && cell->IsFreeLand() && cell->objectRefs.empty()) {
        return mapPoint::Pack(where.x() + offset[0], where.y() + offset[1], 0);
      }
    }
    return mapPoint::None();
  }
  // Walks the hero beside the object with the day's movement whole (no
  // input waits, so the walk is not stopped), then queues the answers and
  // steps in.
  void visitFromBeside(mapPoint where, const std::function<void()>& answers) {
    const mapPoint beside = freeNeighbour(where);
    ASSERT_FALSE(beside.IsNone());
    visitor->movementLeft = visitor->maxMovement = 5000;
    walkTo(beside);
    ASSERT_EQ(visitor->placement.x, beside.x());
    ASSERT_EQ(visitor->placement.y, beside.y());
    answers();
    walkTo(where);
  }
};

TEST_F(KitShrines, TheHeroStartsWithTheBookAndTheFirstSkillOfMagic) {
  EXPECT_TRUE(visitor->IsWearingArtifact(0));
  EXPECT_EQ(visitor->skillLevel[7], 1);
  EXPECT_GT(visitor->CountStacksOfType(10), 0);
  EXPECT_GE(g().players[0].heroCount, 2);
  for (int kind : {4, 11, 14, 23, 28, 30, 31, 32, 38, 41, 47, 48, 49, 51, 52, 56, 61, 63, 64, 81, 88, 89, 90, 92,
                   94, 96, 100, 102}) {
    EXPECT_FALSE(nearest(kind).IsNone()) << kind;
  }
}

TEST_F(KitShrines, TheSpringRestoresSpentSpellPoints) {
  const mapPoint spring = nearest(49);
  ASSERT_FALSE(spring.IsNone());
  visitor->primarySkills[3] = 2;
  const int maximum = visitor->GetMaxSpellPoints();
  ASSERT_GT(maximum, 0);
  visitor->spellPoints = 0;
  visitFromBeside(spring, [this] { answer(); });
  EXPECT_EQ(visitor->spellPoints, maximum);
  EXPECT_EQ(texts().back(), AdventureEventText(77));
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(KitShrines, TheWarriorsChoiceIsAnsweredByAClickOnTheAttack) {
  const mapPoint warrior = nearest(4);
  ASSERT_FALSE(warrior.IsNone());
  const int attack = visitor->primarySkills[0];
  const int defense = visitor->primarySkills[1];
  visitFromBeside(warrior, [this] {
    screen.Then([this] {
      heroWindow* window = GetRequesterWindow();
      widget* picture = window ? window->FindWidget(kRequesterAnswerFirstPicture) : nullptr;
      ASSERT_NE(picture, nullptr);
      screen.Click(picture->ScreenX() + picture->width / 2, picture->ScreenY() + picture->height / 2);
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    });
  });
  EXPECT_EQ(visitor->primarySkills[0], attack + 2);
  EXPECT_EQ(visitor->primarySkills[1], defense);
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(KitShrines, AShrineTeachesItsSpell) {
  const mapPoint shrine = nearest(88);
  ASSERT_FALSE(shrine.IsNone());
  const int spell = static_cast<int>(BitsOf(g().map.CellAt(shrine.x(), shrine.y(), 0)->value, 13, 10));
  ASSERT_EQ(spell, 10);
  visitFromBeside(shrine, [this] { answer(); });
  EXPECT_TRUE(visitor->spellBook[spell]);
  EXPECT_EQ(shown.back().pictureKind, kPictureSpell);
  EXPECT_EQ(screen.Pending(), 0u);
}

// The map offers every case its objects have: gifts of the three kinds,
// level-up trees of the three prices, shrines whose spell the hero can and
// cannot learn, and a filled spell-point doubler; the hero's second stack
// holds ten creatures.
TEST_F(KitShrines, TheObjectsComeInEveryKindTheHeroMeets) {
  std::set<uint32_t> gifts, prices;
  std::set<bool> learnable;
  bool filledDoubler = false;
  const int size = g().map.size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const mapCell& cell = *g().map.CellAt(x, y, 0);
      if (!cell.HasFlag(kCellEntrance)) continue;
      if (cell.kind == 81) gifts.insert(BitsOf(cell.value, 0, 3));
      if (cell.kind == 102) prices.insert(BitsOf(cell.value, 13, 3));
      if (cell.kind >= 88 && cell.kind <= 90) {
        const spellTraits* spell = GetSpellTraits(static_cast<int>(BitsOf(cell.value, 13, 10)));
        ASSERT_NE(spell, nullptr);
        learnable.insert(spell->level <= visitor->skillLevel[7] + 2);
      }
      if (cell.kind == 48 && (cell.value & (1u << 6))) filledDoubler = true;
    }
  }
  EXPECT_EQ(gifts, (std::set<uint32_t>{0, 1, 2}));
  EXPECT_EQ(prices, (std::set<uint32_t>{0, 1, 2}));
  EXPECT_EQ(learnable, (std::set<bool>{false, true}));
  EXPECT_TRUE(filledDoubler);
  EXPECT_EQ(visitor->army.count[1], 10);
}

}  // namespace
