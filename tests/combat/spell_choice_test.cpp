// Choosing a hero's combat spell on the kit's screen: the book's refusals
// in their order, each spell's precondition, and the aiming as the player
// meets it on a shown battle (the pointer and the status line over valid
// and invalid hexes, a click, Escape and the right button, a second loop
// starting afresh), ending in the cast itself.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/combat/combat_spell_book.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/ui/hero_window.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "tests/combat/shown_battle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWeakness = 45;
constexpr int kFrostRing = 20;
constexpr int kFireBlast = 22;
constexpr int kBless = 41;
constexpr int kPoison = 71;
constexpr int kFear = 57;
constexpr int kBerserk = 59;
constexpr int kClone = 65;

int gBookAnswer = kSpellBookClosed;
int answerBook(hero&, const armyGroup*, bool) { return gBookAnswer; }

std::string text(int entry) { return GeneralTextOrEmpty(entry); }

class SpellChoiceTest : public testing_support::ShownBattleTest {
 protected:
  SpellChoiceTest() {
    EXPECT_TRUE(LoadSpellTraits());
    EXPECT_TRUE(LoadArtifactTraits());
    std::snprintf(leader.name, sizeof leader.name, "Arven");
    leader.GiveArtifact({0, -1}, true);
    for (int spell = 10; spell < 70; ++spell) leader.LearnSpell(spell);
    leader.RecomputeCastableSpells();
    leader.spellPoints = 200;
    SetCombatSpellBookChooser(answerBook);
  }
  ~SpellChoiceTest() override { SetCombatSpellBookChooser(nullptr); }

  // Opens the battle and waits for the human's turn.
  void openAtHumanTurn() {
    ASSERT_EQ(battle.Open(-1), 0);
    untilHumanTurn();
    ASSERT_EQ(battle.activeSide, 0);
  }

  // The next requester's text is recorded and the requester answered.
  void answerRequester() {
    screen.Then([this] {
      heroWindow* window = GetRequesterWindow();
      auto* line = window ? dynamic_cast<textWidget*>(window->FindWidget(1)) : nullptr;
      shown.push_back(line ? line->text : "(no requester)");
    });
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
  }

  // A pointer movement looked at before the next step of the script runs
  // (a loop that peeks at the next event would run that step first).
  void moveTo(int x, int y) {
    screen.MoveTo(x, y);
    screen.Queue(uiEvent{});
  }

  // The status line's last line.
  std::string status() const {
    const std::string shownText = battle.combatWindow ? battle.combatWindow->StatusText() : "";
    return shownText.substr(shownText.rfind('\n') + 1);
  }

  std::vector<std::string> shown;
};

TEST_F(SpellChoiceTest, TheBookIsRefusedByTheFirstRuleThatHolds) {
  hero other;
  std::snprintf(other.name, sizeof other.name, "Brisa");
  battle.heroes[1] = &other;
  battle.controllingSide = 0;
  battle.specialGround33 = 1;
  battle.cursedGround = 1;
  other.GiveArtifact({126, -1}, true);
  gBookAnswer = 48;  // a spell of level 3 or more in the kit's table
  ASSERT_GE(gSpellTraits[48].level, 3);
  leader.GiveArtifact({83, -1}, true);

  const std::vector<std::string> expected = {
      text(685), text(538), FormatString(text(684).c_str(), "Brisa", ArtifactName(126)),
      FormatString(text(537).c_str(), ArtifactName(83), "Arven")};
  for (int step = 0; step < 4; ++step) {
    answerRequester();
    EXPECT_EQ(battle.ChooseSpell(), -1);
    if (step == 0) battle.specialGround33 = 0;
    if (step == 1) battle.cursedGround = 0;
    if (step == 2) {
      for (artifactEntry& worn : other.doll) worn = {};
    }
  }
  EXPECT_EQ(shown, expected);

  // A lower spell passes; a closed book chooses nothing.
  screen.ClearScript();
  shown.clear();
  gBookAnswer = kWeakness;
  ASSERT_LT(gSpellTraits[kWeakness].level, 3);
  EXPECT_EQ(battle.ChooseSpell(), kWeakness);
  gBookAnswer = kSpellBookClosed;
  EXPECT_EQ(battle.ChooseSpell(), -1);
  EXPECT_TRUE(shown.empty());
  // Without a hero on the controlling side nothing is said.
  battle.controllingSide = 1;
  battle.heroes[1] = nullptr;
  EXPECT_EQ(battle.ChooseSpell(), -1);
  EXPECT_TRUE(shown.empty());
}

