// The battle shown as it is played: an exchange's frames drawn in step on
// the fake clock (the victim's reaction starting on the blow's last frame,
// a defender's defence, the dying left lying), the pace of idle frames and
// walks, the keys that reach the preferences file, a whole battle won by
// clicks on the screen, and the same computer battle shown and hidden
// ending alike while the hidden one draws and waits for nothing.
#include "game/combat/combat_animation.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/resources/bitmap8.h"
#include "game/resources/palette.h"
#include "game/resources/sprite.h"
#include "game/shell/key_symbols.h"
#include "game/shell/manager_list.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/timing.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"
#include "tests/combat/shown_battle.h"
#include "tests/combat/whole_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace {

using testing_support::ScreenHarness;

// What the screen shows of two stacks while the program waits for a
// frame's time: each change of either's group or frame is one entry.
using shownFrame = std::tuple<int, int, int, int>;
std::vector<shownFrame>* gShown = nullptr;
const combatStack* gFirst = nullptr;
const combatStack* gSecond = nullptr;
long gDelays = 0;

void recordingDelay(uint32_t ms) {
  // The input flush's 1 ms yields to the system are no waits for a frame.
  if (ms > 1) ++gDelays;
  if (gShown && gFirst && gSecond) {
    const stackFigure& first = gFirst->ShownFigure();
    const stackFigure& second = gSecond->ShownFigure();
    const shownFrame now{first.animGroup, first.animFrame, second.animGroup, second.animFrame};
    if (gShown->empty() || gShown->back() != now) gShown->push_back(now);
  }
  ScreenHarness::Advance(ms);
}

// The harness's clock, with every wait counted (and recorded while asked).
class countedClock {
 public:
  countedClock() {
    gDelays = 0;
    SetShellClock({[] { return ScreenHarness::Now(); }, recordingDelay});
  }
  ~countedClock() {
    gShown = nullptr;
    gFirst = gSecond = nullptr;
    SetShellClock({[] { return ScreenHarness::Now(); }, [](uint32_t ms) { ScreenHarness::Advance(ms); }});
  }
  void Record(const combatStack& first, const combatStack& second) {
    frames_.clear();
    gShown = &frames_;
    gFirst = &first;
    gSecond = &second;
  }
  const std::vector<shownFrame>& frames() const { return frames_; }

 private:
  std::vector<shownFrame> frames_;
};

class BattleAnimationTest : public testing_support::ShownBattleTest {
 protected:
  // Opens the battle and waits for the human's first turn; every action
  // is carried out with the idle animations still.
  void open() {
    ASSERT_EQ(battle.Open(-1), 0);
    untilHumanTurn();
    ASSERT_EQ(battle.activeSide, 0);
    battle.busy = 1;
    battle.Drawn().nextFrameTime = static_cast<int>(ScreenHarness::Now()) + 1;
  }
};

TEST_F(BattleAnimationTest, TheVictimReactsOnTheBlowsLastFrame) {
  open();
  combatStack& striker = battle.stacks[0][0];
  combatStack& victim = battle.stacks[1][0];
  ASSERT_EQ(striker.sprite->FrameCount(12), 5);
  ASSERT_EQ(victim.sprite->FrameCount(kGroupWince), 4);
  countedClock clock;
  clock.Record(striker, victim);
  striker.struck = 1;
  striker.attackGroup = 12;
  victim.wasHit = 1;
  battle.PlayReactions(-1, true);
  // Eight frames (5 + 4 - 1): the victim waits while the blow falls and
  // starts its wince in time to end with the exchange, standing again on
  // the last frame.
  const std::vector<shownFrame> expected = {
      {12, 0, 2, 0}, {12, 1, 2, 0}, {12, 2, 2, 0}, {12, 3, 3, 0},
      {12, 4, 3, 1}, {2, 0, 3, 2},  {2, 0, 3, 3},  {2, 0, 2, 0},
  };
  EXPECT_EQ(clock.frames(), expected);
  EXPECT_EQ(battle.Drawn().figures[victim.side][victim.index].drawState, 4);
  EXPECT_EQ(battle.Drawn().figures[victim.side][victim.index].shownCount, -1);
  battle.Close();
}

