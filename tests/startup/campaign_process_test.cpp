// A campaign played as a new player plays it, with the real program on an
// X server of the test's own: New game, Campaign, the first campaign, a
// bonus and Begin; the hero steps into the town it must take, the victory
// is saved at the prompt; the next briefing offers the second scenario,
// whose map holds the heroes carried over: their skills and experience
// kept, a fresh army, no artifact but the spell book and the war machine
// of slot 3. The save made at the victory, loaded from the main menu, goes
// straight to that briefing again.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "game/heroes/hero_record.h"
#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The campaign window's cancel button and its first campaign; the
// briefing's second bonus and its Begin.
constexpr int kCampaignCancelX = 658, kCampaignCancelY = 480, kCampaignCancelWidth = 132, kCampaignCancelHeight = 106;
constexpr int kFirstCampaignX = 190, kFirstCampaignY = 130;
constexpr int kSecondBonusX = 629, kSecondBonusY = 485;
constexpr int kBeginX = 546, kBeginY = 556;
// Where the briefing's bonuses and their frames stand, and its Begin.
constexpr int kBonusesX = 515, kBonusesY = 450, kBonusesWidth = 270, kBonusesHeight = 75;
constexpr int kBeginButtonX = 476, kBeginButtonY = 536, kBeginButtonWidth = 146, kBeginButtonHeight = 40;
// The hero stands in view column 9, row 8; the town's gate is up and to
// the left of it.
constexpr int kGateX = 8 + 8 * 32 + 16, kGateY = 8 + 7 * 32 + 16;
// The OK button of the message that the game starts with.
constexpr int kStartOkX = 400, kStartOkY = 383;
// The briefing's scenario name and the panel around it.
constexpr int kPanelX = 470, kPanelY = 200, kPanelWidth = 300, kPanelHeight = 60;

void typeName(playedGame& game, const std::string& name) {
  for (int i = 0; i < 12; ++i) {
    game.typeKey(XK_BackSpace);
    settle(150);
  }
  for (char c : name) {
    game.typeKey(static_cast<unsigned long>(XK_a + (c - 'a')));
    settle(150);
  }
  settle();
  game.typeKey(XK_Return);
}

std::vector<uint32_t> panel(playedGame& game) { return game.pixels(kPanelX, kPanelY, kPanelWidth, kPanelHeight); }

// Whether a part of the screen shows more than one colour (the black
// between two windows does not).
bool drawn(const std::vector<uint32_t>& shown) {
  return std::adjacent_find(shown.begin(), shown.end(), std::not_equal_to<>()) != shown.end();
}

std::vector<uint32_t> beginButton(playedGame& game) {
  return game.pixels(kBeginButtonX, kBeginButtonY, kBeginButtonWidth, kBeginButtonHeight);
}

// Waits for the briefing to be up and done flashing: its panel shows the
// scenario's name in place of what it showed before (panelBefore), Begin
// shows as beginShown (any way, when that is empty), and the whole screen
// then stays as it is for a second. The briefing takes no click before
// then: it empties the input when it opens and drops what comes during its
// flashes. The panel as it shows, empty when the briefing did not come.
std::vector<uint32_t> briefingShown(playedGame& game, const std::vector<uint32_t>& panelBefore,
                                    const std::vector<uint32_t>& beginShown, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  auto looksLikeIt = [&](const std::vector<uint32_t>& shown) {
    return shown != panelBefore && drawn(shown) && (beginShown.empty() || beginButton(game) == beginShown);
  };
  while (std::chrono::steady_clock::now() < deadline && !game.ended()) {
    const std::vector<uint32_t> shown = panel(game);
    if (looksLikeIt(shown) && game.stillFor(1000, 10) && panel(game) == shown) return shown;
    settle(200);
  }
  return {};
}

// The briefing is up: the second bonus, clicked until its frame shows
// (Begin takes no click before a bonus is chosen), then Begin.
bool beginWithSecondBonus(playedGame& game) {
  auto bonuses = [&] { return game.pixels(kBonusesX, kBonusesY, kBonusesWidth, kBonusesHeight); };
  const std::vector<uint32_t> unchosen = bonuses();
  for (int i = 0; i < 5 && bonuses() == unchosen; ++i) {
    game.click(kSecondBonusX, kSecondBonusY);
    settle(1000);
    game.waitFor([&] { return bonuses() != unchosen; }, 5);
  }
  settle(1000);
  game.click(kBeginX, kBeginY);
  return game.waitFor([&] { return game.onTheMap(); }, 90);
}

// The message the scenario starts with, closed once it shows.
void closeStartMessage(playedGame& game) {
  settle(1500);
  if (game.waitFor([&] { return game.messageUp(); }, 30)) {
    const std::vector<uint32_t> message = game.pixels(0, 0, 800, 600);
    game.click(kStartOkX, kStartOkY);
    game.waitFor([&] { return game.pixels(0, 0, 800, 600) != message; }, 10);
  }
  settle(1000);
}

