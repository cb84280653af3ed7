// Keys and gates, captives freed, and two heroes of one team teaching each
// other spells when they meet.
#include "game/adventure/map_battle.h"
#include "game/adventure/objects/hero_encounters.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "tests/adventure/exchange_probe.h"
#include "tests/adventure/visit_fixture.h"
#include "tests/net/hosted_game.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

// Kinds of map object that the tests put on a cell with place() and later compare with cell->kind,
// since a visit can remove the object, leave it or turn it into something else. The usual path is
// to place an object, queue the requester's answer, call VisitObject, then read the texts shown
// and the state left in the cell, the players and the heroes. The answer has to be queued first
// because the requester opens inside the visit.
constexpr int kKeyGiver = 10;
constexpr int kKeyGate = 9;
constexpr int kCaptive = 62;
constexpr int kShrouding = 15;

class KeysAndCaptives : public VisitWorld {
 public:
  // The world is set up before a player is selected in it. A failed load of the spell traits is
  // fatal here, so gtest skips the test body instead of letting the teaching tests read levels
  // from an unfilled table.
  void SetUp() override {
    VisitWorld::SetUp();
    ASSERT_TRUE(LoadSpellTraits());
    selectPlayer(0);
  }
  bool removed(const mapCell* cell) const { return cell->kind == kObjectNone; }
};

TEST_F(KeysAndCaptives, AKeyIsHeldPerPlayerAndOpensItsColoursGate) {
  mapCell* giver = place(kKeyGiver, 0, 3);
  // Two answers for two visits: the first gives the key with text 19, the second finds it already
  // held and shows text 20.
  answer();
  answer();
  VisitObject(*manager, *visitor, giver, at(), true);
  VisitObject(*manager, *visitor, giver, at(), true);
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(19), AdventureEventText(20)}));
  // The entry is indexed by the key's subtype, 3 here, and holds a bit per player. Player 0 is bit
  // 0, so the value is 1, and the repeated visit leaves it unchanged.
  EXPECT_EQ(g().subtypeVisitBits[3], 1u);
  EXPECT_EQ(giver->kind, kKeyGiver) << "the giver stays";

  // An ally without the key is stopped.
  g().header.teams[0] = 0;
  // Sharing team 0 makes player 1 an ally, yet the key's bit belongs to player 0 alone, so the
  // gate of the same subtype must still refuse the ally's hero.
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
  // Subtype 4 has its own entry, which the visit to the giver of subtype 3 did not touch.
  mapCell* otherGate = place(kKeyGate, 0, 4, 16, 10);
  answer();
  VisitObject(*manager, *visitor, otherGate, at(16, 10), true);
  EXPECT_FALSE(removed(otherGate));

  // Holding the key is not enough by itself: the visit asks first. Escape leaves the gate
  // standing, so the same gate can be visited again and removed with the plain answer.
  answer(kKeyEscape);
  VisitObject(*manager, *visitor, gate, at(14, 10), true);
  EXPECT_FALSE(removed(gate)) << "cancelled";
  answer();
  VisitObject(*manager, *visitor, gate, at(14, 10), true);
  EXPECT_TRUE(removed(gate));
}

TEST_F(KeysAndCaptives, ACaptiveJoinsLastWithFullMovementOrThePrisonVanishesOrStays) {
  const int captiveId = 20;
  // With 65 in heroOwner the captive counts as held. The visit replaces it with the freeing
  // player's number, and the prison's own value names which hero is inside.
  g().heroOwner[captiveId] = 65;
  g().heroes[captiveId].id = captiveId;
  // A nonzero start value, so that the later check for 0 proves the flags were cleared.
  g().heroes[captiveId].flags = 0x1234;
  mapCell* prison = place(kCaptive, captiveId);
  answer();
  VisitObject(*manager, *visitor, prison, at(), true);
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(102)}));
  const hero& freed = g().heroes[captiveId];
  EXPECT_EQ(freed.owner, 0);
  EXPECT_EQ(g().heroOwner[captiveId], 0);
  const player& own = g().players[0];
  // heroCount already includes the captive here, so its last valid index is heroCount - 1.
  EXPECT_EQ(own.heroes[own.heroCount - 1], captiveId) << "last in the list";
  EXPECT_EQ(freed.facing, 2);
  EXPECT_EQ(freed.flags, 0u);
  EXPECT_EQ(freed.movementLeft, freed.maxMovement);
  // The pair of checks matters: the first alone would pass with a stale maximum, so the maximum is
  // also compared with one worked out afresh.
  EXPECT_EQ(freed.movementLeft, freed.GetMaxMovementNow());
  // The cell is not emptied: where the prison stood there is now the freed hero, with its id as
  // the cell's value.
  EXPECT_EQ(prison->kind, kObjectHero);
  EXPECT_EQ(prison->value, static_cast<uint32_t>(captiveId));

  // Held no more, or naming no hero: the prison goes.
  for (uint32_t held : {uint32_t{captiveId}, uint32_t{200}}) {
    // Hero 20 was freed above and now belongs to player 0, and 200 names no hero. Both give text
    // 104 and lose the prison.
    mapCell* empty = place(kCaptive, held, 0, 14, 10);
    answer();
    VisitObject(*manager, *visitor, empty, at(14, 10), true);
    EXPECT_EQ(texts().back(), AdventureEventText(104));
    EXPECT_NE(empty->kind, kCaptive);
  }

  // Eight heroes: the captive waits.
  g().heroOwner[21] = 65;
  // Ids start at 30 to keep clear of captives 20 and 21. The loop counts on addHero raising
  // heroCount and ends at eight.
  for (int id = 30; g().players[0].heroCount < 8; ++id) addHero(id, 0, 30, 30);
  mapCell* full = place(kCaptive, 21, 0, 16, 10);
  answer();
  VisitObject(*manager, *visitor, full, at(16, 10), true);
  EXPECT_EQ(texts().back(), AdventureEventText(103));
  EXPECT_EQ(full->kind, kCaptive);
  EXPECT_EQ(g().heroOwner[21], 65);
}