TEST_F(BattleAnimationTest, DefendersDefendAndTheDyingStayDown) {
  open();
  combatStack& defender = battle.stacks[1][0];
  combatStack& dying = battle.stacks[1][1];
  defender.creature.flags |= kStackDefending;
  defender.wasHit = 1;
  dying.wasHit = 1;
  dying.count = 0;
  dying.diedNow = 1;
  countedClock clock;
  clock.Record(defender, dying);
  battle.PlayReactions(-1, true);
  ASSERT_FALSE(clock.frames().empty());
  // Without a blow both react at once: the defence and the death.
  EXPECT_EQ(clock.frames().front(), shownFrame(kGroupDefend, 0, kGroupDeath, 0));
  EXPECT_TRUE(dying.IsGone());
  EXPECT_EQ(battle.Drawn().figures[dying.side][dying.index].animGroup, kGroupDeath);
  EXPECT_EQ(battle.Drawn().figures[dying.side][dying.index].animFrame, dying.sprite->FrameCount(kGroupDeath) - 1);
  EXPECT_EQ(battle.Drawn().figures[defender.side][defender.index].animGroup, kGroupStanding);
  battle.Close();
}

// Stacks that leave no corpse (summoned, or of a kind without one)
// dissolve from the field together, once, when they die in an exchange:
// the exchange takes about the time of one dissolve more than the same
// exchange with dissolving switched off, not one for each death and one
// more.
TEST_F(BattleAnimationTest, TheDeadWithoutACorpseDissolveOnce) {
  const double factor = CombatSpeedFactor(gPreferences.combatSpeed);
  const int stepDelay = static_cast<int>(150 * factor) / 8;
  // Each of a dissolve's eight steps lasts its step delay, and the idle
  // pump may draw a frame on the way.
  const int dissolve = 8 * stepDelay;
  auto exchange = [this](bool dissolves) {
    open();
    gMapAnimationOn = dissolves ? 1 : 0;
    const uint32_t flags[] = {kStackSummoned, kStackNoCorpse};
    for (int i = 0; i < 2; ++i) {
      combatStack& dying = battle.stacks[0][i];
      dying.creature.flags |= flags[i];
      dying.wasHit = 1;
      dying.count = 0;
      dying.diedNow = 1;
    }
    const uint32_t start = ScreenHarness::Now();
    battle.PlayReactions(-1, true);
    const int took = static_cast<int>(ScreenHarness::Now() - start);
    gMapAnimationOn = 1;
    for (int i = 0; i < 2; ++i) {
      const combatStack& dying = battle.stacks[0][i];
      EXPECT_TRUE(dying.IsGone());
      EXPECT_EQ(battle.hexes[dying.hex].GetStack(), nullptr) << "taken off the field";
    }
    battle.Close();
    return took;
  };
  const int still = exchange(false);
  const int dissolved = exchange(true);
  EXPECT_GE(dissolved - still, dissolve - 10) << still << " " << dissolved;
  EXPECT_LT(dissolved - still, 2 * dissolve) << "dissolved more than once: " << still << " " << dissolved;
}

