// The adventure manager's turn loop, frame pacing, opening and closing, the
// view chosen as a turn starts with its terrain music, and who broadcasts a
// turn's moves.
#include "game/adventure/adv_manager.h"
#include "game/state/turn_timer.h"
#include "game/adventure/adventure_map_window.h"
#include "game/net/net_globals.h"
#include "game/resources/resource.h"
#include "game/resources/sample.h"
#include "game/resources/sound_manager.h"
#include "game/shell/timing.h"
#include "game/state/map_cell.h"
#include "game/state/network_play.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/adventure_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace adventure_testing;
using testing_support::ScreenHarness;

namespace {

// Player indices passed to RunTurn, in call order. It is a global because the recorder outlives
// each test, so TurnLoop::SetUp has to empty it.
std::vector<int> gTurnsRun;
// The solo player's flags as the computer saw them while it played.
int gHumanFlagSeen = -1;
// -1 means no computer turn has run since SetUp, which keeps "not asked" apart from a flag seen as
// 0.
int gPlaysHereSeen = -1;

// Takes the computer player's place and makes no moves, so a test sees only how the manager runs
// the turn. The flags are copied during the call because solo play gives them back before Main
// returns; read afterwards, they would show the human's values.
struct turnRecorder : computerPlayer {
  void RunTurn(int playerIndex) override {
    gTurnsRun.push_back(playerIndex);
    gHumanFlagSeen = gGame->players[playerIndex].human;
    gPlaysHereSeen = gGame->players[playerIndex].playsHere;
  }
};
turnRecorder gTurnRecorder;

class TurnLoop : public AdventureWorld {
 public:
  // The world is built first, then the recorder is installed and the game cut down to players 0
  // and 1. With just two players, the end of one turn leads straight to the other player.
  void SetUp() override {
    AdventureWorld::SetUp();
    gTurnsRun.clear();
    gHumanFlagSeen = gPlaysHereSeen = -1;
    SetComputerPlayer(&gTurnRecorder);
    onlyPlayers({0, 1});
    markOpen();
  }
  // Each call starts from a cleared event, so whatever the event holds afterwards was written by
  // that call of Main. It is a member so that tests can read it.
  int idle() {
    event = uiEvent{};
    return manager->Main(&event);
  }
  uiEvent event;
};

// With two players, the end of player 1's turn wraps round to player 0, and that wrap moves the
// day on to 3. One Main call covers the computer's whole turn and the change of player.
TEST_F(TurnLoop, AComputerPlaysItsWholeTurnInOneCall) {
  selectPlayer(1);
  EXPECT_EQ(idle(), kEventTaken);
  EXPECT_EQ(gTurnsRun, (std::vector<int>{1}));
  EXPECT_EQ(gTurn.currentPlayerIndex, 0) << "the turn ended: the human's comes with the new day";
  EXPECT_EQ(g().day, 3);
  EXPECT_EQ(gHumanFlagSeen, 0);

  // The human's turn is driven event by event: the computer is not asked.
  EXPECT_EQ(idle(), kEventTaken);
  EXPECT_EQ(gTurnsRun.size(), 1u);
  EXPECT_EQ(screen.Pending(), 0u);
}

// Player 0 is the human, yet RunTurn is called for it with human and playsHere both 0. By the time
// Main returns the flags are back and the turn has passed to player 1, whose own turn waits for a
// later call: the recorder holds just {0}.
TEST_F(TurnLoop, InSoloPlayTheComputerPlaysTheHumansTurnWithItsFlagsAway) {
  gTurn.soloPlay = 1;
  gTurn.soloPlayPlayer = 0;
  EXPECT_EQ(idle(), kEventTaken);
  EXPECT_EQ(gTurnsRun, (std::vector<int>{0}));
  EXPECT_EQ(gHumanFlagSeen, 0);
  EXPECT_EQ(gPlaysHereSeen, 0);
  EXPECT_TRUE(g().players[0].IsLocalHuman()) << "the flags are given back";
  EXPECT_EQ(gTurn.localPlayerBit, 255) << "outside network games the view is everyone's";
  EXPECT_EQ(gTurn.currentPlayerIndex, 1);
}

// Two calls show that the end-of-loop event is written again on every dispatch: idle() clears the
// event in between, so the second check cannot pass on what the first call left.
TEST_F(TurnLoop, AfterTheGameIsOverEveryCallEndsTheDispatch) {
  gGameEnd.over = 1;
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(idle(), kEventAct);
    EXPECT_EQ(event.type, kEventManagerControl);
    EXPECT_EQ(event.subtype, kControlEndLoop);
  }
  EXPECT_TRUE(gTurnsRun.empty());
}