// The other teams lose sight of the land within 20 cells; the visitor's
// team keeps it, the change is recorded for the replay, and the other
// machines are told (1022) to reveal the area for the visitor.
TEST_F(KeysAndCaptives, TheShroudingObjectNarrowsTheViewToTheVisitorsTeamAndTellsTheOthers) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  // Every player gets a team of its own first, so that the one alliance, players 0 and 2, is the
  // one set on the next line.
  for (int i = 0; i < kPlayerCount; ++i) g().header.teams[i] = static_cast<int8_t>(i);
  g().header.teams[2] = 0;  // player 2 is player 0's ally
  // Bits 0, 1 and 2 are the sight of players 0, 1 and 2; 0x100 is a mark that belongs to none of
  // them and must survive the visit.
  const uint16_t seen = 0x1 | 0x2 | 0x4 | 0x100;
  for (int y = 0; y < g().map.size; ++y) {
    for (int x = 0; x < g().map.size; ++x) *GetShroudCell(x, y, 0) = seen;
  }
  mapCell* object = place(kShrouding, 0);
  const size_t recordsBefore = g().eventRecords.size();
  // Drops what was sent during the setup, so that the later Take() holds the visit's messages
  // alone.
  network.Take();
  answer();
  VisitObject(*manager, *visitor, object, at(), true);
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(31)}));
  // 0x107 without player 1's bit 0x2 leaves 0x105.
  EXPECT_EQ(GetShroudBits(12, 10, 0), 0x1 | 0x4 | 0x100) << "player 1 loses sight; the team and the mark stay";
  EXPECT_EQ(GetShroudBits(30, 10, 0), 0x1 | 0x4 | 0x100) << "18 cells away";
  // From (12, 10) this corner is 27 columns and 29 rows away, well past the radius of 20, so the
  // full value remains.
  EXPECT_EQ(GetShroudBits(39, 39, 0), seen) << "beyond the radius";
  EXPECT_EQ(object->kind, kShrouding) << "the object stays";
  // Fatal on purpose: back() on an empty list would be undefined.
  ASSERT_GT(g().eventRecords.size(), recordsBefore);
  EXPECT_EQ(g().eventRecords.back()->Kind(), 11) << "the shroud's change is recorded";

  const std::vector<netMessage> sent = network.Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 1022);
  EXPECT_EQ(sent[0].TotalLength(), 32u);
  // The packed position, a zero byte, the visitor's player, the radius.
  ByteWriter expected;
  at().write(expected);
  expected.u8(0);
  expected.i32(0);
  expected.i32(20);
  EXPECT_EQ(sent[0].payload, expected.data());

  // A computer's visit narrows the view too, without a word.
  selectPlayer(1);
  // The shroud is filled again because the first visit already took bits away. No answer is
  // queued, as this visit must open no requester.
  g().players[1].human = 0;
  for (int y = 0; y < g().map.size; ++y) {
    for (int x = 0; x < g().map.size; ++x) *GetShroudCell(x, y, 0) = seen;
  }
  VisitObject(*manager, *visitor, object, at(), false);
  EXPECT_EQ(texts().size(), 1u);
  // Now player 1's team is the one that keeps its sight: 0x107 loses 0x1 and 0x4, which leaves
  // 0x102.
  EXPECT_EQ(GetShroudBits(30, 10, 0), 0x2 | 0x100) << "away from player 0's hero, which sees around it";
}