TEST_F(BattleAnimationTest, ReactionTotals) {
  open();
  struct totalCase {
    bool strikes;          // stack 0 strikes with group 12 (5 frames)
    bool hit, dies;        // stack 1 winces (4 frames) or dies (5 frames)
    int effectFrames;
    int total;
  };
  const totalCase cases[] = {
      {true, true, false, 0, 8},    // blow and wince overlap by one
      {true, true, true, 0, 9},     // blow and death
      {false, true, false, 0, 4},   // a spell: the reaction alone
      {false, true, false, 6, 6},   // ... or the effect when longer
      {true, false, false, 0, 5},   // a blow at nothing
      {false, false, false, 3, 3},  // the effect alone
  };
  for (const totalCase& c : cases) {
    for (auto& side : battle.Drawn().reactions) {
      for (reactionPose& pose : side) pose.reactionGroup = 255;
    }
    combatStack& striker = battle.stacks[0][0];
    combatStack& victim = battle.stacks[1][0];
    striker.struck = c.strikes;
    striker.attackGroup = 12;
    if (c.strikes) battle.Drawn().reactions[0][0].reactionGroup = 12;
    victim.struck = 0;
    victim.diedNow = c.dies;
    if (c.hit) battle.Drawn().reactions[1][0].reactionGroup = static_cast<uint8_t>(c.dies ? kGroupDeath : kGroupWince);
    EXPECT_EQ(PlanReactions(battle, c.effectFrames).total, c.total) << c.strikes << c.hit << c.dies << c.effectFrames;
    victim.diedNow = 0;
    striker.struck = 0;
  }
  battle.Close();
}

TEST_F(BattleAnimationTest, FramesKeepTheCombatSpeed) {
  open();
  combatStack& walker = *battle.GetActiveStack();
  const int frames = walker.sprite->FrameCount(0);
  ASSERT_GT(frames, 0);
  ASSERT_GT(walker.animation.time1, 0);
  for (int speed = 0; speed < 3; ++speed) {
    gPreferences.combatSpeed = speed;
    countedClock clock;
    const uint32_t start = ScreenHarness::Now();
    walker.PlayAnimation(0, -1, 0);
    // The waits wake every 10 ms: the walk ends within 10 ms of its time.
    const int frameTime = static_cast<int>(walker.animation.time1 * CombatSpeedFactor(speed) / frames);
    const int elapsed = static_cast<int>(ScreenHarness::Now() - start);
    EXPECT_GE(elapsed, frames * frameTime) << speed;
    EXPECT_LT(elapsed, frames * frameTime + 10) << speed;
  }
  battle.Close();
}

TEST_F(BattleAnimationTest, FunctionKeysReachThePreferencesFile) {
  open();
  battle.busy = 0;
  auto press = [this](int key) {
    uiEvent down{};
    down.type = kEventKeyDown;
    down.subtype = key;
    battle.HandleHumanInput(&down);
  };
  press(kKeyF1 + 4);
  press(kKeyF1 + 5);
  press(kKeyF1 + 6);
  press(kKeyF1 + 7);
  const preferences pressed = gPreferences;
  EXPECT_EQ(pressed.combatInfoLevel, 1);
  EXPECT_EQ(pressed.showHexGrid, 0);
  EXPECT_EQ(pressed.showCursorShadow, 1);
  EXPECT_EQ(pressed.showMoveShadow, 1);
  ResetPreferences();
  LoadPreferences();
  EXPECT_EQ(gPreferences.combatInfoLevel, 1);
  EXPECT_EQ(gPreferences.showHexGrid, 0);
  EXPECT_EQ(gPreferences.showCursorShadow, 1);
  EXPECT_EQ(gPreferences.showMoveShadow, 1);
  battle.Close();
}

TEST_F(BattleAnimationTest, HeroPosesPlayOnceForTheHumanHere) {
  open();
  battle.busy = 0;
  heroFigure& figure = battle.Drawn().heroDrawing[0];
  ASSERT_NE(figure.sprite, nullptr);
  ASSERT_GT(figure.sprite->FrameCount(0), 0) << "the hero figure stands in group 0";
  auto idleStep = [this] {
    ScreenHarness::Advance(200);
    battle.AnimateIdle();
  };
  // The cheer: played once, then the figure stands again.
  battle.controllingSide = 0;
  battle.roundFlags[0][0] = 1;
  idleStep();
  EXPECT_EQ(figure.poseState, 2);
  EXPECT_EQ(battle.roundFlags[0][0], 0);
  for (int step = 0; step < 10 && figure.poseState != 0; ++step) idleStep();
  EXPECT_EQ(figure.poseState, 0);
  // While the computer's side acts, a request is dropped unseen.
  battle.controllingSide = 1;
  battle.roundFlags[1][0] = 1;
  idleStep();
  EXPECT_EQ(figure.poseState, 0);
  EXPECT_EQ(battle.roundFlags[1][0], 0);
  battle.Close();
}