TEST_F(TurnLoop, AnExpiredTurnTimerEndsTheTurnWithANotice) {
  gRequesterHooks.turnTimerExpired = [] { return gTurnTimer.IsExpired(); };
  gTurnTimer.SetDuration(60000);
  gTurnTimer.Start();
  // One millisecond beyond the 60000 ms allowed, so the timer has run out before Main is called.
  ScreenHarness::Advance(60001);
  ASSERT_TRUE(gTurnTimer.IsExpired());
  // The reply is queued before the call because the notice is shown and answered inside Main.
  // Pending() at 0 afterwards shows that the reply was used up.
  answer();
  EXPECT_EQ(idle(), kEventNotTaken);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Your time for this turn is up."}));
  EXPECT_FALSE(gTurnTimer.IsStarted()) << "the ended turn's timer is reset";
  // The timer is a global, so the one-minute duration is taken back before other tests run.
  gTurnTimer.SetDuration(0);
  EXPECT_EQ(gTurn.currentPlayerIndex, 1) << "the turn passed";
}

// Player 1 is a computer, whose turn would run at once in an open manager. Suspended, Main answers
// not taken and leaves the recorder empty.
TEST_F(TurnLoop, SuspendedItTakesNothing) {
  selectPlayer(1);
  manager->state = kManagerSuspended;
  EXPECT_EQ(idle(), kEventNotTaken);
  EXPECT_TRUE(gTurnsRun.empty());
}

// Frames are counted by the animation counter, which every presented
// frame moves on.
TEST_F(TurnLoop, MapFramesComeEvery180MillisecondsOfIdleEvents) {
  gNextMapFrameTime = ScreenHarness::Now() + kMapFrameMs;
  idle();
  EXPECT_EQ(manager->animationFrame, 0) << "an idle event before the frame is due draws nothing";

  // 100 polls of 10 ms make 1000 ms. Frames 180 ms apart fall due at 180, 360, 540, 720 and 900,
  // so five are expected, with room for one more.
  for (int ms = 10; ms <= 1000; ms += 10) {
    ScreenHarness::Advance(10);
    idle();
  }
  EXPECT_GE(manager->animationFrame, 5);
  EXPECT_LE(manager->animationFrame, 6);

  // A frame 400 ms late makes the next one due at once.
  const uint32_t now = ScreenHarness::Now();
  // Adding 180 to a due time 400 ms in the past would give now - 220 and leave a backlog of frames
  // to catch up on. The due time is expected to be raised to now instead, so the second idle call
  // draws one more frame and the normal pace resumes at now + 180.
  gNextMapFrameTime = now - 400;
  const int before = manager->animationFrame;
  idle();
  EXPECT_EQ(gNextMapFrameTime, now);
  idle();
  EXPECT_EQ(manager->animationFrame, before + 2);
  EXPECT_EQ(gNextMapFrameTime, now + kMapFrameMs);

  // Paused, frames still come but the animation stands.
  manager->animationPaused = 1;
  // The clock now stands exactly on the due time, now + 180, and the frame is taken there. The
  // next due time moves on to now + 360 while the animation counter stays where it was.
  ScreenHarness::Advance(kMapFrameMs);
  idle();
  EXPECT_EQ(manager->animationFrame, before + 2);
  EXPECT_EQ(gNextMapFrameTime, now + 2 * kMapFrameMs);
}