// The freed captive's appearance is recorded for the replay and sent to
// the other machines (1060), after the prison's erasing (1058).
TEST_F(KeysAndCaptives, AFreedCaptiveIsRecordedAndSent) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  const int captiveId = 20;
  g().heroOwner[captiveId] = 65;
  g().heroes[captiveId].id = captiveId;
  mapCell* prison = place(kCaptive, captiveId);
  network.Take();
  answer();
  VisitObject(*manager, *visitor, prison, at(), true);
  ASSERT_EQ(g().heroes[captiveId].owner, 0);
  const std::vector<std::string> records = state_testing::describeEventRecords(g());
  EXPECT_NE(std::find(records.begin(), records.end(), "show 20"), records.end());
  std::vector<int> types;
  std::vector<uint8_t> joined;
  for (const netMessage& each : network.Take()) {
    types.push_back(each.type);
    if (each.type == 1060) joined = each.payload;
  }
  // The whole list is compared, so an extra message fails as well as a wrong order.
  EXPECT_EQ(types, (std::vector<int>{1058, 1060}));
  ByteWriter expected;
  expected.i8(captiveId);
  at().write(expected);
  expected.i32(0);
  EXPECT_EQ(joined, expected.data());
}

// A meeting: allies exchange (a human in the exchange window, a computer
// through its own rule), an enemy in a town's gate defends the town, an
// enemy in the field is fought.
TEST_F(KeysAndCaptives, HeroesMeetAsAlliesInTheirExchangeAndAsEnemiesInBattleOrThroughTheTown) {
  // One object stands in for both the screens and the computer player, so battles and computer
  // meetings land in the same list. RunBattle fights nothing: it notes whether a town is defended
  // and reports outcome 0.
  struct meetings : TestMapScreens, computerPlayer {
    std::vector<std::string> seen;
    bool RunBattle(const mapBattleSetup& setup, mapBattleResult& result) override {
      seen.push_back(setup.defendingTown ? "siege" : "battle");
      result.outcome = 0;
      return true;
    }
    void HeroesMeet(hero*, hero* other) override { seen.push_back("meet " + std::to_string(other->id)); }
  };
  // Static, because its address is handed to SetMapScreens and SetComputerPlayer and must stay
  // valid after the test body ends. The list is cleared since it would otherwise survive a
  // repeated run.
  static meetings screens;
  screens.seen.clear();
  SetMapScreens(&screens);
  ExchangeProbe exchange;
  SetComputerPlayer(&screens);
  for (int i = 0; i < kPlayerCount; ++i) g().header.teams[i] = static_cast<int8_t>(i);
  g().header.teams[2] = 0;
  for (int i = 0; i < kPlayerCount; ++i) g().players[i].townCount = 1;
  visitor->army.Clear();
  visitor->army.Add(5, 10, 0);
  struct Case {
    int owner;
    bool human;
    bool inTown;
    const char* seen;
  } cases[] = {
      {0, true, false, "exchange 30"}, {2, true, false, "exchange 30"}, {2, false, false, "meet 30"},
      {1, true, false, "battle"},      {1, true, true, "siege"},
  };
  int x = 14;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    // A fresh column for each case, 17, 20, 23, 26 and 29, so that a town or hero from one case
    // does not stand in the next one's way.
    x += 3;
    screens.seen.clear();
    g().heroes[30] = hero{};
    hero& other = addHero(30, c.owner, x, 10);
    other.id = 30;
    other.army.Add(6, 5, 0);
    other.placement.PlaceOnMap(kObjectHero, 30);
    if (c.inTown) {
      town& gate = addTown(0, c.owner, x, 10);
      // The hero is the town's visitor and the garrison is empty, so a siege here comes from the
      // hero at the gate.
      gate.visitingHero = 30;
      gate.garrisonArmy.Clear();
    }
    exchange.opened.clear();
    const bool exchanges = std::string(c.seen).rfind("exchange", 0) == 0;
    // The probe has to be armed before VisitHero, as the exchange window opens and closes inside
    // that call.
    if (exchanges) exchange.expect(screen);
    VisitHero(*manager, *visitor, g().map.CellAt(x, 10, 0), at(x, 10), c.human);
    for (const auto& [first, second] : exchange.opened) {
      EXPECT_EQ(first, visitor->id);
      screens.seen.push_back("exchange " + std::to_string(second));
    }
    EXPECT_EQ(screens.seen, std::vector<std::string>{c.seen});
    EXPECT_EQ(screen.Pending(), 0u);
    // The visit may already have taken the hero off the map or left it without an owner, and a
    // negative owner must not index players. Hero 30 is reused, so it has to leave its player's
    // list before the next case.
    if (other.placement.isPlaced) other.placement.RemoveFromMap();
    if (other.owner >= 0) g().players[other.owner].RemoveHero(30);
  }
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
    // The teacher knows every spell, so what the learner gets is limited by the two skills and not
    // by the book.
    for (int spell = 0; spell < hero::kSpells; ++spell) teacher.spellBook[spell] = 1;
    // Eight pictures to a requester; the first carries the message.
    size_t taught = 0;
    for (int spell = 0; spell < hero::kSpells; ++spell) {
      if (gSpellTraits[static_cast<size_t>(spell)].level <= c.highest) ++taught;
    }
    const size_t before = shown.size();
    // Rounds up to whole requesters of eight pictures: 8 spells need 1, 9 need 2, and 0 need none,
    // which is the case without the teaching skill.
    for (size_t i = 0; i < (taught + 7) / 8; ++i) answer();
    ShareSpellsOnMeeting(learner, teacher);
    ASSERT_EQ(shown.size(), before + (taught + 7) / 8);
    if (c.highest >= 0) {
      const std::string& text = shown[before].text;
      EXPECT_EQ(text.rfind("Tam teaches the spells ", 0), 0u) << text;
      EXPECT_EQ(text.substr(text.size() - 8), " to Lee.") << text;
      EXPECT_EQ(shown[before].pictureKind, kPictureSpell);
    }
    // Starts at -1, so a learner who got nothing matches the -1 in the table of cases.
    int highest = -1;
    for (int spell = 0; spell < hero::kSpells; ++spell) {
      if (learner.spellBook[spell]) highest = std::max(highest, gSpellTraits[static_cast<size_t>(spell)].level);
    }
    EXPECT_EQ(highest, c.highest);
  }
}