TEST_F(BattleAnimationTest, AShotPlaysItsPoseAndItsMissileFlies) {
  open();
  combatStack& shooter = battle.stacks[0][0];
  const combatStack& target = battle.stacks[1][0];
  // Made a shooter with the kit's archer sprite and missile.
  shooter.ReleaseMedia();
  shooter.creatureType = 2;
  shooter.creature.flags |= kStackShoots;
  shooter.LoadMedia();
  ASSERT_NE(shooter.missileSprite, nullptr);
  const missileLaunch launch = GetMissileLaunch(2, battle.hexes[shooter.hex].x, battle.hexes[shooter.hex].y,
                                                shooter.FacesRight(), target.GetCentreX(), target.GetCentreY(),
                                                shooter.missileSprite);
  countedClock clock;
  const uint32_t start = ScreenHarness::Now();
  shooter.AnimateMissile(target);
  const stackFigure& shown = battle.Drawn().figures[shooter.side][shooter.index];
  EXPECT_EQ(shown.animGroup, launch.group);
  // The animation record's number of shooting frames, or the whole group;
  // the last frame played stays.
  const int groupFrames = shooter.sprite->FrameCount(launch.group);
  const int played = shooter.animation.value23 > 0 ? std::min(shooter.animation.value23, groupFrames) : groupFrames;
  EXPECT_EQ(shown.animFrame, played - 1);
  // The flight's steps of 40 pixels, 33 ms each at normal speed.
  const int dx = target.GetCentreX() - launch.x;
  const int dy = target.GetCentreY() - launch.y;
  const int steps = (static_cast<int>(std::sqrt(double(dx) * dx + double(dy) * dy)) + 20) / 40;
  ASSERT_GT(steps, 0);
  EXPECT_GE(static_cast<int>(ScreenHarness::Now() - start), steps * 33);
  battle.Close();
}

TEST_F(BattleAnimationTest, AStackInTheMoatStandsInItsWater) {
  open();
  constexpr uint16_t kWater = 0x001F;
  uint16_t colours[256] = {};
  colours[7] = kWater;
  std::vector<uint8_t> pixels(800 * 556, 7);
  Bitmap816 moat("moat", 800, 556, pixels.data(), TPalette16(colours), 0);
  battle.hasMoat = 1;
  battle.gateState = 3;
  battle.Drawn().piecePictures[2][0] = &moat;
  combatStack& stack = battle.stacks[1][0];
  const int row = RowOfHex(stack.hex);
  battle.RemoveStackFromHexes(stack);
  stack.hex = gMoatHexByRow[row];
  battle.PlaceStackOnHexes(stack, stack.hex);
  battle.DrawBattlefield(false, false, false, 0, true, false);
  const combatHex& cell = battle.hexes[stack.hex];
  // The water runs across the stack's feet; above it the figure shows.
  EXPECT_EQ(screen.BackPixel(cell.x, cell.top + 38), kWater);
  EXPECT_NE(screen.BackPixel(cell.x, cell.top + 20), kWater);
  battle.Drawn().piecePictures[2][0] = nullptr;
  battle.hasMoat = 0;
  battle.Close();
}

