// Artifacts and scrolls lying on the map, visited by a human through the
// dispatcher: each condition kind of a lying artifact with what it asks,
// what it costs and whether the artifact is taken, the full backpack, the
// definitions' messages and guards, and the scrolls.
#include "game/adventure/objects/visit_handlers.h"
#include "game/heroes/army_size_text.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "tests/adventure/visit_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

constexpr int kArtifact = 20;
constexpr uint32_t kDefinition = 0x80000000u;

std::string withName(int text, const std::string& name) {
  return FormatString(AdventureEventText(text).c_str(), name.c_str());
}
std::string general(int index) {
  const char* text = GetGeneralText(index);
  return text ? text : "";
}

class LyingArtifacts : public VisitWorld {
 public:
  void SetUp() override {
    VisitWorld::SetUp();
    visitor->army.Clear();
    visitor->army.Add(5, 50, 0);
    // A battle's end-of-game check finds every colour still in play.
    g().players[0].townLossCountdown = 7;
    for (int i = 1; i < kPlayerCount; ++i) g().players[i].townCount = 1;
  }
  // A lying artifact 20 at (x, 10) with the value word.
  mapCell* artifact(uint32_t value, int x = 12) { return place(5, value, kArtifact, x, 10); }
  // A definition with the message and guards (type, count per slot); its
  // bits for the value word.
  uint32_t definition(const std::string& message, const std::vector<std::array<int, 2>>& guards) {
    guardedMessage entry;
    entry.message = message;
    entry.hasGuards = guards.empty() ? 0 : 1;
    for (size_t slot = 0; slot < guards.size(); ++slot) {
      entry.guards.Add(guards[slot][0], guards[slot][1], static_cast<int>(slot));
    }
    g().map.guardedMessages.push_back(entry);
    return kDefinition | static_cast<uint32_t>(g().map.guardedMessages.size() - 1) << 19;
  }
  static bool removed(const mapCell* cell) { return cell->kind == kObjectNone; }
  static std::string name() { return ArtifactName(kArtifact); }
};