TEST_F(SpellChoiceTest, PreconditionsRefuseWithTheirTexts) {
  battle.controllingSide = 0;
  battle.nativeTerrainSide[1] = 1;
  answerRequester();
  battle.ChooseSpellTarget(11);
  EXPECT_EQ(battle.action.kind, kActionNone);
  battle.nativeTerrainSide[1] = 0;
  battle.fortLevel = 0;
  answerRequester();
  battle.ChooseSpellTarget(14);
  EXPECT_EQ(battle.action.kind, kActionNone);
  // Spell 11 and 14 are cast without aiming once allowed.
  battle.ChooseSpellTarget(11);
  EXPECT_EQ(battle.action.kind, kActionHeroSpell);
  EXPECT_EQ(battle.action.a, 11);
  EXPECT_EQ(battle.action.b, -1);
  // Fear casts nothing.
  battle.ChooseSpellTarget(kFear);
  EXPECT_EQ(battle.action.kind, kActionNone);
  // A single-target spell without a valid stack: no enemy is left.
  for (int index = 0; index < battle.stackCount[1]; ++index) {
    combatStack& enemy = battle.stacks[1][index];
    battle.RemoveStackFromHexes(enemy);
    enemy.count = 0;
    enemy.creature.flags |= kStackDead;
  }
  answerRequester();
  battle.ChooseSpellTarget(kWeakness);
  EXPECT_EQ(battle.action.kind, kActionNone);
  // Clone with every stack record in use.
  const int records = battle.stackCount[0];
  battle.stackCount[0] = 20;
  answerRequester();
  battle.ChooseSpellTarget(kClone);
  battle.stackCount[0] = records;
  EXPECT_EQ(battle.action.kind, kActionNone);
  EXPECT_EQ(shown, (std::vector<std::string>{text(186), text(183), text(186), FormatString(text(184).c_str(), 20)}));
}