// Walks redraw only around the walker, frame by frame: where the walkers
// stood and the hexes they crossed show afterwards what a whole redraw of
// the field shows, with no copies of them left behind (the second walk
// brings back neither the first walker where it stood nor itself). Only
// where the walkers stand now may the screen differ: their count boxes
// come back with the next redraw.
TEST_F(BattleAnimationTest, WalksLeaveNoTrail) {
  open();
  combatStack* walkers[] = {&battle.stacks[0][0], &battle.stacks[0][1]};
  for (combatStack* walker : walkers) {
    const int start = walker->hex;
    ASSERT_TRUE(walker->MoveTo(start + 3, false));
    ASSERT_EQ(walker->hex, start + 3);
  }
  std::vector<uint16_t> walked;
  for (int y = 0; y < 556; ++y) {
    for (int x = 0; x < 800; ++x) walked.push_back(screen.BackPixel(x, y));
  }
  battle.DrawBattlefield(false, false, false, 0, true, false);
  const auto whereAWalkerStands = [&](int x, int y) {
    for (const combatStack* walker : walkers) {
      const int32_t(&drawn)[4] = battle.Drawn().stackDrawnRect[walker->side][walker->index];
      if (x >= drawn[0] && x < drawn[2] && y >= drawn[1] && y < drawn[3]) return true;
    }
    return false;
  };
  int differing = 0;
  for (int y = 0; y < 556; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (!whereAWalkerStands(x, y) && walked[static_cast<size_t>(y * 800 + x)] != screen.BackPixel(x, y)) {
        ++differing;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  battle.Close();
}

// The human wins by pointing and clicking as a player would: an enemy in
// reach is struck, else the stack walks towards the nearest one; the
// results are closed with Enter, and the dispatch loop ends with the battle.
TEST_F(BattleAnimationTest, WonByClicks) {
  gPreferences.showMoveShadow = 1;
  // As start-up connects them: pointer motion goes past the window manager.
  const WindowHooks savedWindowHooks = gWindowHooks;
  gWindowHooks.manager = gWindowManager;
  managerList list;
  ASSERT_EQ(list.AddManager(gMouseManager, 0), 0);
  ASSERT_EQ(list.AddManager(gWindowManager, 1), 0);
  ASSERT_EQ(list.AddManager(&battle, 2), 0);
  int steps = 0;
  int walks = 0;
  int strikes = 0;
  std::function<void()> drive = [&] {
    if (++steps > 2000) return;  // the script runs out: the harness stops the test
    if (battle.battleOver) {
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
      screen.Then(drive);
      return;
    }
    const combatStack* active = battle.GetActiveStack();
    if (battle.activeSide != 0 || !active || battle.action.IsPending()) {
      screen.MoveTo(400, 580);
      screen.Then(drive);
      return;
    }
    const combatStack* nearest = nullptr;
    for (const combatStack& enemy : battle.stacks[1]) {
      if (!enemy.IsInBattle()) continue;
      if (!nearest || GetHexDistance(active->hex, enemy.hex) < GetHexDistance(active->hex, nearest->hex)) {
        nearest = &enemy;
      }
    }
    if (!nearest) {
      screen.MoveTo(400, 580);
      screen.Then(drive);
      return;
    }
    auto [x, y] = pointOf(nearest->hex);
    if (battle.GetHexAction(nearest->hex) == 7) {
      ++strikes;
      x -= 14;  // from the left, where the human's stacks come from
      screen.MoveTo(x, y);
      screen.Click(x, y);
    } else {
      int best = -1;
      for (int hex = 0; hex < kBattleHexes; ++hex) {
        if (battle.GetHexAction(hex) != 1) continue;
        if (best < 0 || GetHexDistance(hex, nearest->hex) < GetHexDistance(best, nearest->hex)) best = hex;
      }
      ++walks;
      if (best < 0) {
        screen.Key(' ');
        screen.KeyUp(' ');
      } else {
        auto [wx, wy] = pointOf(best);
        screen.MoveTo(wx, wy);
        screen.Click(wx, wy);
      }
    }
    screen.Then(drive);
  };
  screen.Then(drive);
  list.Dispatch();
  EXPECT_EQ(battle.outcome, 0);
  EXPECT_GT(strikes, 0);
  EXPECT_LT(steps, 2000);
  list.RemoveManager(&battle);
  // The winner's army is written back, the loser's is empty.
  EXPECT_EQ(armies[1].CountStacks(), 0);
  EXPECT_EQ(armies[0].CountStacks(), 3);
  screen.ClearScript();
  gWindowHooks = savedWindowHooks;
}

}  // namespace

// The same computer battle, once shown on the dummy driver and once hidden.
class ShownAndHiddenTest : public ::testing::Test {
 protected:
  struct result {
    int outcome = 3;
    armyGroup armies[2];
    int nextRoll = 0;
    long delays = 0;
    bool screenUntouched = false;
  };

  result fight(bool hidden) {
    ScreenHarness screen;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    LoadCreatureAnimations();
    pathFinder finder;
    gPathFinder = &finder;
    combatManager battle;
    gCombatManager = &battle;
    const preferences saved = gPreferences;
    gPreferences.quickCombat = hidden ? 1 : 0;
    gPreferences.combatSpeed = 2;
    result r;
    testing_support::sevenAgainstSeven(r.armies);
    battle.SetupBattle(mapPoint::Pack(7, 9, 0), nullptr, &r.armies[0], -1, nullptr, nullptr, &r.armies[1], 7, 9,
                       false);
    screen.FillBack(0x1234);
    const uint64_t before = screen.Checksum();
    // The results of a shown battle wait for a key.
    std::function<void()> answer = [&] {
      if (battle.battleOver) {
        screen.Key(kKeyReturn);
        screen.KeyUp(kKeyReturn);
      } else {
        screen.MoveTo(400, 580);
      }
      screen.Then(answer);
    };
    screen.Then(answer);
    {
      countedClock clock;
      battle.Open(-1);
      for (int call = 0; call < 20000; ++call) {
        uiEvent event{};
        if (battle.Main(&event) == kEventAct) break;
      }
      r.delays = gDelays;
    }
    r.screenUntouched = screen.Checksum() == before;
    battle.Close();
    r.outcome = battle.outcome;
    r.nextRoll = RandomInRange(0, 1 << 30);
    screen.ClearScript();
    gPreferences = saved;
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    return r;
  }
};

TEST_F(ShownAndHiddenTest, EndAlike) {
  const result shown = fight(false);
  const result hidden = fight(true);
  ASSERT_TRUE(shown.outcome == 0 || shown.outcome == 1);
  EXPECT_EQ(hidden.outcome, shown.outcome);
  for (int side = 0; side < 2; ++side) {
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      EXPECT_EQ(hidden.armies[side].type[slot], shown.armies[side].type[slot]) << side << slot;
      EXPECT_EQ(hidden.armies[side].count[slot], shown.armies[side].count[slot]) << side << slot;
    }
  }
  EXPECT_EQ(hidden.nextRoll, shown.nextRoll);
  // The shown battle was drawn and kept its pace; the hidden one neither
  // drew nor waited.
  EXPECT_GT(shown.delays, 0);
  EXPECT_FALSE(shown.screenUntouched);
  EXPECT_EQ(hidden.delays, 0);
  EXPECT_TRUE(hidden.screenUntouched);
}

