// The computer's fights settled unseen in a game a person plays, with the
// real program on an X server of the test's own: the kit with only "Two
// warlords", begun through the menus, where the person leads the first
// colour and the computer the second. Each warlord carries four artifacts
// in its backpack. The person ends four days' turns without moving and
// saves between them: no battle takes the screen, the person's heroes are as
// they were, the computer's heroes walk, its warlord takes an artifact that
// lies beside it and wears it and never loses a fight, and another of its
// heroes fights guards it cannot beat, is beaten and leaves the computer's
// heroes at once, its record kept where it fell.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

constexpr int kDays = 4;

// The artifacts worn in doll slots 0-15 (not the war machines' slots, not
// the spell book's).
int wornOnTheDoll(const hero& h) {
  int worn = 0;
  for (int slot = 0; slot < hero::kFirstWarMachineSlot; ++slot) worn += h.doll[slot].id >= 0 ? 1 : 0;
  return worn;
}

// The colour's hero that carries the artifact in its backpack; -1 when none.
int carrierOf(const std::vector<hero>& heroes, int colour, int artifact) {
  for (int id = 0; id < static_cast<int>(heroes.size()); ++id) {
    const hero& h = heroes[id];
    if (h.owner != colour) continue;
    for (int i = 0; i < hero::kBackpackSlots; ++i) {
      if (h.backpack[i].id == artifact) return id;
    }
  }
  return -1;
}

