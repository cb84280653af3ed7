// The tavern window on the kit's screen: when the hire button may be
// pressed and what its status line says, the offers' descriptions, choosing
// and hiring the second offer into the town's gate, the hero screen of an
// offer with the film paused, and the film playing exactly while the window
// is open.
#include "game/heroes/hero_tables.h"
#include "game/resources/text_resource.h"
#include "game/resources/video.h"
#include "game/shell/format.h"
#include "game/town/screens/hero_screen_window.h"
#include "game/town/screens/tavern_window.h"
#include "game/town/screens/thieves_guild_window.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace town_testing;

namespace {

// The tests open the tavern either directly through RunTavernWindow or from the town screen, and
// play back input queued beforehand on the harness. Callbacks between the inputs copy texts, flags
// and the chosen hero out of the window, and the expectations run after it has closed. The fixture
// gives player 0 a town with a tavern, 5000 gold and two offered heroes. Input has to be queued in
// the order the windows appear, because each key or click goes to whatever is open at that moment.
constexpr int kGold = 6;
constexpr int kFirstOffer = 20, kSecondOffer = 21;
// Screen points of the window's items.
constexpr int kHireX = kTavernX + 272 + 48, kHireY = kTavernY + 355 + 27;
constexpr int kPortraitX[2] = {kTavernX + 72 + 29, kTavernX + 162 + 29};
constexpr int kPortraitY = kTavernY + 299 + 32;
constexpr int kGuildX = kTavernX + 22 + 32, kGuildY = kTavernY + 428 + 15;

// A missing entry becomes an empty string, as a std::string must not be built from a null pointer.
std::string info(int entry) { return gTavernInfoText[entry] ? gTavernInfoText[entry] : ""; }

class TavernWindow : public TownScreenTest {
 protected:
  // The base fixture comes first, since the town and the game state are built on it. The hero
  // tables are loaded before the heroes are initialised.
  void SetUp() override {
    TownScreenTest::SetUp();
    ASSERT_TRUE(LoadHeroTraits());
    ASSERT_TRUE(LoadHeroClassTraits());
    ASSERT_TRUE(LoadTavernInfoText());
    home = &addTown(0, 0);
    build(*home, {kBuildingTavern});
    gTownManager->currentTown = home;
    // Both players are human but only player 0 plays here, so giving the turn to player 1 stands
    // for a player at another machine.
    for (int i = 0; i < 2; ++i) g().players[i].human = 1;
    g().players[0].playsHere = 1;
    g().SetCurrentPlayer(0);
    for (int id : {kFirstOffer, kSecondOffer}) g().heroes[id].Init(id);
    g().players[0].tavernHeroes[0] = kFirstOffer;
    g().players[0].tavernHeroes[1] = kSecondOffer;
    // The map's tavern offers the same two heroes, so the case opened from the map can expect the
    // same hire text as the town's.
    g().mapTavernHeroes[0] = kFirstOffer;
    g().mapTavernHeroes[1] = kSecondOffer;
    g().players[0].resources[kGold] = 5000;
    std::snprintf(g().rumourText, sizeof g().rumourText, "%s", "The mill's wheel turns backwards.");
  }

  // Null when another window, such as the guild or the hero screen, lies over the tavern. The
  // helpers below count on that.
  static TTavernWindow* top() { return dynamic_cast<TTavernWindow*>(gWindowManager->GetTopWindow()); }
  // The fallback text also covers a missing widget or one that is no text. It differs from an
  // empty status, so a closed window cannot pass for a blank line.
  static std::string textOf(int itemId) {
    auto* text = top() ? dynamic_cast<textWidget*>(top()->FindWidget(itemId)) : nullptr;
    return text ? text->GetText() : std::string("(no tavern)");
  }
  // The -1 for a missing widget has every bit set, so a test for a single flag reads it as set.
  static int flagsOf(int itemId) {
    widget* w = top() ? top()->FindWidget(itemId) : nullptr;
    return w ? w->flags : -1;
  }
  // Closes only the window on top. With the guild open over the tavern it has to be queued twice.
  void leave() {
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
  }
  std::string nameOf(int id) { return g().heroes[id].name; }
  std::string classOf(int id) { return gHeroClassTraits[g().heroes[id].heroClass].name; }