TEST_F(LyingArtifacts, EachConditionAsksItsPriceSkillOrGuardsAndGivesTheArtifactOnlyWhenMet) {
  const auto price = [](int kind, int resource = 0) { return static_cast<uint32_t>(kind | resource << 12); };
  const uint32_t guarded = 6u | 5u << 4 | 1u << 16;  // one creature of type 5
  // The size opens the sentence: its capitalised form.
  const std::string guardQuestion = FormatString(general(421).c_str(), GetArmySizeText(1, 1),
                                                 GetCreatureTraits(5)->pluralName, GetCreatureTraits(5)->pluralName);
  struct Case {
    const char* what;
    uint32_t value;
    int gold, mercury;  // the player's gold and resource 1
    int skillSeven;
    std::vector<int> keys;  // the requesters' answers, in turn
    bool taken;
    int goldAfter, mercuryAfter;
    std::vector<std::string> texts;
  } cases[] = {
      {"kind 0: the artifact's own line", 0, 0, 0, 0, {kKeyReturn}, true, 0, 0, {gArtifactEventTexts[kArtifact]}},
      {"kind 1: exactly 2000 gold buys it", price(1, 1), 2000, 0, 0, {kKeyReturn}, true, 0, 0,
       {withName(5, name())}},
      {"kind 1 declined", price(1), 2000, 0, 0, {kKeyEscape, kKeyReturn}, false, 2000, 0,
       {withName(5, name()), AdventureEventText(13)}},
      {"kind 1 with 1999 gold", price(1), 1999, 0, 0, {kKeyReturn, kKeyReturn}, false, 1999, 0,
       {withName(5, name()), AdventureEventText(12)}},
      {"kind 4: 2500 gold and 3 mercury", price(4, 1), 2600, 3, 0, {kKeyReturn}, true, 100, 0,
       {FormatString(AdventureEventText(6).c_str(), name().c_str(), "Mercury")}},
      {"kind 4 short of mercury pays nothing", price(4, 1), 5000, 2, 0, {kKeyReturn, kKeyReturn}, false, 5000, 2,
       {FormatString(AdventureEventText(6).c_str(), name().c_str(), "Mercury"), AdventureEventText(12)}},
      {"kind 5: 3000 gold and 5 mercury", price(5, 1), 3000, 5, 0, {kKeyReturn}, true, 0, 0,
       {FormatString(AdventureEventText(7).c_str(), name().c_str(), "Mercury")}},
      {"kind 2 without wisdom", 2, 0, 0, 0, {kKeyReturn}, false, 0, 0, {withName(3, name())}},
      {"kind 2 with wisdom", 2, 0, 0, 1, {kKeyReturn}, true, 0, 0, {gArtifactEventTexts[kArtifact]}},
      {"kind 6 declined", guarded, 0, 0, 0, {kKeyEscape, kKeyReturn}, false, 0, 0,
       {guardQuestion, AdventureEventText(11)}},
      {"kind 6 fought", guarded, 0, 0, 0, {kKeyReturn, kKeyReturn}, true, 0, 0,
       {guardQuestion, withName(8, name())}},
      {"kind 7", 7, 0, 0, 0, {}, false, 0, 0, {}},
      {"kind 15", 15, 0, 0, 0, {}, false, 0, 0, {}},
  };
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    g().players[0].resources[6] = c.gold;
    g().players[0].resources[1] = c.mercury;
    visitor->skillLevel[7] = static_cast<int8_t>(c.skillSeven);
    for (artifactEntry& worn : visitor->doll) worn = artifactEntry{-1, -1};
    visitor->backpackCount = 0;
    for (int key : c.keys) answer(key);
    mapCell* cell = artifact(c.value, x);
    VisitObject(*manager, *visitor, cell, at(x), true);
    EXPECT_EQ(visitor->HasArtifact(kArtifact), c.taken);
    EXPECT_EQ(removed(cell), c.taken);
    EXPECT_EQ(gold(), c.goldAfter);
    EXPECT_EQ(resource(1), c.mercuryAfter);
    EXPECT_EQ(texts(), c.texts);
    x += 2;
  }
}

// A lost fight for a guarded artifact leaves its guards as they were for
// the next visitor.
TEST_F(LyingArtifacts, ALostFightLeavesTheArtifactAndItsFullGuard) {
  visitor->army.Clear();
  visitor->army.Add(0, 1, 0);
  const uint32_t value = 6u | 5u << 4 | 500u << 16;
  mapCell* cell = artifact(value);
  answer();  // the question
  answer();  // the player's last hero is gone: the player is out
  VisitObject(*manager, *visitor, cell, at(), true);
  EXPECT_EQ(visitor->owner, -1);
  EXPECT_EQ(cell->kind, 5);
  EXPECT_EQ(cell->value, value);
  EXPECT_FALSE(visitor->HasArtifact(kArtifact));
}

TEST_F(LyingArtifacts, AFullBackpackRefusesEveryArtifactAndScroll) {
  fillBackpack();
  g().players[0].resources[6] = 5000;
  const uint32_t noted = definition("A note.", {});
  const struct {
    int kind;
    uint32_t value;
  } cases[] = {{5, 0}, {5, 1}, {5, noted}, {93, 15}, {93, noted | 15}};
  int x = 12;
  for (const auto& c : cases) {
    shown.clear();
    answer();
    mapCell* cell = place(c.kind, c.value, kArtifact, x, 10);
    VisitObject(*manager, *visitor, cell, at(x), true);
    EXPECT_FALSE(removed(cell)) << c.kind << " " << c.value;
    EXPECT_EQ(texts(), std::vector<std::string>{AdventureEventText(2)});
    ++x;
  }
  EXPECT_EQ(gold(), 5000);
  EXPECT_FALSE(visitor->IsWearingArtifact(kArtifact)) << "not even onto a free doll slot";
}