TEST(CampaignProcess, AWonScenarioCarriesItsHeroesIntoTheNextAndItsSaveReturnsToTheBriefing) {
  playedGame game;
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Ilse", true);
  ASSERT_TRUE(game.start(420));
  const std::string games = game.savedGames();

  game.toTheGameTypes();
  // The campaign window fills the screen where the game types showed
  // beside the menu's picture: its cancel button stands over both.
  auto cancelButton = [&] {
    return game.pixels(kCampaignCancelX, kCampaignCancelY, kCampaignCancelWidth, kCampaignCancelHeight);
  };
  const std::vector<uint32_t> types = cancelButton();
  game.typeKey(XK_c);
  ASSERT_TRUE(game.waitFor([&] { return cancelButton() != types; }, 60)) << "the campaign window came up";
  settle(1500);
  const std::vector<uint32_t> campaignPanel = panel(game);
  std::vector<uint32_t> firstBriefing;
  for (int i = 0; i < 3 && firstBriefing.empty(); ++i) {
    game.click(kFirstCampaignX, kFirstCampaignY);
    firstBriefing = briefingShown(game, campaignPanel, {}, 40);
  }
  ASSERT_FALSE(firstBriefing.empty()) << "the first briefing came up";
  // Begin as it shows before a bonus is chosen: how the next briefing is
  // told from the map it follows.
  const std::vector<uint32_t> beginUnchosen = beginButton(game);
  ASSERT_TRUE(beginWithSecondBonus(game)) << "the first scenario's map came up";
  closeStartMessage(game);
  game.click(kGateX, kGateY);
  settle(1000);
  game.click(kGateX, kGateY);
  // The victory text, then the save offered at once.
  settle(3500);
  game.typeKey(XK_Return);
  settle(3000);
  typeName(game, "won");
  ASSERT_TRUE(game.waitFor([&] { return std::filesystem::exists(games + "won.cgm"); }, 30)) << "saved at the prompt";
  settle(1500);
  game.typeKey(XK_Return);  // the game was saved

  // The next briefing: its scenario's name where the first one's stood.
  const std::vector<uint32_t> nextBriefing = briefingShown(game, firstBriefing, beginUnchosen, 60);
  ASSERT_FALSE(nextBriefing.empty()) << "the next briefing came up";
  ASSERT_TRUE(beginWithSecondBonus(game)) << "the second scenario's map came up";
  closeStartMessage(game);
  game.typeKey(XK_o);
  settle(1500);
  game.typeKey(XK_s);
  settle(2000);
  typeName(game, "second");
  ASSERT_TRUE(game.waitFor([&] { return std::filesystem::exists(games + "second.cgm"); }, 30));
  settle(1500);
  game.typeKey(XK_Return);
  settle(1500);

  // The main menu, then the save made at the victory: the list's first
  // game ("second" sorts before "won") is passed by one step down.
  game.typeKey(XK_Escape);
  settle(1500);
  game.typeKey(XK_Return);
  settle(3000);
  game.typeKey(XK_l);
  settle(2000);
  game.typeKey(XK_c);
  settle(3000);
  game.typeKey(XK_Down);
  settle(1000);
  game.typeKey(XK_l);
  const bool briefingAgain = game.waitFor(
      [&] { return game.pixels(kPanelX, kPanelY, kPanelWidth, kPanelHeight) == nextBriefing; }, 40);
  EXPECT_TRUE(briefingAgain) << "the won scenario's save opens the next briefing";
  EXPECT_FALSE(game.onTheMap());

  game.terminate();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);

  const std::vector<hero> won = savedHeroes(games + "won.cgm");
  const std::vector<hero> second = savedHeroes(games + "second.cgm");
  ASSERT_EQ(won.size(), size_t{hero::kIds});
  ASSERT_EQ(second.size(), size_t{hero::kIds});
  int carried = 0, freshArmies = 0;
  for (int id = 0; id < hero::kIds; ++id) {
    if (won[id].owner != 0 || second[id].owner != 0) continue;
    SCOPED_TRACE(id);
    ++carried;
    const hero& before = won[id];
    const hero& after = second[id];
    EXPECT_EQ(after.experience, before.experience);
    EXPECT_EQ(after.level, before.level);
    EXPECT_TRUE(std::equal(std::begin(after.skillLevel), std::end(after.skillLevel), std::begin(before.skillLevel)));
    EXPECT_TRUE(std::equal(std::begin(after.primarySkills), std::end(after.primarySkills),
                           std::begin(before.primarySkills)));
    for (const artifactEntry& worn : after.doll) EXPECT_TRUE(worn.id == -1 || worn.id == 0 || worn.id == 3) << worn.id;
    EXPECT_EQ(after.backpackCount, 0);
    const bool sameArmy = std::equal(std::begin(after.army.type), std::end(after.army.type),
                                     std::begin(before.army.type)) &&
                          std::equal(std::begin(after.army.count), std::end(after.army.count),
                                     std::begin(before.army.count));
    if (!sameArmy) ++freshArmies;
  }
  EXPECT_GE(freshArmies, 1) << "the carried heroes lead their starting armies";
  EXPECT_GE(carried, 1) << "a hero of the first scenario plays the second";
}

}  // namespace
