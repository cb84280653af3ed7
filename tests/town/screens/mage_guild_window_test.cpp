// The mage guild window on the kit's screen: its shelves and scrolls as the
// town's guild has them, and the spell book offered to a hero in town
// before the guild opens.
#include "game/heroes/artifact_rules.h"
#include "game/heroes/spell_table.h"
#include "game/town/screens/mage_guild_window.h"
#include "game/ui/icon_widget.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace town_testing;

namespace {

// Checks the mage guild window in two ways. The table of shelves builds the window directly, lets
// gTownManager set it up and reads the icons; the other tests queue input on screen and call
// OpenMageGuild, which plays it. guildTown has to come first, since it sets the current town and
// makes player 0 the human whose turn it is; visitor then puts hero 3 in that town, with or
// without a spell book.
constexpr int kGold = 6;

class MageGuildWindow : public TownScreenTest {
 protected:
  // A standard town of the type for player 0 with the spells counted on
  // each level.
  town& guildTown(int type, std::initializer_list<int> counts) {
    town& place = addTown(type, 0);
    int level = 0;
    for (int count : counts) {
      place.guildSpellCount[level] = static_cast<uint8_t>(count);
      // Ids are spaced six apart from level to level, so they do not clash: level 0 gets 10, 11
      // and 12, level 1 starts at 16 and level 2 at 22.
      for (int i = 0; i < count; ++i) place.guildSpells[level][i] = 10 + 6 * level + i;
      ++level;
    }
    gTownManager->currentTown = &place;
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    g().SetCurrentPlayer(0);
    return place;
  }
  struct Place {
    bool shelf;
    int shelfFrame;
    bool scroll;
    int scrollFrame;
  };
  // Places are counted across the levels, six to a level: place 25 is the second place of level 4.
  // An item that is missing or not an icon gives frames of -1 and nothing visible.
  static Place placeOf(TMageGuildWindow& window, int place) {
    widget* shelf = window.FindWidget(kGuildFirstShelf + place);
    widget* scroll = window.FindWidget(kGuildFirstScroll + place);
    auto* shelfIcon = dynamic_cast<iconWidget*>(shelf);
    auto* scrollIcon = dynamic_cast<iconWidget*>(scroll);
    if (!shelfIcon || !scrollIcon) return {false, -1, false, -1};
    return {(shelf->flags & kWidgetVisible) != 0, shelfIcon->frame, (scroll->flags & kWidgetVisible) != 0,
            scrollIcon->frame};
  }
  std::unique_ptr<TMageGuildWindow> setUpWindow(const town& place) {
    auto window = std::make_unique<TMageGuildWindow>(place);
    gTownManager->SetupMageGuildWindow(*window);
    return window;
  }
  hero& visitor(town& place, bool withBook) {
    hero& h = heroInGate(place, 3, 0);
    place.visitingHero = 3;
    // An id of -1 empties the doll slot, so that the hero comes without the book.
    if (!withBook) h.doll[17].id = -1;
    if (withBook) h.GiveArtifact(artifactEntry{kSpellBookArtifact, -1}, true);
    return h;
  }
  // Opens the guild with the steps queued; whether the guild window ran.
  bool visit() {
    bool opened = false;
    // Queued after the caller's steps, so a requester is answered first. The Escape is queued from
    // inside, once a window is there to take it.
    screen.Then([&] {
      opened = dynamic_cast<TMageGuildWindow*>(gWindowManager->GetTopWindow()) != nullptr;
      screen.Key(kKeyEscape);
      screen.KeyUp(kKeyEscape);
    });
    gTownManager->OpenMageGuild();
    // The step above refers to the local variable opened, so it must not outlive this function
    // when the guild did not run.
    screen.ClearScript();  // what the guild would have taken, when it did not open
    return opened;
  }
};

TEST_F(MageGuildWindow, ShelvesAndScrollsFollowTheGuildsSpellsAndTheTownsPlaces) {
  struct Case {
    const char* name;
    int type;
    bool special;    // building 22 built
    bool fifthLevel;  // building 4 allowed
    int place;
    Place expected;
  };
  // The rows share three spells on level 0, ids 10 to 12. Place 2 shows scroll frame 12, since the
  // frame is the spell's id; place 3 has shelf frame 1 for an empty shelf. A frame given for
  // something hidden is not compared.
  const Case cases[] = {
      {"a spell", 0, false, true, 0, {true, 0, true, 10}},
      {"third spell", 0, false, true, 2, {true, 0, true, 12}},
      {"empty shelf", 0, false, true, 3, {true, 1, false, 0}},
      {"last empty shelf", 0, false, true, 4, {true, 1, false, 0}},
      {"no sixth place", 0, false, true, 5, {false, 0, false, 0}},
      {"sixth place with 22", 2, true, true, 5, {true, 1, false, 0}},
      {"level 4 one place", 0, false, true, 24, {true, 1, false, 0}},
      {"level 4 second place with 22", 2, true, true, 25, {true, 1, false, 0}},
      {"level 4 not allowed", 0, false, false, 24, {false, 0, false, 0}},
  };
  for (const Case& c : cases) {
    g().towns.clear();
    town& place = guildTown(c.type, {3});
    if (c.special) place.builtBuildings |= BuildingBit(kBuildingSpecial3);
    // The bit is set or cleared outright, so the row does not depend on what addTown allows.
    if (c.fifthLevel) {
      place.allowedBuildings |= BuildingBit(4);
    } else {
      place.allowedBuildings &= ~BuildingBit(4);
    }
    auto window = setUpWindow(place);
    const Place seen = placeOf(*window, c.place);
    EXPECT_EQ(seen.shelf, c.expected.shelf) << c.name;
    if (c.expected.shelf) {
      EXPECT_EQ(seen.shelfFrame, c.expected.shelfFrame) << c.name;
    }
    EXPECT_EQ(seen.scroll, c.expected.scroll) << c.name;
    if (c.expected.scroll) {
      EXPECT_EQ(seen.scrollFrame, c.expected.scrollFrame) << c.name;
    }
  }
}

TEST_F(MageGuildWindow, TheSpellBookCostsFiveHundredGoldBeforeTheGuildOpens) {
  struct Case {
    const char* name;
    int gold;
    bool answerOk;
    bool opened;
    bool hasBook;
    int goldAfter;
  };
  // 500 gold pays exactly and leaves 0. At 499 the Return merely closes the notice, and declining
  // with 800 keeps the gold and leaves the guild shut.
  const Case cases[] = {
      {"exactly enough", 500, true, true, true, 0},
      {"one short", 499, true, false, false, 499},
      {"declined", 800, false, false, false, 800},
  };
  for (const Case& c : cases) {
    g().towns.clear();
    town& place = guildTown(0, {3});
    hero& h = visitor(place, false);
    g().players[0].resources[kGold] = c.gold;
    std::string asked;
    screen.Then([&asked] {
      heroWindow* requester = GetRequesterWindow();
      auto* shown = requester ? dynamic_cast<textWidget*>(requester->FindWidget(1)) : nullptr;
      asked = shown ? shown->GetText() : "(no requester)";
    });
    const int key = c.answerOk ? kKeyReturn : kKeyEscape;
    screen.Key(key);
    screen.KeyUp(key);
    EXPECT_EQ(visit(), c.opened) << c.name;
    // Too little gold brings general text 214, enough brings the offer, 215.
    EXPECT_EQ(asked, GeneralTextOrEmpty(c.gold < 500 ? 214 : 215)) << c.name;
    EXPECT_EQ(h.HasArtifact(kSpellBookArtifact), c.hasBook) << c.name;
    EXPECT_EQ(g().players[0].resources[kGold], c.goldAfter) << c.name;
  }
}

TEST_F(MageGuildWindow, AHeroWithTheBookOrAPlayerNotHereGoesStraightIn) {
  town& place = guildTown(0, {3});
  visitor(place, true);
  // 10 gold could not buy the book, so the guild opening shows that nothing was asked.
  g().players[0].resources[kGold] = 10;
  EXPECT_TRUE(visit()) << "the book carried already";
  hero* h = &visitor(place, false);
  // The hero has no book now, but player 0 no longer plays here, and the guild opens without an
  // offer.
  g().players[0].playsHere = 0;
  EXPECT_TRUE(visit()) << "not a local player";
  EXPECT_FALSE(h->HasArtifact(kSpellBookArtifact));
}

TEST_F(MageGuildWindow, PointingAtAScrollNamesItsSpellAndTheGuildLooksAsExpected) {
  ASSERT_TRUE(LoadSpellTraits());
  town& place = guildTown(4, {3, 2, 1});
  visitor(place, true);
  std::string named, onClose, golden;
  auto statusText = [] {
    auto* top = dynamic_cast<TMageGuildWindow*>(gWindowManager->GetTopWindow());
    auto* text = top ? dynamic_cast<textWidget*>(top->FindWidget(kGuildStatusText)) : nullptr;
    return text ? text->GetText() : std::string("(no guild)");
  };
  // A point 41 right and 30 down from (222, 445), over the first scroll, which holds spell 10.
  screen.MoveTo(222 + 41, 445 + 30);
  screen.Then([&] { named = statusText(); });
  screen.MoveTo(747 + 24, 556 + 20);
  // The picture is taken with the pointer on the second point, so the status line in it shows
  // general text 594.
  screen.Then([&] {
    onClose = statusText();
    golden = screen.CompareWithGolden("mage_guild.png");
  });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  gTownManager->OpenMageGuild();
  EXPECT_EQ(screen.Pending(), 0u) << "Escape closed the guild";
  EXPECT_EQ(named, SpellName(10));
  EXPECT_EQ(onClose, GeneralTextOrEmpty(594));
  EXPECT_EQ(golden, "");
}

TEST_F(MageGuildWindow, PressingAScrollShowsTheSpellsDescription) {
  ASSERT_TRUE(LoadSpellTraits());
  town& place = guildTown(0, {3});
  visitor(place, true);
  std::string described;
  screen.Click(222 + 41, 445 + 30);
  screen.Then([&] {
    heroWindow* requester = GetRequesterWindow();
    auto* shown = requester ? dynamic_cast<textWidget*>(requester->FindWidget(1)) : nullptr;
    described = shown ? shown->GetText() : "(no requester)";
  });
  // Return closes the description and the Escape after it closes the guild, leaving nothing
  // queued.
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  gTownManager->OpenMageGuild();
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(described, SpellDescription(10));
}

}  // namespace