TEST_F(LyingArtifacts, ADefinitionAsksItsMessageOrNamesTheMergedGuards) {
  // Declining a definition's own message shows nothing further.
  shown.clear();
  answer(kKeyEscape);
  mapCell* asked = artifact(definition("Fight for it?", {{5, 2}}));
  VisitObject(*manager, *visitor, asked, at(), true);
  EXPECT_FALSE(removed(asked));
  EXPECT_EQ(texts(), std::vector<std::string>{"Fight for it?"});

  // Guards of types A, B, A merge into two stacks: the question names the
  // size of the first, lists both and ends with general text 44.
  shown.clear();
  answer(kKeyEscape);
  mapCell* merged = artifact(definition("", {{5, 3}, {2, 2}, {5, 4}}), 14);
  VisitObject(*manager, *visitor, merged, at(14), true);
  const std::string list =
      std::string(GetCreatureTraits(5)->pluralName) + general(142) + GetArmySizeText(2, 2) + " " +
      GetCreatureTraits(2)->pluralName;
  EXPECT_EQ(texts(), std::vector<std::string>{FormatString(general(421).c_str(), GetArmySizeText(7, 1), list.c_str(),
                                                           general(44).c_str())});
  EXPECT_FALSE(removed(merged));

  // Without guards the message is shown, or the artifact's own line.
  shown.clear();
  answer();
  mapCell* noted = artifact(definition("A note.", {}), 16);
  VisitObject(*manager, *visitor, noted, at(16), true);
  answer();
  mapCell* plain = place(5, definition("", {}), 21, 18, 10);
  VisitObject(*manager, *visitor, plain, at(18), true);
  EXPECT_TRUE(removed(noted));
  EXPECT_TRUE(visitor->HasArtifact(kArtifact));
  EXPECT_TRUE(visitor->HasArtifact(21));
  EXPECT_EQ(texts(), (std::vector<std::string>{"A note.", gArtifactEventTexts[21]}));
}

TEST_F(LyingArtifacts, ScrollsGiveTheirSpellAndAGuardedOneWithoutAMessageFightsAtOnce) {
  answer();
  mapCell* plain = place(93, 15, 0, 12, 10);
  VisitObject(*manager, *visitor, plain, at(12), true);
  EXPECT_TRUE(removed(plain));
  // A guarded scroll with an empty message: no question, the battle, then
  // the beaten guards' message.
  answer();
  mapCell* guarded = place(93, definition("", {{5, 1}}) | 23, 0, 14, 10);
  VisitObject(*manager, *visitor, guarded, at(14), true);
  EXPECT_TRUE(removed(guarded));
  int scrolls = 0;
  bool fifteen = false, twentyThree = false;
  for (const artifactEntry& entry : visitor->doll) {
    if (entry.id != 1) continue;
    ++scrolls;
    fifteen |= entry.scrollSpell == 15;
    twentyThree |= entry.scrollSpell == 23;
  }
  for (int i = 0; i < visitor->backpackCount; ++i) {
    if (visitor->backpack[i].id != 1) continue;
    ++scrolls;
    fifteen |= visitor->backpack[i].scrollSpell == 15;
    twentyThree |= visitor->backpack[i].scrollSpell == 23;
  }
  EXPECT_EQ(scrolls, 2);
  EXPECT_TRUE(fifteen && twentyThree);
  EXPECT_EQ(texts(), (std::vector<std::string>{withName(135, SpellName(15)), withName(8, SpellName(23))}));
}

