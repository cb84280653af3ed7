// Keys and gates, captives freed, and two heroes of one team teaching each
// other spells when they meet.
#include "game/adventure/objects/hero_encounters.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/heroes/spell_table.h"
#include "game/state/map_cell.h"
#include "tests/adventure/visit_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

constexpr int kKeyGiver = 10;
constexpr int kKeyGate = 9;
constexpr int kCaptive = 62;

class KeysAndCaptives : public VisitWorld {
 public:
  void SetUp() override {
    VisitWorld::SetUp();
    ASSERT_TRUE(LoadSpellTraits());
    selectPlayer(0);
  }
  bool removed(const mapCell* cell) const { return cell->kind == kObjectNone; }
};

TEST_F(KeysAndCaptives, AKeyIsHeldPerPlayerAndOpensItsColoursGate) {
  mapCell* giver = place(kKeyGiver, 0, 3);
  answer();
  answer();
  VisitObject(*manager, *visitor, giver, at(), true);
  VisitObject(*manager, *visitor, giver, at(), true);
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(19), AdventureEventText(20)}));
  EXPECT_EQ(g().subtypeVisitBits[3], 1u);
  EXPECT_EQ(giver->kind, kKeyGiver) << "the giver stays";

  // An ally without the key is stopped.
  g().header.teams[0] = 0;
  g().header.teams[1] = 0;
  hero& ally = addHero(8, 1, 20, 20);
  mapCell* gate = place(kKeyGate, 0, 3, 14, 10);
  selectPlayer(1);
  answer();
  VisitObject(*manager, ally, gate, at(14, 10), true);
  EXPECT_EQ(texts().back(), AdventureEventText(18));
  EXPECT_FALSE(removed(gate));

  // Another colour's gate stays shut for the key's holder.
  selectPlayer(0);
  mapCell* otherGate = place(kKeyGate, 0, 4, 16, 10);
  answer();
  VisitObject(*manager, *visitor, otherGate, at(16, 10), true);
  EXPECT_FALSE(removed(otherGate));

  answer(kKeyEscape);
  VisitObject(*manager, *visitor, gate, at(14, 10), true);
  EXPECT_FALSE(removed(gate)) << "cancelled";
  answer();
  VisitObject(*manager, *visitor, gate, at(14, 10), true);
  EXPECT_TRUE(removed(gate));
}

TEST_F(KeysAndCaptives, ACaptiveJoinsLastWithFullMovementOrThePrisonVanishesOrStays) {
  const int captiveId = 20;
  g().heroOwner[captiveId] = 65;
  g().heroes[captiveId].id = captiveId;
  g().heroes[captiveId].flags = 0x1234;
  mapCell* prison = place(kCaptive, captiveId);
  answer();
  VisitObject(*manager, *visitor, prison, at(), true);
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(102)}));
  const hero& freed = g().heroes[captiveId];
  EXPECT_EQ(freed.owner, 0);
  EXPECT_EQ(g().heroOwner[captiveId], 0);
  const player& own = g().players[0];
  EXPECT_EQ(own.heroes[own.heroCount - 1], captiveId) << "last in the list";
  EXPECT_EQ(freed.facing, 2);
  EXPECT_EQ(freed.flags, 0u);
  EXPECT_EQ(freed.movementLeft, freed.maxMovement);
  EXPECT_EQ(freed.movementLeft, freed.GetMaxMovementNow());
  EXPECT_EQ(prison->kind, kObjectHero);
  EXPECT_EQ(prison->value, static_cast<uint32_t>(captiveId));

  // Held no more, or naming no hero: the prison goes.
  for (uint32_t held : {uint32_t{captiveId}, uint32_t{200}}) {
    mapCell* empty = place(kCaptive, held, 0, 14, 10);
    answer();
    VisitObject(*manager, *visitor, empty, at(14, 10), true);
    EXPECT_EQ(texts().back(), AdventureEventText(104));
    EXPECT_NE(empty->kind, kCaptive);
  }

  // Eight heroes: the captive waits.
  g().heroOwner[21] = 65;
  for (int id = 30; g().players[0].heroCount < 8; ++id) addHero(id, 0, 30, 30);
  mapCell* full = place(kCaptive, 21, 0, 16, 10);
  answer();
  VisitObject(*manager, *visitor, full, at(16, 10), true);
  EXPECT_EQ(texts().back(), AdventureEventText(103));
  EXPECT_EQ(full->kind, kCaptive);
  EXPECT_EQ(g().heroOwner[21], 65);
}

TEST_F(KeysAndCaptives, SpellsAreTaughtUpToTheTeachersLevelAndTheLearnersWisdom) {
  struct Case {
    int teaching, wisdom, highest;  // -1: nothing taught
  } cases[] = {{1, 0, 2}, {3, 3, 4}, {0, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.teaching << " " << c.wisdom);
    hero teacher;
    hero learner;
    for (hero* h : {&teacher, &learner}) h->doll[hero::kSpellBookSlot] = artifactEntry{0, -1};
    if (c.teaching > 0) teacher.AddSecondarySkill(18, c.teaching);
    if (c.wisdom > 0) learner.AddSecondarySkill(7, c.wisdom);
    std::strcpy(teacher.name, "Tam");
    std::strcpy(learner.name, "Lee");
    for (int spell = 0; spell < hero::kSpells; ++spell) teacher.spellBook[spell] = 1;
    // Eight pictures to a requester; the first carries the message.
    size_t taught = 0;
    for (int spell = 0; spell < hero::kSpells; ++spell) {
      if (gSpellTraits[static_cast<size_t>(spell)].level <= c.highest) ++taught;
    }
    const size_t before = shown.size();
    for (size_t i = 0; i < (taught + 7) / 8; ++i) answer();
    ShareSpellsOnMeeting(learner, teacher);
    ASSERT_EQ(shown.size(), before + (taught + 7) / 8);
    if (c.highest >= 0) {
      const std::string& text = shown[before].text;
      EXPECT_EQ(text.rfind("Tam teaches the spells ", 0), 0u) << text;
      EXPECT_EQ(text.substr(text.size() - 8), " to Lee.") << text;
      EXPECT_EQ(shown[before].pictureKind, kPictureSpell);
    }
    int highest = -1;
    for (int spell = 0; spell < hero::kSpells; ++spell) {
      if (learner.spellBook[spell]) highest = std::max(highest, gSpellTraits[static_cast<size_t>(spell)].level);
    }
    EXPECT_EQ(highest, c.highest);
  }
}

}  // namespace
