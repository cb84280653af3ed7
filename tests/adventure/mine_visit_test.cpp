// Mines and flagged objects: an enemy's changes hands at once, an ally's
// stays, and values outside their tables do nothing.
#include "game/adventure/objects/mines.h"
#include "game/adventure/objects/visit_handlers.h"
#include "tests/adventure/visit_fixture.h"

namespace adventure_testing {
namespace {

class MineVisit : public VisitWorld {
 public:
  // A mine record of the owner and resource, its cell at (30, 30).
  mapCell* mineAt(int owner, int resource, int kind = 53) {
    mine& record = g().mines.emplace_back();
    record.owner = static_cast<int8_t>(owner);
    record.resource = static_cast<uint8_t>(resource);
    record.x = 30;
    record.y = 30;
    return place(kind, static_cast<uint32_t>(g().mines.size() - 1), 0, 30, 30);
  }
};

TEST_F(MineVisit, AnEnemysMineOrFlaggedObjectChangesHandsAtOnce) {
  for (int kind : {53, 42}) {
    SCOPED_TRACE(kind);
    g().mines.clear();
    mapCell* cell = mineAt(1, 2, kind);
    answer();
    if (kind == 53) {
      VisitMine(*manager, *visitor, cell, at(30, 30), true);
    } else {
      VisitFlaggedObject(*manager, *visitor, cell, at(30, 30), true);
    }
    EXPECT_EQ(g().mines[0].owner, 0);
  }
  EXPECT_EQ(gMineDailyProduction[6], 1000);
}

TEST_F(MineVisit, AnAlliesMineStays) {
  g().header.teams[0] = 2;
  g().header.teams[1] = 2;
  mapCell* cell = mineAt(1, 2);
  VisitMine(*manager, *visitor, cell, at(30, 30), true);
  EXPECT_EQ(g().mines[0].owner, 1);
  EXPECT_TRUE(shown.empty());
}

TEST_F(MineVisit, ValuesOutsideTheirTablesDoNothing) {
  struct Case {
    const char* name;
    int resource;
    int guard;
    uint32_t index;
  };
  const Case cases[] = {{"resource", 7, -1, 0}, {"guard", 2, 500, 0}, {"index", 2, -1, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g().mines.clear();
    mapCell* cell = mineAt(1, c.resource);
    g().mines[0].guard = c.guard;
    g().mines[0].guardCount = 5;
    cell->value = c.index;
    VisitMine(*manager, *visitor, cell, at(30, 30), true);
    EXPECT_EQ(g().mines[0].owner, 1);
    EXPECT_TRUE(shown.empty());
  }
}

}  // namespace
}  // namespace adventure_testing