TEST_F(SpellChoiceTest, AimingShowsWhereTheSpellMayGoAndACastPays) {
  openAtHumanTurn();
  combatStack& own = *battle.GetActiveStack();
  combatStack& enemy = battle.stacks[1][0];
  const int cost = leader.GetSpellCost(kWeakness, battle.armies[1], false);

  // Escape and the right button cancel.
  screen.Key(kKeyEscape);
  battle.ChooseSpellTarget(kWeakness);
  EXPECT_EQ(battle.action.kind, kActionNone);
  auto [ex, ey] = pointOf(enemy.hex);
  screen.RightDown(ex, ey);
  battle.ChooseSpellTarget(kWeakness);
  EXPECT_EQ(battle.action.kind, kActionNone);

  // An own stack is refused with its reason, the enemy accepted; a click
  // on the pointer's first hex of a new loop waits for it to be looked at.
  auto [ox, oy] = pointOf(own.hex);
  int frameOnOwn = -1, setOnOwn = -1, frameOnEnemy = -1, setOnEnemy = -1;
  std::string onOwn, onEnemy;
  int bAfterFirstClick = 0;
  screen.Click(ex, ey);
  screen.Then([&] { bAfterFirstClick = battle.action.b; });
  moveTo(ox, oy);
  screen.Then([&] {
    frameOnOwn = gMouseManager->GetFrame();
    setOnOwn = gMouseManager->GetSet();
    onOwn = status();
  });
  moveTo(ex, ey);
  screen.Then([&] {
    frameOnEnemy = gMouseManager->GetFrame();
    setOnEnemy = gMouseManager->GetSet();
    onEnemy = status();
  });
  screen.Click(ex, ey);
  battle.ChooseSpellTarget(kWeakness);
  EXPECT_EQ(bAfterFirstClick, -1);
  EXPECT_EQ(frameOnOwn, 0);
  EXPECT_EQ(setOnOwn, kPointerCombat);
  EXPECT_EQ(onOwn, FormatString(text(172).c_str(), gSpellTraits[kWeakness].name));
  EXPECT_EQ(frameOnEnemy, 0) << "the spell set shows one picture for every frame";
  EXPECT_EQ(setOnEnemy, kPointerSpell);
  EXPECT_EQ(onEnemy, FormatString(text(28).c_str(), gSpellTraits[kWeakness].name,
                                   CreatureNameOrEmpty(enemy.creatureType, enemy.count != 1)));
  EXPECT_EQ(battle.action.kind, kActionHeroSpell);
  EXPECT_EQ(battle.action.a, kWeakness);
  EXPECT_EQ(battle.action.b, enemy.hex);
  EXPECT_EQ(battle.action.c, -1);
  EXPECT_EQ(gMouseManager->GetFrame(), 6);

  // A second loop with the pointer resting on the hex the first accepted
  // looks at it afresh before a click counts.
  int bBeforeLooking = 0;
  screen.Click(ex, ey);
  screen.Then([&] { bBeforeLooking = battle.action.b; });
  moveTo(ex, ey);
  screen.Click(ex, ey);
  battle.ChooseSpellTarget(kWeakness);
  EXPECT_EQ(bBeforeLooking, -1);
  EXPECT_EQ(battle.action.kind, kActionHeroSpell);
  EXPECT_EQ(battle.action.b, enemy.hex);

  // Carried out, the spell is paid, announced and takes hold.
  uiEvent none{};
  battle.Main(&none);
  EXPECT_EQ(leader.spellPoints, 200 - cost);
  EXPECT_EQ(battle.heroCastThisRound[0], 1);
  const auto& log = battle.combatWindow->LogLines();
  ASSERT_FALSE(log.empty());
  const std::string announced =
      FormatString(text(196).c_str(), "Arven", gSpellTraits[kWeakness].name,
                   CreatureNameOrEmpty(enemy.creatureType, enemy.count != 1));
  const std::string resisted =
      FormatString(text(190).c_str(), CreatureNameOrEmpty(enemy.creatureType, enemy.count != 1),
                   text(enemy.count == 1 ? 145 : 144).c_str());
  EXPECT_TRUE(log.back() == announced || log.back() == resisted) << log.back();
  EXPECT_EQ(enemy.HasSpell(kWeakness), log.back() == announced);
  battle.Close();
}

TEST_F(SpellChoiceTest, WallAndAreaAimingSwitchTheMoveShadowOffWhileItLasts) {
  gPreferences.showCursorShadow = 1;
  gPreferences.showMoveShadow = 1;
  openAtHumanTurn();
  for (const int spell : {12, 13, 20, 21, 22, 23, kBerserk}) {
    SCOPED_TRACE(spell);
    int shadowWhileAiming = -1;
    screen.Then([&] { shadowWhileAiming = gPreferences.showMoveShadow; });
    screen.Key(kKeyEscape);
    battle.ChooseSpellTarget(spell);
    EXPECT_EQ(shadowWhileAiming, 0);
    EXPECT_EQ(gPreferences.showMoveShadow, 1);
    EXPECT_EQ(battle.action.kind, kActionNone);
  }
  // Without the cursor shadow the move shadow stays.
  gPreferences.showCursorShadow = 0;
  int shadowWhileAiming = -1;
  screen.Then([&] { shadowWhileAiming = gPreferences.showMoveShadow; });
  screen.Key(kKeyEscape);
  battle.ChooseSpellTarget(kFrostRing);
  EXPECT_EQ(shadowWhileAiming, 1);
  battle.Close();
}