TEST(ObstacleVisibility, HiddenTrapsShowToTheSideThatMayKnow) {
  combatManager battle;
  struct visibilityCase {
    int revealed, owner, controlling, localHuman0, localHuman1;
    bool visible;
  };
  const visibilityCase cases[] = {
      {1, 1, 0, 1, 0, true},   // revealed: everyone sees it
      {0, 1, 1, 0, 1, true},   // the defender's mine while the defender's human acts here
      {0, 1, 1, 0, 0, false},  // ... while the defender is not played here
      {0, 1, 0, 0, 1, true},   // the attacker is the computer: the defender's human sees it
      {0, 1, 0, 1, 1, false},  // the attacker's human acts here
      {0, 255, 0, 1, 0, false},
  };
  for (const visibilityCase& c : cases) {
    obstacleEntry entry;
    entry.revealed = static_cast<uint8_t>(c.revealed);
    entry.ownerSide = static_cast<uint8_t>(c.owner);
    battle.controllingSide = c.controlling;
    battle.isLocalHuman[0] = static_cast<uint8_t>(c.localHuman0);
    battle.isLocalHuman[1] = static_cast<uint8_t>(c.localHuman1);
    EXPECT_EQ(battle.IsObstacleVisible(entry), c.visible)
        << c.revealed << " " << c.owner << " " << c.controlling << " " << c.localHuman0 << c.localHuman1;
  }
}