TEST_F(LyingArtifacts, NumbersOutsideTheirTablesGiveNothing) {
  testing::internal::CaptureStderr();
  mapCell* unknown = place(5, 0, 127, 12, 10);
  VisitObject(*manager, *visitor, unknown, at(12), false);
  mapCell* badGuard = artifact(6u | 130u << 4 | 1u << 16, 14);
  VisitObject(*manager, *visitor, badGuard, at(14), false);
  g().players[0].resources[6] = 5000;
  mapCell* badResource = artifact(4u | 9u << 12, 16);
  VisitObject(*manager, *visitor, badResource, at(16), false);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("artifact 127"), std::string::npos) << errors;
  EXPECT_NE(errors.find("guard creature 130"), std::string::npos) << errors;
  EXPECT_NE(errors.find("price resource 9"), std::string::npos) << errors;
  EXPECT_FALSE(visitor->HasArtifact(kArtifact));
  EXPECT_EQ(gold(), 5000);
  // A scroll of spell 70 gives nothing.
  testing::internal::CaptureStderr();
  VisitObject(*manager, *visitor, place(93, 70, 0, 18, 10), at(18), false);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("spell 70"), std::string::npos);
  EXPECT_FALSE(visitor->HasArtifact(1));
}

// Bits 12-15 set to 15: a gold price (kind 1) never reads them; kinds 4
// and 5, whose second price they name, refuse a resource past the seven,
// and nothing of the player's record beyond its resources changes.
TEST_F(LyingArtifacts, APriceResourcePastTheSevenIsReadOnlyWhereOneIsAsked) {
  const struct {
    uint32_t kind;
    bool taken;
    int goldAfter;
  } cases[] = {{1, true, 3000}, {4, false, 5000}, {5, false, 5000}};
  int x = 12;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    player& owner = g().players[0];
    owner.resources[6] = 5000;
    for (uint32_t& mask : owner.visitedSubtypes) mask = 0x5A5A5A5Au;
    const player before = owner;
    for (artifactEntry& worn : visitor->doll) worn = artifactEntry{-1, -1};
    visitor->backpackCount = 0;
    if (c.taken) answer();
    testing::internal::CaptureStderr();
    VisitObject(*manager, *visitor, artifact(c.kind | 15u << 12, x), at(x), true);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(visitor->HasArtifact(kArtifact), c.taken);
    EXPECT_EQ(gold(), c.goldAfter);
    EXPECT_EQ(errors.find("price resource 15") != std::string::npos, !c.taken) << errors;
    for (int r = 0; r < 6; ++r) EXPECT_EQ(owner.resources[r], before.resources[r]) << r;
    for (size_t i = 0; i < std::size(owner.visitedSubtypes); ++i) {
      EXPECT_EQ(owner.visitedSubtypes[i], before.visitedSubtypes[i]) << i;
    }
    EXPECT_EQ(owner.netId, before.netId);
    x += 2;
  }
}

// The computer buys or fights only for an object it values, and then
// chooses what its hero wears.
TEST_F(LyingArtifacts, TheComputerTakesOnlyWhatItValuesAndThenEquips) {
  struct valuer : computerPlayer {
    int32_t value = 0;
    int equipped = 0;
    int32_t EvaluateObjectAt(const hero*, mapPoint) override { return value; }
    void EquipBackpackArtifacts(hero*) override { ++equipped; }
  };
  static valuer computer;
  computer.value = 0;
  computer.equipped = 0;
  SetComputerPlayer(&computer);
  g().players[0].resources[6] = 2000;
  mapCell* priced = artifact(1);
  VisitObject(*manager, *visitor, priced, at(), false);
  EXPECT_FALSE(removed(priced));
  EXPECT_EQ(gold(), 2000);
  computer.value = 1;
  VisitObject(*manager, *visitor, priced, at(), false);
  EXPECT_TRUE(removed(priced));
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(computer.equipped, 1);
  VisitObject(*manager, *visitor, place(93, 15, 0, 14, 10), at(14), false);
  EXPECT_EQ(computer.equipped, 2);
  EXPECT_TRUE(shown.empty());
}

}  // namespace