// The cast button and a click on the own hero open the book and aim what
// it gives; once the hero has cast this round, the click says so instead.
TEST_F(SpellChoiceTest, TheButtonAndTheHeroOpenTheBook) {
  openAtHumanTurn();
  gBookAnswer = kWeakness;
  for (const bool button : {true, false}) {
    SCOPED_TRACE(button ? "the button" : "the hero");
    screen.Key(kKeyEscape);
    if (button) {
      battle.HandleCombatButton(kCombatItemCast);
    } else {
      battle.ClickHex(4);
    }
    EXPECT_EQ(screen.Pending(), 0u) << "the aiming loop took the Escape";
    EXPECT_EQ(battle.action.kind, kActionNone);
  }
  battle.heroCastThisRound[0] = 1;
  answerRequester();
  battle.ClickHex(4);
  EXPECT_EQ(shown, std::vector<std::string>{text(129)});
  battle.Close();
}

// What a shown battle writes of casts: the creature's cast, the enemy's
// channellers (one creature, several), and a poisoned stack's notice.
TEST_F(SpellChoiceTest, CastsAreLogged) {
  openAtHumanTurn();
  hero other;
  std::snprintf(other.name, sizeof other.name, "Brisa");
  battle.heroes[1] = &other;
  combatStack& own = *battle.GetActiveStack();
  combatStack& channeller = battle.stacks[1][0];
  channeller.creatureType = 43;
  const auto& log = battle.combatWindow->LogLines();
  const std::string ownName = CreatureNameOrEmpty(own.creatureType, own.count != 1);

  battle.CastSpell(kBless, own.hex, true, -1, 2, 6);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), FormatString(text(own.count == 1 ? 566 : 567).c_str(), ownName.c_str(),
                                     gSpellTraits[kBless].name) +
                            FormatString(text(568).c_str(), ownName.c_str()));

  for (int& cost : gSpellTraits[kBless].cost) cost = 10;
  for (const int count : {1, 3}) {
    SCOPED_TRACE(count);
    channeller.count = count;
    battle.heroCastThisRound[0] = 0;
    own.RemoveSpell(kBless);
    other.spellPoints = 0;
    battle.CastSpell(kBless, own.hex, false, -1, 0, 0);
    EXPECT_EQ(other.spellPoints, 2);
    EXPECT_EQ(log.back(), FormatString(text(count == 1 ? 112 : 113).c_str(), CreatureNameOrEmpty(43, count != 1), 2));
  }

  own.ApplySpell(kPoison, 3, 0, nullptr);
  own.BeginRound();
  EXPECT_EQ(log.back(), FormatString(text(own.count == 1 ? 562 : 563).c_str(), ownName.c_str()));
  battle.heroes[1] = nullptr;
  battle.Close();
}

// The area an aimed spell would strike, its stacks highlighted and its
// hexes outlined: a ring for frost ring, two steps for fire blast.
TEST_F(SpellChoiceTest, AreaPreviewGoldens) {
  gPreferences.showCursorShadow = 1;
  openAtHumanTurn();
  const combatStack& enemy = battle.stacks[1][0];
  struct Case {
    int spell;
    const char* golden;
  };
  for (const Case c : {Case{kFrostRing, "area_preview_20.png"}, Case{kFireBlast, "area_preview_22.png"}}) {
    SCOPED_TRACE(c.spell);
    battle.ShowAreaPreview(c.spell, 0, enemy.hex - 1);
    EXPECT_EQ(battle.Drawn().figures[1][0].highlighted, 1) << "the stack beside the centre";
    EXPECT_EQ(screen.CompareWithGolden(c.golden), "");
    battle.ClearAreaPreview();
    EXPECT_EQ(battle.Drawn().figures[1][0].highlighted, 0);
  }
  battle.Close();
}

// The hero in the middle of its casting frames.
TEST_F(SpellChoiceTest, CastingPoseGolden) {
  openAtHumanTurn();
  battle.Drawn().heroDrawing[0].poseState = 4;
  battle.Drawn().heroDrawing[0].poseFrame = 3;
  battle.DrawBattlefield(true, false, false, 0, true, false);
  EXPECT_EQ(screen.CompareWithGolden("hero_casting_pose.png"), "");
  battle.Close();
}

}  // namespace