// Opens and closes the real manager, which loads its sounds and sprites, so the sound archives
// must be open first. If they fail to open, the fatal assertion in SetUp keeps the test body from
// running. TearDown takes the world down while the archives are still open.
class OpenAndClose : public AdventureWorld {
 public:
  void SetUp() override {
    AdventureWorld::SetUp();
    onlyPlayers({0, 1});
    ASSERT_TRUE(OpenSoundArchives());
  }
  void TearDown() override {
    AdventureWorld::TearDown();
    CloseSoundArchives();
  }
  void open() { ASSERT_EQ(manager->Open(-1), 0); }
  // Answers null while there is no window, so tests check the pointer before they read the
  // button's flags.
  widget* levelButton() { return manager->window ? manager->window->FindWidget(kAdvItemLevelButton) : nullptr; }
};

TEST_F(OpenAndClose, TheLevelsOfTheMapDecideTheRouteOverlayAndTheLevelButton) {
  // Read before Open, so the check of gNextMapFrameTime fails if the frame time is set after the
  // clock has moved on during the opening.
  const uint32_t opened = ScreenHarness::Now();
  open();
  EXPECT_EQ(manager->state, kManagerOpen);
  EXPECT_EQ(manager->typeCode, kAdventureManagerId);
  EXPECT_EQ(std::string(manager->name), "advManager");
  EXPECT_EQ(manager->routeOverlayLevels, 1);
  ASSERT_NE(levelButton(), nullptr);
  EXPECT_TRUE(levelButton()->flags & kWidgetShaded) << "no underground: the button shows disabled";
  EXPECT_EQ(gMapAnimationOn, 1) << "the local human's turn is shown";
  EXPECT_EQ(gNextMapFrameTime, opened + kMapFrameMs) << "set before the screen fades";
  manager->Close();
  EXPECT_EQ(manager->window, nullptr);
  EXPECT_EQ(manager->routeOverlay, nullptr);
  EXPECT_EQ(manager->state, kManagerClosed);

  // The same manager is reopened on a map with an underground level. Close dropped the one-level
  // route overlay, so the new one must be built for 2 levels, and the level button loses its
  // shading.
  makeMap(40, true);
  open();
  EXPECT_EQ(manager->routeOverlayLevels, 2);
  ASSERT_NE(levelButton(), nullptr);
  EXPECT_FALSE(levelButton()->flags & kWidgetShaded);
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(OpenAndClose, AHotSeatGameAnnouncesTheTurnAsTheMapOpens) {
  gMultiplayerMode = kMultiplayerHotSeat;
  gNetPlayerCount = 2;
  makeHuman(1);
  // While the announcement waits, the new turn's panel goes on moving.
  bool animating = false;
  // Queued ahead of the answer, so it runs while the announcement is still on screen. Queued after
  // it, the dialog would already be closed and the flag back to false.
  screen.Then([&] { animating = manager->window && manager->window->animateBottomViewWhileIdle; });
  answer();
  open();
  EXPECT_TRUE(animating);
  EXPECT_FALSE(manager->window->animateBottomViewWhileIdle);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Ann, it is your turn."}));
  EXPECT_EQ(gTurn.hotSeatGame, 1);
  EXPECT_EQ(gHotSeatAnnounce, 1);
  EXPECT_EQ(gMapAnimationOn, 1);
  gMultiplayerMode = kMultiplayerSingle;
}

TEST_F(OpenAndClose, ThePreloadsComeOnceARun) {
  open();
  ASSERT_EQ(manager->preloadedResources.size(), static_cast<size_t>(advManager::kPreloadCount));
  manager->Close();
  // Counted once the window (and the bottom panel, which shares some of
  // them) is gone.
  std::vector<int> counts;
  for (resource* preload : manager->preloadedResources) {
    ASSERT_NE(preload, nullptr);
    counts.push_back(preload->GetRefCount());
  }
  // Twenty more rounds must leave each count as it was after the first. Loading again on every
  // Open would raise the counts, and releasing on Close would lower them. The vector's size is
  // checked too, so nothing is appended on a later Open.
  for (int round = 0; round < 20; ++round) {
    open();
    manager->Close();
  }
  ASSERT_EQ(manager->preloadedResources.size(), static_cast<size_t>(advManager::kPreloadCount));
  for (size_t i = 0; i < counts.size(); ++i) {
    EXPECT_EQ(manager->preloadedResources[i]->GetRefCount(), counts[i]) << i;
  }
}

TEST_F(OpenAndClose, KeptSpritesOutliveAClose) {
  open();
  // The flag takes effect at Close, so it is set while the manager is open. It covers hero, boat,
  // flag, radar and shroud edge sprites; terrain, river, road and route arrow sprites and the move
  // sounds go all the same.
  gKeepAdventureSprites = 1;
  manager->Close();
  for (CSprite* kept : {manager->heroSprites[0], manager->heroSprites[15], manager->boatSprites[2],
                        manager->boatMoveSprites[0], manager->boatFlagSprites[2][7], manager->heroFlagSprites[3],
                        manager->radarSprite, manager->shroudEdgeSprite, manager->shroudSprite,
                        manager->attackSprite}) {
    EXPECT_NE(kept, nullptr);
  }
  for (CSprite* released : {manager->terrainSprites[0], manager->riverSprites[1], manager->roadSprites[1],
                            manager->edgeSprite, manager->routeArrowSprite, manager->cornerSprites[3]}) {
    EXPECT_EQ(released, nullptr);
  }
  EXPECT_EQ(manager->moveSounds[0], nullptr);

  // Opened again, it uses them; without the flag the next Close lets go.
  CSprite* hero = manager->heroSprites[0];
  open();
  EXPECT_EQ(manager->heroSprites[0], hero);
  gKeepAdventureSprites = 0;
  manager->Close();
  for (CSprite* released : {manager->heroSprites[0], manager->boatFlagSprites[2][7], manager->radarSprite,
                            manager->shroudEdgeSprite}) {
    EXPECT_EQ(released, nullptr);
  }
  EXPECT_NE(manager->shroudSprite, nullptr) << "the shroud and the attack stay for the run";
  EXPECT_NE(manager->attackSprite, nullptr);
}

TEST_F(OpenAndClose, TheMoveSoundsAreTheElevenHorseSamples) {
  open();
  for (sample* sound : manager->moveSounds) EXPECT_NE(sound, nullptr);
}

class NewTurnView : public AdventureWorld {
 public:
  void SetUp() override {
    AdventureWorld::SetUp();
    onlyPlayers({0, 1});  // towns at (2, 2) and (6, 2)
  }
};

// The expected x and y are the view's top-left cell, 9 columns left of and 8 rows above the cell
// it centres on. The town at (6, 2) gives (-3, -6), so a view may begin off the map. On a
// computer's turn the local player's first hero comes before its first town, and with neither the
// view goes to (0, 0).
TEST_F(NewTurnView, TheViewFollowsTheTurnsPlayerOrTheLocalOne) {
  struct Case {
    const char* what;
    int current;
    int selectedTown;      // of player 0; 255 none
    int localHeroAt;       // x of the local player's first hero; -1 none
    bool localTowns;
    int x, y;
  } cases[] = {
      {"a human's own town", 0, 1, -1, true, 6 - 9, 2 - 8},
      {"a computer's turn: the local first hero", 1, 255, 20, true, 20 - 9, 21 - 8},
      {"a computer's turn: the local first town", 1, 255, -1, true, 2 - 9, 2 - 8},
      {"a computer's turn: nothing local", 1, 255, -1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player& local = g().players[0];
    // Heroes from the row before must go: the hero at x 20 would otherwise still be chosen in the
    // next row, which expects the first town.
    local.heroCount = 0;
    std::fill(std::begin(local.heroes), std::end(local.heroes), -1);
    if (c.localHeroAt >= 0) addHero(5, 0, c.localHeroAt, 21);
    local.townCount = c.localTowns ? 1 : 0;
    local.selectedTown = static_cast<uint8_t>(c.selectedTown);
    selectPlayer(c.current);
    // A position and an offset that no row expects, so a view left untouched fails the checks.
    manager->viewPos = mapPoint::Pack(30, 30, 0);
    manager->cursorOffsetX = 4;
    manager->SelectForNewTurn();
    EXPECT_EQ(manager->viewPos.x(), c.x);
    EXPECT_EQ(manager->viewPos.y(), c.y);
    EXPECT_EQ(manager->viewPos.level(), 0);
    EXPECT_EQ(manager->cursorOffsetX, 0);
  }
}

// Terrain numbers outside 0 to 9 give track 0, which means no music, as does terrain 9. The other
// tracks run from 2 to 10 and index gTerrainMusicNames from 0, hence the - 2: terrain 0 has track
// 8 and so name 6.
TEST_F(NewTurnView, TheTerrainAtTheViewsCentrePlaysItsMusic) {
  EXPECT_EQ(TerrainMusicTrack(-1), 0);
  EXPECT_EQ(TerrainMusicTrack(10), 0);
  const int tracks[advManager::kTerrainKinds] = {8, 7, 3, 4, 5, 9, 10, 6, 2, 0};

  soundManager sound;
  gSoundManager = &sound;
  const bool noSound = gNoSound;
  gNoSound = false;
  sound.effectsAllowed = true;
  gPreferences.musicVolume = 5;
  g().players[0].selectedTown = 0;  // the view centres on (2, 2)
  for (int terrain = 0; terrain < advManager::kTerrainKinds; ++terrain) {
    SCOPED_TRACE(terrain);
    EXPECT_EQ(TerrainMusicTrack(terrain), tracks[terrain]);
    g().map.CellAt(2, 2, 0)->terrain = terrain;
    // Overwrites the last name before each terrain, so a name left from the row before cannot
    // pass. For terrain 9, "none" must still be there afterwards.
    sound.PlayMusic("none", 0, false);
    manager->SelectForNewTurn();
    EXPECT_EQ(manager->viewTerrain, terrain);
    const std::string expected = tracks[terrain] ? gTerrainMusicNames[tracks[terrain] - 2] : "none";
    EXPECT_EQ(sound.LastMusicName(), expected);
  }
  // The sound manager is a local object, so the global pointer is cleared before it goes out of
  // scope.
  sound.StopMusic();
  gSoundManager = nullptr;
  gNoSound = noSound;
}

class MoveBroadcast : public AdventureWorld {};

// For a computer's turn the rows look backwards for the last human: from 3 that is 2, who plays
// here, and from 6 it is 5, who does not. From 1 the search wraps past 0 and also finds 5. When
// the current player is eliminated it goes forwards instead: with 3 and 4 out it reaches 5, where
// a backward search would find 2. With 5 out as well as 3, it wraps round to 2.
TEST_F(MoveBroadcast, TheMachineOfTheHumanWhoseTurnItIsOrWasBroadcasts) {
  struct Case {
    const char* what;
    bool network;
    int current;
    std::vector<int> eliminated;
    std::vector<int> humansHere;
    std::vector<int> humansElsewhere;
    int expected;
  } cases[] = {
      {"outside network games", false, 3, {}, {}, {}, 1},
      {"a local human's turn", true, 2, {}, {2}, {5}, 1},
      {"a remote human's turn", true, 5, {}, {2}, {5}, 0},
      {"a computer after a local human", true, 3, {}, {2}, {5}, 1},
      {"a computer after a remote human", true, 6, {}, {2}, {5}, 0},
      {"a computer wraps to the last human", true, 1, {}, {2}, {5}, 0},
      {"eliminated: the next living human plays elsewhere", true, 3, {3, 4}, {2}, {5}, 0},
      {"eliminated: the next living human plays here", true, 3, {3, 5}, {2}, {5}, 1},
      {"no human left", true, 3, {2, 5}, {2}, {5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts with no humans and nobody eliminated, since flags left by the row before
    // would change which human is found.
    for (int i = 0; i < kPlayerCount; ++i) {
      g().eliminated[i] = 0;
      g().players[i].human = 0;
      g().players[i].playsHere = 0;
    }
    for (int i : c.eliminated) g().eliminated[i] = 1;
    for (int i : c.humansHere) makeHuman(i, true);
    for (int i : c.humansElsewhere) makeHuman(i, false);
    gNetGameActive = c.network ? 1 : 0;
    selectPlayer(c.current);
    // Neither 0 nor 1, so a row passes only if the function writes its answer.
    gMoveBroadcast = 7;
    UpdateMoveBroadcastFlag();
    EXPECT_EQ(gMoveBroadcast, c.expected);
  }
  gNetGameActive = 0;
}

}  // namespace