  town* home = nullptr;
};

// Each row changes one condition against the plain case. 2500 gold is just enough and 2499 is one
// short. A full gate blocks hiring from the town's tavern but not from the map's. On another
// player's turn the button is disabled rather than shaded, and the status and rumour are blank.
TEST_F(TavernWindow, TheHireButtonAndItsStatusFollowGoldHeroesAndTheGate) {
  struct Case {
    const char* name;
    int gold;
    int heroes;
    bool visitor;
    bool fromMap;
    bool otherTurn;  // another machine's player is on its turn
    bool firstOfferEmpty;
    bool shaded;
    bool disabled;
    std::string status;
  };
  const std::string hire = FormatString(info(3).c_str(), nameOf(kFirstOffer).c_str(), classOf(kFirstOffer).c_str());
  const Case cases[] = {
      {"enough gold", 2500, 1, false, false, false, false, false, false, hire},
      {"one gold short", 2499, 1, false, false, false, false, true, false, info(0)},
      {"eight heroes", 5000, 8, false, false, false, false, true, false, FormatString(info(1).c_str(), 8)},
      {"a hero in the gate", 5000, 1, true, false, false, false, true, false, info(2)},
      {"the map's tavern ignores the gate", 5000, 1, true, true, false, false, false, false, hire},
      {"another's turn", 5000, 1, false, false, true, false, false, true, ""},
      {"an empty offer", 5000, 1, false, false, false, true, true, false, ""},
  };
  for (const Case& c : cases) {
    // Every field a case may change is set again here, because the game state lives on from one
    // case to the next.
    g().players[0].resources[kGold] = c.gold;
    g().players[0].heroCount = static_cast<uint8_t>(c.heroes);
    home->visitingHero = c.visitor ? 5 : -1;
    g().players[0].tavernHeroes[0] = c.firstOfferEmpty ? -1 : kFirstOffer;
    g().SetCurrentPlayer(c.otherTurn ? 1 : 0);
    std::string status, rumour, description;
    int flags = -1, hovered = -1;
    bool portraitShown = true;
    // The pointer rests on the button before the callback runs, since the status line describes
    // the item under it. The click on the portrait is queued afterwards, so it cannot affect what
    // is recorded.
    screen.MoveTo(kHireX, kHireY);
    screen.Then([&] {
      status = textOf(kTavernStatusText);
      rumour = textOf(kTavernRumour);
      description = textOf(kTavernDescription);
      flags = flagsOf(kTavernHire);
      hovered = top() ? top()->lastHoveredItem : -2;
      // An empty offer counts as not shown whether its portrait widget is missing or merely has no
      // width.
      auto* portrait = top() ? dynamic_cast<bitmapBorder*>(top()->FindWidget(kTavernFirstPortrait)) : nullptr;
      portraitShown = portrait && portrait->GetWidth() > 0;
    });
    // An empty offer cannot be chosen: the first stays chosen.
    screen.Click(kPortraitX[0], kPortraitY);
    screen.Then([&] {
      if (c.firstOfferEmpty) {
        // If the tavern is not on top, a non-null hero is compared instead, so a vanished window
        // fails the check rather than passing as "nothing chosen".
        EXPECT_EQ(top() ? top()->chosen : &g().heroes[0], nullptr) << c.name;
      }
    });
    leave();
    EXPECT_EQ(RunTavernWindow(c.fromMap), nullptr) << c.name;
    EXPECT_EQ(screen.Pending(), 0u) << c.name;
    EXPECT_EQ((flags & kWidgetShaded) != 0, c.shaded) << c.name;
    EXPECT_EQ((flags & kWidgetDisabled) != 0, c.disabled) << c.name;
    // Holds for the shaded and the disabled button as well: the item is still found under the
    // pointer.
    EXPECT_EQ(hovered, kTavernHire) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(rumour.empty(), c.otherTurn) << c.name;
    EXPECT_EQ(description.empty(), c.firstOfferEmpty) << c.name;
    EXPECT_EQ(portraitShown, !c.firstOfferEmpty) << c.name;
  }
  g().SetCurrentPlayer(0);
}

TEST_F(TavernWindow, AnOfferWithOneArtifactIsDescribedInTheSingular) {
  hero& offered = g().heroes[kFirstOffer];
  // Empties the doll and the backpack first, so the hero carries exactly the given number of
  // artifacts whatever an earlier call left behind.
  auto described = [&](int artifacts) {
    for (auto& slot : offered.doll) slot.id = -1;
    for (auto& carried : offered.backpack) carried.id = -1;
    offered.backpackCount = 0;
    for (int i = 0; i < artifacts; ++i) offered.GiveArtifact(artifactEntry{10 + i, -1}, false);
    return TavernHeroDescription(offered);
  };
  const std::string pattern = GeneralTextOrEmpty(216);
  const auto expected = [&](int artifacts) {
    return FormatString(pattern.c_str(), offered.name, int{offered.level}, classOf(kFirstOffer).c_str(), artifacts);
  };
  EXPECT_EQ(described(2), expected(2));
  EXPECT_EQ(described(0), expected(0));
  const std::string plural = expected(1);
  // Guards the substr below: with fewer than two characters, size() - 2 would wrap around to a
  // huge length.
  ASSERT_GE(plural.size(), 2u);
  // For one artifact the last two characters are replaced by a full stop, so a text ending in "s."
  // ends in "." instead.
  EXPECT_EQ(described(1), plural.substr(0, plural.size() - 2) + ".");

  // A pattern that formats to fewer than two characters is left whole.
  std::string lines;
  for (int line = 0; line < 220; ++line) lines += (line == 216 ? std::string("") : "x") + "\r\n";
  TTextResource shortTexts("genrltxt.txt", lines.size(), reinterpret_cast<const uint8_t*>(lines.data()));
  // The global points at a local object for one call only. It is put back before the result is
  // checked and before shortTexts goes out of scope.
  TTextResource* kept = gGeneralText;
  gGeneralText = &shortTexts;
  const std::string one = described(1);
  gGeneralText = kept;
  EXPECT_EQ(one, "");
}

// Runs through the town screen, so the first callback opens the tavern from there. After the hire
// the next click already goes to the town's leave button, which means hiring closes the tavern by
// itself. The price takes 3000 gold down to 500.
TEST_F(TavernWindow, TheSecondOfferIsFramedAndHiredIntoTheGate) {
  g().players[0].resources[kGold] = 3000;
  // The starting values are the opposite of what is expected, so a callback that never ran would
  // fail the test.
  bool secondFramed = false, firstFramed = true;
  hero* chosen = nullptr;
  screen.Then([&] { gTownManager->OpenTavern(); });
  screen.Click(kPortraitX[1], kPortraitY);
  screen.Then([&] {
    secondFramed = (flagsOf(kTavernFirstFrame + 1) & kWidgetVisible) != 0;
    firstFramed = (flagsOf(kTavernFirstFrame) & kWidgetVisible) != 0;
    chosen = top() ? top()->chosen : nullptr;
  });
  screen.Click(kHireX, kHireY);
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(home->id);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_TRUE(secondFramed);
  EXPECT_FALSE(firstFramed);
  EXPECT_EQ(chosen, &g().heroes[kSecondOffer]);
  EXPECT_EQ(home->visitingHero, kSecondOffer) << "the hired hero stands in the gate";
  EXPECT_EQ(g().heroes[kSecondOffer].owner, 0);
  EXPECT_EQ(g().players[0].resources[kGold], 500);
  EXPECT_NE(g().players[0].tavernHeroes[1], kSecondOffer) << "the slot is filled again";
}

// The right press both chooses the offer and opens its hero screen, which holds one pause on the
// film. The left click follows to dismiss that screen. By the second callback the tavern must be
// on top again, otherwise chosen stays null.
TEST_F(TavernWindow, ARightPressShowsTheOffersHeroScreenWithTheFilmPaused) {
  bool heroScreenShown = false;
  int pausesWhileShown = -1;
  screen.RightDown(kPortraitX[1], kPortraitY);
  screen.Then([&] {
    heroScreenShown = gHeroScreenWindow && gHeroScreenWindow->shownHero == &g().heroes[kSecondOffer];
    pausesWhileShown = VideoPauseCount();
  });
  screen.RightUp(kPortraitX[1], kPortraitY);
  screen.LeftDown(400, 300);
  screen.LeftUp(400, 300);
  hero* chosen = nullptr;
  screen.Then([&] { chosen = top() ? top()->chosen : nullptr; });
  leave();
  EXPECT_EQ(RunTavernWindow(false), nullptr);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_TRUE(heroScreenShown);
  EXPECT_EQ(pausesWhileShown, 1);
  EXPECT_EQ(chosen, &g().heroes[kSecondOffer]) << "the right press chose the offer too";
}

TEST_F(TavernWindow, TheFilmPlaysExactlyWhileTheWindowIsOpenAndTheGuildOpensFromIt) {
  int filmWhileOpen = -1, filmUnderGuild = -1, pausesUnderGuild = -1;
  bool guildShown = false;
  // A match is reported as an empty string, so the start value must be something else for a
  // skipped comparison to show.
  std::string golden = "(not compared)";
  screen.Then([&] {
    filmWhileOpen = CurrentVideoId();
    golden = screen.CompareWithGolden("tavern.png");
  });
  screen.Click(kGuildX, kGuildY);
  screen.Then([&] {
    guildShown = dynamic_cast<TThievesGuildWindow*>(gWindowManager->GetTopWindow()) != nullptr;
    filmUnderGuild = CurrentVideoId();
    pausesUnderGuild = VideoPauseCount();
  });
  // The first Escape closes the guild, the second the tavern beneath it.
  leave();
  leave();
  EXPECT_EQ(RunTavernWindow(false), nullptr);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(filmWhileOpen, kTavernVideo);
  EXPECT_TRUE(guildShown);
  // Under the guild the film is still the current one, only paused once. It is not stopped and
  // started anew.
  EXPECT_EQ(filmUnderGuild, kTavernVideo);
  EXPECT_EQ(pausesUnderGuild, 1);
  EXPECT_EQ(CurrentVideoPart(), nullptr) << "the film stopped with the window";
  EXPECT_EQ(golden, "");
}

}  // namespace