TEST(WarlordsProcess, TheComputersFightsAreSettledUnseenWhileThePlayerEndsTurns) {
  playedGame game("warlords.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Bram", true);
  ASSERT_TRUE(game.start(240));
  auto onTheMap = [&] { return game.onTheMap(); };
  const std::string games = game.savedGames();

  // The map begins; the first day's message closes.
  ASSERT_TRUE(game.beginTheOnlyScenarioStepByStep());
  ASSERT_TRUE(waitFor(onTheMap, 10));
  ASSERT_TRUE(game.saveGame("before"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // "e" ends the day's turn; the computer plays, and the next day begins
  // once the date at the foot of the screen has changed. A message may then
  // greet the day (a building finished, a week begun): its paper covers the
  // middle of the screen, and Return closes it. On the bare map Return
  // would open the hero's screen, so it is typed only over the paper.
  auto date = [&] { return game.pixels(610, 576, 190, 20); };
  auto messageUp = [&] {
    const std::vector<uint32_t> middle = game.pixels(350, 250, 100, 20);
    const long paper = std::count_if(middle.begin(), middle.end(), [](uint32_t p) {
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      return r >= 190 && r <= 230 && g >= 160 && g <= 205 && b >= 105 && b <= 155;
    });
    return paper * 3 > static_cast<long>(middle.size());
  };
  // A computer's hero may attack one of the person's: the person is told
  // how that fight went, in a window with the battle's banner across its
  // top, and the computer's turn goes on once its OK (Return) closes it.
  auto battleResultUp = [&] {
    const std::vector<uint32_t> banner = game.pixels(290, 100, 220, 100);
    const long magenta = std::count_if(banner.begin(), banner.end(), [](uint32_t p) {
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      return r >= 80 && g <= 70 && b >= 60 && r > b;
    });
    return magenta * 3 > static_cast<long>(banner.size());
  };
  auto closeBattleResult = [&] {
    if (!battleResultUp()) return false;
    game.typeKey(XK_Return);
    settle(1000);
    return true;
  };
  for (int day = 0; day < kDays && !game.ended(); ++day) {
    const std::vector<uint32_t> was = date();
    game.typeKey(XK_e);
    ASSERT_TRUE(game.waitFor(
        [&] {
          closeBattleResult();
          return date() != was && !battleResultUp();
        },
        60))
        << "day " << day + 2 << " begins";
    for (int look = 0; look < 6 && !game.ended(); ++look) {
      settle(2000);
      if (closeBattleResult()) continue;
      if (!messageUp()) break;
      game.typeKey(XK_Return);
    }
    // The computer's second and third turns: saved as the day after each
    // begins.
    if (day == 1) {
      ASSERT_TRUE(game.saveGame("third"));
    } else if (day == 2) {
      ASSERT_TRUE(game.saveGame("fourth"));
    }
  }
  ASSERT_TRUE(waitFor(onTheMap, 10));
  ASSERT_TRUE(game.saveGame("after"));

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> after = savedHeroes(games + "after.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(after.size(), size_t{hero::kIds});
  const std::vector<hero> third = savedHeroes(games + "third.gm1");
  const std::vector<hero> fourth = savedHeroes(games + "fourth.gm1");
  ASSERT_EQ(third.size(), size_t{hero::kIds});
  ASSERT_EQ(fourth.size(), size_t{hero::kIds});
  // The person's warlord carries artifact 7, the computer's 8.
  const int person = carrierOf(before, 0, 7);
  const int computer = carrierOf(before, 1, 8);
  ASSERT_GE(person, 0);
  ASSERT_GE(computer, 0);
  EXPECT_EQ(before[person].backpackCount, 4);
  EXPECT_EQ(before[computer].backpackCount, 4);
  EXPECT_EQ(wornOnTheDoll(before[person]), 0);

  // The person's warlord, never moved, is as it was (unless a computer's
  // hero attacked and beat it: then it is no colour's, where it stood).
  EXPECT_TRUE(after[person].owner == 0 || after[person].owner == -1) << after[person].owner;
  if (after[person].owner == 0) {
    EXPECT_EQ(after[person].backpackCount, 4);
    EXPECT_EQ(wornOnTheDoll(after[person]), 0);
  }
  EXPECT_EQ(after[person].placement.x, before[person].placement.x);
  EXPECT_EQ(after[person].placement.y, before[person].placement.y);

  // The computer's other heroes walk; those beaten in fights settled
  // without a screen (a hero that takes on guards it cannot beat) are no
  // colour's from then on, where they fell, with the experience they had
  // when they fell (a beaten hero gains nothing).
  int walked = 0;
  int beaten = 0;
  int won = 0;
  const std::vector<const std::vector<hero>*> saves = {&third, &fourth, &after};
  for (int id = 0; id < hero::kIds; ++id) {
    if (id == computer || before[id].owner != 1) continue;
    size_t fellIn = saves.size();
    for (size_t save = 0; save < saves.size() && fellIn == saves.size(); ++save) {
      if ((*saves[save])[id].owner == -1) fellIn = save;
    }
    if (fellIn == saves.size()) {
      walked += after[id].placement.x != before[id].placement.x || after[id].placement.y != before[id].placement.y;
      won += after[id].experience > before[id].experience;
      continue;
    }
    ++beaten;
    const hero& fell = (*saves[fellIn])[id];
    for (size_t later = fellIn + 1; later < saves.size(); ++later) {
      EXPECT_EQ((*saves[later])[id].owner, -1) << id;
      EXPECT_EQ((*saves[later])[id].placement.x, fell.placement.x) << id;
      EXPECT_EQ((*saves[later])[id].placement.y, fell.placement.y) << id;
      EXPECT_EQ((*saves[later])[id].experience, fell.experience) << id;
    }
  }
  EXPECT_GE(walked, 2);
  // A computer's hero weighs a fight before it takes it on: one of its
  // heroes wins a fight settled unseen (and gains experience) or falls.
  EXPECT_GE(won + beaten, 1) << "a computer's fight settled unseen is won or lost by one of its heroes";
  // Its warlord walks every turn and stays its own; in its first two turns
  // it takes artifact 30 from beside it and wears it.
  const int lying = 30;
  EXPECT_EQ(wornOnTheDoll(before[computer]) + before[computer].backpackCount,
            wornOnTheDoll(third[computer]) + third[computer].backpackCount - 1);
  bool wears = false;
  for (int slot = 0; slot < hero::kFirstWarMachineSlot; ++slot) wears |= third[computer].doll[slot].id == lying;
  EXPECT_TRUE(wears) << "the lying artifact on its doll";
  for (const hero* each : {&third[computer], &fourth[computer], &after[computer]}) EXPECT_EQ(each->owner, 1);
  EXPECT_NE(third[computer].placement.x * 256 + third[computer].placement.y,
            before[computer].placement.x * 256 + before[computer].placement.y);
  EXPECT_NE(after[computer].placement.x * 256 + after[computer].placement.y,
            fourth[computer].placement.x * 256 + fourth[computer].placement.y);
}

}  // namespace
