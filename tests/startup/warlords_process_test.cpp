// The computer's fights settled unseen in a game a person plays, with the
// real program on an X server of the test's own: the kit with only "Two
// warlords", begun through the menus, where the person leads the first
// colour and the computer the second. Each warlord carries four artifacts
// in its backpack. The person ends up to four days' turns without moving
// and saves at the start of each day: no battle of the computer's against
// guards or monsters takes the screen, the computer's heroes walk, its
// warlord never loses a fight, an artifact lying beside it is taken and
// worn by its colour, and a hero of its colour wins a fight or, beaten,
// leaves the computer's heroes at once, its record kept where it fell.
// The computer's heroes may come for the person's: the person is then
// shown the fight's result, and once its town is taken too, that it is out
// of the game, after which the program shows the high scores.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
  // how that fight went (won, lost, fled), in a window whose grey-brown
  // cloth fills the screen's middle beside the portraits and below the
  // casualties, whatever banner it shows, and the computer's turn goes on
  // once its OK (Return) closes it.
  auto battleResultUp = [&] {
    long cloth = 0, all = 0;
    for (const auto& [x, y, width, height] :
         {std::array{180, 160, 60, 60}, std::array{560, 160, 50, 60}, std::array{180, 520, 100, 30}}) {
      const std::vector<uint32_t> part = game.pixels(x, y, width, height);
      const long inPart = std::count_if(part.begin(), part.end(), [](uint32_t p) {
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        return r >= 92 && r <= 130 && g >= 76 && g <= 102 && b >= 68 && b <= 96 && r > g && g + 4 >= b;
      });
      // Each part mostly cloth, not just the whole.
      if (inPart * 10 < static_cast<long>(part.size()) * 9) return false;
      cloth += inPart;
      all += static_cast<long>(part.size());
    }
    return all > 0 && cloth * 10 >= all * 9;
  };
  auto closeBattleResult = [&] {
    if (!battleResultUp()) return false;
    game.typeKey(XK_Return);
    settle(1000);
    return true;
  };
  // A message the person is shown while the computer plays (the town
  // taken, the person out of the game) closes with Return; once the person
  // is out of the game the program leaves the map.
  bool out = false;
  auto paperBoxUp = [&] {
    const std::vector<uint32_t> box = game.pixels(300, 255, 200, 90);
    const long paper = std::count_if(box.begin(), box.end(), [](uint32_t p) {
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      return r >= 190 && r <= 230 && g >= 160 && g <= 205 && b >= 105 && b <= 155;
    });
    return paper * 2 > static_cast<long>(box.size());
  };
  auto closeMessage = [&] {
    if (!game.messageUp() && !paperBoxUp()) return false;
    game.typeKey(XK_Return);
    settle(2000);
    return true;
  };
  // Each day's start is saved ("day2", "day3", ...) while the person is
  // still in the game.
  std::vector<std::string> saved;
  for (int day = 0; day < kDays && !game.ended() && !out; ++day) {
    const std::vector<uint32_t> was = date();
    game.typeKey(XK_e);
    bool closedMessage = false;
    ASSERT_TRUE(game.waitFor(
        [&] {
          closeBattleResult();
          closedMessage |= closeMessage();
          if (closedMessage && !battleResultUp() && !game.messageUp() && !paperBoxUp() && !game.onTheMap()) {
            out = true;
          }
          return out || (date() != was && !battleResultUp());
        },
        60))
        << "day " << day + 2 << " begins";
    if (out) break;
    for (int look = 0; look < 6 && !game.ended(); ++look) {
      settle(2000);
      if (closeBattleResult()) continue;
      if (!messageUp()) break;
      game.typeKey(XK_Return);
    }
    ASSERT_TRUE(waitFor(onTheMap, 10));
    const std::string name = "day" + std::to_string(day + 2);
    ASSERT_TRUE(game.saveGame(name));
    saved.push_back(name);
  }

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  // The computer's first two turns played at least (a passive person may
  // be out of the game after its third or fourth).
  ASSERT_GE(saved.size(), size_t{3}) << "the person was out of the game too soon";
  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  std::vector<std::vector<hero>> days;
  for (const std::string& name : saved) {
    days.push_back(savedHeroes(games + name + ".gm1"));
    ASSERT_EQ(days.back().size(), size_t{hero::kIds}) << name;
  }
  // After the computer's second turn; before and after its last.
  const std::vector<hero>& third = days[1];
  const std::vector<hero>& fourth = days[days.size() - 2];
  const std::vector<hero>& after = days.back();
  // The person's warlord carries artifact 7, the computer's 8.
  const int person = carrierOf(before, 0, 7);
  const int computer = carrierOf(before, 1, 8);
  ASSERT_GE(person, 0);
  ASSERT_GE(computer, 0);
  EXPECT_EQ(before[person].backpackCount, 4);
  EXPECT_EQ(before[computer].backpackCount, 4);

  // The person's warlord, never moved, is as it was (unless a computer's
  // hero attacked and beat it: then it is no colour's, where it stood).
  EXPECT_TRUE(after[person].owner == 0 || after[person].owner == -1) << after[person].owner;
  if (after[person].owner == 0) {
    EXPECT_EQ(after[person].backpackCount, 4);
    EXPECT_EQ(wornOnTheDoll(after[person]), wornOnTheDoll(before[person]));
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
  std::vector<const std::vector<hero>*> saves;
  for (size_t day = 1; day < days.size(); ++day) saves.push_back(&days[day]);
  for (int id = 0; id < hero::kIds; ++id) {
    if (before[id].owner != 1) continue;
    // The warlord never falls (below); a fight it wins counts.
    if (id == computer) {
      won += after[id].experience > before[id].experience;
      continue;
    }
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
  // Its warlord walks every turn and stays its own; it takes one of the
  // two artifacts (12 and 30) that lie beside it, and a hero of its colour
  // wears it (the computer's heroes pass artifacts to one another when they
  // meet).
  auto wornByTheComputer = [&](const std::vector<hero>& heroes) {
    bool worn = false;
    for (const hero& h : heroes) {
      if (h.owner != 1) continue;
      for (int slot = 0; slot < hero::kFirstWarMachineSlot; ++slot) {
        worn |= h.doll[slot].id == 12 || h.doll[slot].id == 30;
      }
    }
    return worn;
  };
  ASSERT_FALSE(wornByTheComputer(before));
  bool wears = false;
  std::string dolls;
  for (const std::vector<hero>& each : days) {
    wears |= wornByTheComputer(each);
    for (int slot = 0; slot < hero::kFirstWarMachineSlot; ++slot) dolls += " " + std::to_string(each[computer].doll[slot].id);
    dolls += " /";
  }
  EXPECT_TRUE(wears) << "a lying artifact on a doll; the warlord's dolls:" << dolls;
  for (const std::vector<hero>& each : days) EXPECT_EQ(each[computer].owner, 1);
  EXPECT_NE(third[computer].placement.x * 256 + third[computer].placement.y,
            before[computer].placement.x * 256 + before[computer].placement.y);
  EXPECT_NE(after[computer].placement.x * 256 + after[computer].placement.y,
            fourth[computer].placement.x * 256 + fourth[computer].placement.y);
}

}  // namespace