// Both heroes learn: one message names the teacher, what the learner got
// and what the teacher got, each list by level and name with "and" before
// its last name, and shows their pictures in the same order.
TEST_F(KeysAndCaptives, OneMessageTellsWhatEachHeroLearnedInItsOrder) {
  std::vector<int> levelOne;
  std::vector<int> levelTwo;
  // Takes the first three spells of level 1 and the first of level 2 in table order. Three names
  // are needed to see both the comma and the "and" in one list.
  for (int spell = 0; spell < hero::kSpells; ++spell) {
    const int level = gSpellTraits[static_cast<size_t>(spell)].level;
    if (level == 1 && levelOne.size() < 3) levelOne.push_back(spell);
    if (level == 2 && levelTwo.empty()) levelTwo.push_back(spell);
  }
  ASSERT_EQ(levelOne.size(), 3u);
  ASSERT_EQ(levelTwo.size(), 1u);
  hero teacher;
  hero learner;
  for (hero* h : {&teacher, &learner}) h->doll[hero::kSpellBookSlot] = artifactEntry{0, -1};
  std::strcpy(teacher.name, "Tam");
  std::strcpy(learner.name, "Lee");
  // Only the teacher has the skill, yet it serves both directions: the teacher also learns the
  // learner's level 2 spell.
  teacher.AddSecondarySkill(18, 1);
  for (int spell : levelOne) teacher.spellBook[spell] = 1;
  learner.spellBook[levelTwo[0]] = 1;

  auto byLevelAndName = [](int a, int b) {
    const int levelA = gSpellTraits[static_cast<size_t>(a)].level, levelB = gSpellTraits[static_cast<size_t>(b)].level;
    return levelA != levelB ? levelA < levelB : std::string(SpellName(a)) < std::string(SpellName(b));
  };
  std::vector<int> taught = levelOne;
  // Table order need not be name order, so the expected names are sorted by the same rule the
  // message follows.
  std::sort(taught.begin(), taught.end(), byLevelAndName);
  const std::string andText = GeneralTextOrEmpty(142);
  // Built from the game's own text pieces, so the check follows the loaded wording. The teacher's
  // gain is a single spell and therefore has no separator within its list.
  const std::string expected =
      FormatString(GeneralTextOrEmpty(140).c_str(), "Tam") + GeneralTextOrEmpty(141) + SpellName(taught[0]) + ", " +
      SpellName(taught[1]) + andText + SpellName(taught[2]) + FormatString(GeneralTextOrEmpty(143).c_str(), "Lee") +
      "," + andText + GeneralTextOrEmpty(148) + SpellName(levelTwo[0]) +
      FormatString(GeneralTextOrEmpty(149).c_str(), "Lee") + ".";
  answer();
  ShareSpellsOnMeeting(learner, teacher);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, expected);
  EXPECT_EQ(shown[0].pictureKind, kPictureSpell);
  // The first picture must be the first name in the sorted list, which ties the pictures' order to
  // the text's.
  EXPECT_EQ(shown[0].pictureValue, taught[0]);
  for (int spell : levelOne) EXPECT_EQ(learner.spellBook[spell], 1);
  EXPECT_EQ(teacher.spellBook[levelTwo[0]], 1);
}

}  // namespace
