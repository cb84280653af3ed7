// The town screen on the kit's screen: entering and leaving, the click
// map, the status texts and the town list, with scripted input and a
// clock that stands still.
#include "game/adventure/town_net_handler.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/popups/quick_views.h"
#include "game/resources/text_tables.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/shell/format.h"
#include "game/town/building_tables.h"
#include "game/town/building_texts.h"
#include "game/state/owned_objects.h"
#include "game/ui/resource_display.h"
#include "game/shell/key_symbols.h"
#include "game/shell/manager_list.h"
#include "game/state/turn_state.h"
#include "game/town/screens/town_building_view.h"
#include "game/town/screens/town_manager.h"
#include "game/town/screens/ship_window.h"
#include "game/town/screens/town_screen_window.h"
#include "game/town/town_view_tables.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using testing_support::ScreenHarness;
using town_testing::TownScreenTest;
using town_testing::kLeaveX;
using town_testing::kLeaveY;

namespace {

// The way out is queued first, because OpenTownScreen plays the script and returns only when the
// screen has closed. After that the manager must be closed and its window gone, whichever case
// ended the screen.
TEST_F(TownScreenTest, EachWayOutReturnsToTheMap) {
  struct Case {
    const char* name;
    std::function<void(ScreenHarness&)> leave;
  };
  const Case cases[] = {
      {"leave button", [](ScreenHarness& s) { s.Click(kLeaveX, kLeaveY); }},
      {"escape", [](ScreenHarness& s) { s.Key(kKeyEscape); s.KeyUp(kKeyEscape); }},
      {"close command",
       [](ScreenHarness& s) {
         uiEvent close;
         close.type = kEventCommand;
         close.subtype = kCommandClose;
         s.Queue(close);
       }},
      {"expired timer", [](ScreenHarness& s) {
         // The hook is set by a step of the script, so the screen is already running when the
         // timer first reads as expired.
         s.Then([] { gRequesterHooks.turnTimerExpired = [] { return true; }; });
       }},
  };
  town& home = addTown(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The timer case leaves behind a hook that keeps answering true. Clearing it before each case
    // means the table's order does not matter; after the last case the fixture's TearDown clears
    // it.
    gRequesterHooks.turnTimerExpired = nullptr;
    c.leave(screen);
    OpenTownScreen(home.id);
    // Nothing may be left in the script: a leftover step would mean that the screen closed before
    // the case's own input was used up.
    EXPECT_EQ(screen.Pending(), 0u);
    EXPECT_EQ(gTownManager->state, kManagerClosed);
    EXPECT_EQ(gTownManager->window, nullptr);
    // Drops whatever a failed case left queued, so it cannot act on the next case's screen.
    screen.ClearScript();
  }
}

TEST_F(TownScreenTest, TheFirstTypeLooksAsExpected) {
  town& home = addTown(0, 0);
  std::strcpy(home.name, "Harbour");
  build(home, {kBuildingFort, kBuildingTavern, kBuildingFirstDwelling});
  std::string golden;
  // The picture has to be taken from inside the script, while the town's window exists. The result
  // is a string that is empty on a match, so the check below prints the reason when it fails.
  screen.Then([&] { golden = screen.CompareWithGolden("town_type0.png"); });
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(home.id);
  EXPECT_EQ(golden, "");
}

TEST_F(TownScreenTest, AnotherTypeLooksAsExpected) {
  town& home = addTown(4, 0);
  build(home, {kBuildingFort, kBuildingFirstDwelling});
  std::string golden;
  // Captured before the leave click that follows it in the script; after OpenTownScreen returns
  // there is no town window to compare.
  screen.Then([&] { golden = screen.CompareWithGolden("town_type4.png"); });
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(home.id);
  EXPECT_EQ(golden, "");
}

// A view's rectangle is larger than the zone that selects it. The test hovers one pixel inside the
// rectangle's corner, where nothing may be selected, and then its middle, where the tavern must
// be.
TEST_F(TownScreenTest, OnlyTheZoneOfABuildingSelectsIt) {
  town& home = addTown(0, 0);
  build(home, {kBuildingTavern});
  int cornerHovered = 0, centreHovered = 0;
  std::string cornerStatus, centreStatus;
  bool outlined = false;
  // The tavern's position is known only once the screen has built its views, so the moves that
  // depend on it are queued from within this first step.
  screen.Then([&] {
    townBuildingView* tavern = viewOf(kBuildingTavern);
    ASSERT_NE(tavern, nullptr);
    screen.MoveTo(tavern->x + 1, tavern->y + 1);
    screen.Then([&] {
      cornerHovered = gTownManager->hoveredBuilding;
      cornerStatus = status();
    });
    screen.MoveTo(tavern->x + tavern->width / 2, tavern->y + tavern->height / 2);
    screen.Then([&] {
      centreHovered = gTownManager->hoveredBuilding;
      centreStatus = status();
      // Records that the last look was really made, so the checks after the screen closes do not
      // rest on starting values alone.
      outlined = true;
    });
    screen.Click(kLeaveX, kLeaveY);
  });
  OpenTownScreen(home.id);
  EXPECT_TRUE(outlined);
  EXPECT_EQ(cornerHovered, -1);
  EXPECT_EQ(cornerStatus, "");
  EXPECT_EQ(centreHovered, kBuildingTavern);
  // The table's entry is a pointer that may be null, and comparing a std::string with a null
  // pointer is undefined, hence the fallback to an empty text.
  EXPECT_EQ(centreStatus, gTownCommandText[16] ? gTownCommandText[16] : "");
}

// In every town type with every building standing, each building is
// drawn whole inside the building area, covers no other, and the click
// map answers it wherever its zone lies and nowhere else: what a player
// sees of a building and its name is where a click opens it.
TEST_F(TownScreenTest, EveryTypesBuildingsAreClickedWhereTheyAreDrawn) {
  // A global switch, so it must be put back at the end of the test or later tests would also run
  // with it set.
  gBuildEverything = 1;
  for (int type = 0; type < kTownTypes; ++type) {
    SCOPED_TRACE("town type " + std::to_string(type));
    town& shown = addTown(type, 0);
    // Faults are gathered as texts and compared with an empty list after the screen closes, so one
    // failure lists the troubles found for that town type.
    std::vector<std::string> faults;
    int checked = 0;
    screen.Then([&] {
      TTownScreenWindow& window = *gTownManager->window;
      std::vector<const townBuildingView*> standing;
      for (int i = 0; i < gTownManager->buildingViewCount; ++i) {
        if (gTownManager->buildingViews[i]->visible) standing.push_back(gTownManager->buildingViews[i]);
      }
      auto name = [](const townBuildingView* v) { return std::to_string(v->building); };
      for (const townBuildingView* v : standing) {
        if (v->x < 0 || v->y < 0 || v->x + v->width > kTownViewWidth || v->y + v->height > kTownViewHeight) {
          faults.push_back("building " + name(v) + " is cut at the edge");
        }
        for (const townBuildingView* other : standing) {
          // Two boxes are apart when one ends at or before the start of the other on either axis.
          // A box at x 10 with width 5 ends at 15, so a neighbour starting at 15 only touches it
          // and is accepted.
          const bool apart = other == v || v->x + v->width <= other->x || other->x + other->width <= v->x ||
                             v->y + v->height <= other->y || other->y + other->height <= v->y;
          // The double loop meets each pair twice, once from either side; the comparison of
          // building numbers reports it once.
          if (!apart && v->building < other->building) {
            faults.push_back("buildings " + name(v) + " and " + name(other) + " cover each other");
          }
        }
        // A view without a zone has no pixels of its own to find in the click map. It is still
        // held to the edge and overlap rules above, but is not counted in checked.
        if (!v->zone) continue;
        int own = 0;
        for (int y = v->y; y < v->y + v->height; ++y) {
          for (int x = v->x; x < v->x + v->width; ++x) {
            const int at = window.ClickMapAt(x, y);
            // The click map stores the building number plus one, so that 0 can mean no building:
            // building 0 is stored as 1, and a fault subtracts the one again.
            if (at == v->building + 1) {
              ++own;
            } else if (at != 0) {
              faults.push_back("building " + name(v) + " answers " + std::to_string(at - 1));
              // One wrong pixel ends the whole step, not just this building, which avoids a fault
              // for every pixel of the same overlap. The leave click is queued separately, so the
              // screen still closes.
              return;
            }
          }
        }
        // At least a tenth of the rectangle must answer: a view of 50 by 30 has 1500 pixels and
        // needs 150.
        if (own < v->width * v->height / 10) faults.push_back("building " + name(v) + " is hardly clickable");
        ++checked;
      }
    });
    screen.Click(kLeaveX, kLeaveY);
    OpenTownScreen(shown.id);
    EXPECT_EQ(faults, std::vector<std::string>{});
    // Guards against a pass with nothing to examine: at least 16 buildings with a zone must have
    // gone through the pixel loop.
    EXPECT_GT(checked, 15);
    screen.ClearScript();
  }
  gBuildEverything = 0;
}

// The click map is kept between animation frames: switching to a town of
// the same type without the building, and back, must still change what a
// point of its zone selects.
TEST_F(TownScreenTest, TheClickMapFollowsTheShownTownsBuildings) {
  town& withTavern = addTown(0, 0, 10, 10);
  town& without = addTown(0, 0, 20, 20);
  build(withTavern, {kBuildingTavern});
  ASSERT_FALSE(without.IsStanding(kBuildingTavern));
  // Shared by all the steps: the first one fills in the point, the later ones read the same point
  // again. A negative x means that none has been found yet.
  int x = -1, y = -1;
  std::vector<uint16_t> seen;
  // Each call adds two readings, one after each drawing. The three calls therefore give six: 0 and
  // 1 for the first town, 2 and 3 for the town without the tavern, 4 and 5 after coming back.
  auto look = [&] {
    gTownManager->DrawBuildings(false, true, true);
    seen.push_back(gTownManager->window->ClickMapAt(x, y));
    // A second pass with nothing changed answers the same.
    gTownManager->DrawBuildings(false, true, true);
    seen.push_back(gTownManager->window->ClickMapAt(x, y));
  };
  screen.Then([&] {
    townBuildingView* tavern = viewOf(kBuildingTavern);
    ASSERT_NE(tavern, nullptr);
    // A point of the tavern's zone that no other building covers.
    for (int py = tavern->y; py < tavern->y + tavern->height && x < 0; ++py) {
      for (int px = tavern->x; px < tavern->x + tavern->width; ++px) {
        if (gTownManager->window->ClickMapAt(px, py) == kBuildingTavern + 1) {
          x = px, y = py;
          break;
        }
      }
    }
    look();
  });
  screen.Key(kKeyDown);
  screen.KeyUp(kKeyDown);
  screen.Then(look);
  screen.Key(kKeyUp);
  screen.KeyUp(kKeyUp);
  screen.Then(look);
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(withTavern.id);
  // Without a point the readings mean nothing, so this is checked before any of them.
  ASSERT_GE(x, 0);
  const uint16_t tavern = kBuildingTavern + 1;
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0], tavern);
  EXPECT_EQ(seen[1], tavern);
  // Only the tavern is ruled out, since another building of the second town may answer at this
  // point.
  EXPECT_NE(seen[2], tavern);
  EXPECT_EQ(seen[2], seen[3]);
  EXPECT_EQ(seen[4], tavern);
  EXPECT_EQ(seen[5], tavern);
}

TEST_F(TownScreenTest, AShortTownListHidesItsOtherEntries) {
  town& home = addTown(0, 0);
  bool hidden = false, shaded = false;
  const townManager* seen = nullptr;
  // With a single town there is nowhere to move to, so the key must leave the same town shown, as
  // the step below checks.
  screen.Key(kKeyUp);
  screen.KeyUp(kKeyUp);
  screen.Then([&] {
    TTownScreenWindow& window = *gTownManager->window;
    hidden = (window.FindWidget(kTownItemFirstListEntry + 1)->flags & kWidgetFrozen) &&
             (window.FindWidget(kTownItemFirstListEntry + 2)->flags & kWidgetFrozen) &&
             !(window.FindWidget(kTownItemFirstListEntry)->flags & kWidgetFrozen);
    shaded = (window.FindWidget(kTownItemListUp)->flags & kWidgetShaded) &&
             (window.FindWidget(kTownItemListDown)->flags & kWidgetShaded);
    // Stays null if the step never ran, which tells that apart from a list drawn wrongly.
    seen = gTownManager;
    EXPECT_EQ(gTownManager->currentTown, &home);
  });
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(home.id);
  EXPECT_NE(seen, nullptr);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(shaded);
}

TEST_F(TownScreenTest, ATownOfTheSameTypeKeepsItsBuildingViews) {
  town& first = addTown(0, 0, 10, 10);
  town& second = addTown(0, 0, 20, 20);
  townBuildingView* before = nullptr;
  townBuildingView* after = nullptr;
  town* shown = nullptr;
  screen.Then([&] { before = gTownManager->buildingViews[0]; });
  screen.Key(kKeyDown);
  screen.KeyUp(kKeyDown);
  screen.Then([&] {
    after = gTownManager->buildingViews[0];
    shown = gTownManager->currentTown;
  });
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(first.id);
  EXPECT_EQ(shown, &second);
  // Both pointers start as null and would compare equal if neither step had run. The comparison
  // that follows is of addresses: the view object itself must survive the switch.
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before, after);
}

// A right press on a town of the list shows that town's full view centred
// at (520, 370) until the button is released; the screen stays on its town.
TEST_F(TownScreenTest, ARightPressOnTheTownListShowsThatTownsFullViewUntilReleased) {
  town& home = addTown(0, 0, 10, 10);
  town& other = addTown(1, 0, 20, 20);
  std::strcpy(other.name, "Westmarch");
  build(other, {kBuildingFort, kBuildingTownHall});
  struct Seen {
    std::string name;
    int x = -1, y = -1;
    bool hall = false, income = false;
  } seen;
  bool closed = false;
  screen.Then([&] {
    // Finds which visible entry holds the other town, as its place depends on the list's order and
    // on the first entry shown. If it is not listed, entry stays -1 and the assertion below stops
    // the step.
    int entry = -1;
    for (int k = 0; k < kTownListEntries; ++k) {
      if (TownListEntry(gTownManager->window->firstListEntry + k) == other.id) entry = kTownItemFirstListEntry + k;
    }
    const widget* listed = entry >= 0 ? gTownManager->window->FindWidget(entry) : nullptr;
    ASSERT_NE(listed, nullptr);
    const int x = listed->ScreenX() + listed->width / 2, y = listed->ScreenY() + listed->height / 2;
    screen.RightDown(x, y);
    screen.Then([&] {
      heroWindow* top = gWindowManager->GetTopWindow();
      auto* view = dynamic_cast<TQuickTownWindow*>(top);
      ASSERT_NE(view, nullptr) << "no quick view on top";
      auto* name = dynamic_cast<textWidget*>(view->FindWidget(2002));
      seen.name = name ? name->GetText() : "";
      seen.x = view->x;
      seen.y = view->y;
      seen.hall = view->FindWidget(2003) != nullptr;
      seen.income = view->FindWidget(2006) != nullptr;
    });
    // Escape is pressed while the right button is still down. If it reached the town screen, that
    // would close and the steps after it would stay pending, which the last check of the test
    // would show.
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    screen.RightUp(x, y);
    screen.Then([&] { closed = !dynamic_cast<TQuickTownWindow*>(gWindowManager->GetTopWindow()); });
    screen.Click(kLeaveX, kLeaveY);
  });
  OpenTownScreen(home.id);
  EXPECT_EQ(seen.name, "Westmarch");
  // The centre less half the view's size: 520 - 97 gives 423 across, and 370 - 93 gives 277 down.
  EXPECT_EQ(seen.x, 520 - 194 / 2);
  EXPECT_EQ(seen.y, 370 - 186 / 2);
  EXPECT_TRUE(seen.hall) << "the full view shows the hall";
  EXPECT_TRUE(seen.income);
  EXPECT_TRUE(closed) << "the release closed the view";
  EXPECT_EQ(screen.Pending(), 0u) << "Escape in the view did not leave the town";
}

TEST_F(TownScreenTest, TheResourceBarExplainsItselfInTheStatusBar) {
  town& home = addTown(0, 0);
  std::string shown;
  screen.Then([&] {
    const widget* gold = gTownManager->window->FindWidget(kResourceBarFirstAmount + 6);
    ASSERT_NE(gold, nullptr);
    screen.MoveTo(gold->ScreenX() + gold->width / 2, gold->ScreenY() + gold->height / 2);
    screen.Then([&] { shown = status(); });
    screen.Click(kLeaveX, kLeaveY);
  });
  OpenTownScreen(home.id);
  const HelpTextPair* help = ResourceBarHelp(kResourceBarFirstAmount + 6);
  ASSERT_NE(help, nullptr);
  // An empty help name would match an empty status bar, so the text itself must be there before
  // the two are compared.
  EXPECT_FALSE(std::string(help->name).empty());
  EXPECT_EQ(shown, help->name);
}

TEST_F(TownScreenTest, WithSixtyFourBoatsTheShipyardBuildsNone) {
  town& home = addTown(0, 0);
  build(home, {kBuildingShipyard});
  // Resizing only makes the records; each one must also be marked as in use to fill the limit.
  g().boats.resize(kMaxBoats);
  for (boat& each : g().boats) each.inUse = 1;
  std::string text;
  bool windowShown = false;
  screen.Then([&] {
    townBuildingView* yard = viewOf(kBuildingShipyard);
    ASSERT_NE(yard, nullptr);
    const int x = yard->x + yard->width / 2, y = yard->y + yard->height / 2;
    screen.MoveTo(x, y);
    screen.Click(x, y);
    // Looked at before the requester is answered, while the refusal should be on top in place of
    // the ship window.
    screen.Then([&] { windowShown = dynamic_cast<TShipWindow*>(gWindowManager->GetTopWindow()) != nullptr; });
    answerRequester(&text);
    screen.Click(kLeaveX, kLeaveY);
  });
  OpenTownScreen(home.id);
  EXPECT_EQ(text, GeneralTextOrEmpty(52));
  // Equality alone would also hold if both texts were empty.
  EXPECT_FALSE(text.empty());
  EXPECT_FALSE(windowShown);
  EXPECT_EQ(g().CountBoats(), kMaxBoats);
}

TEST_F(TownScreenTest, APortraitShowsTheGrowthAndItsHelpNamesEachPart) {
  ASSERT_TRUE(LoadArtifactTraits());
  town& home = addTown(0, 0);
  // The dwelling of the first horde building, at a level an artifact
  // adds to.
  const int slot = gHordeBuildings[0][0].slot;
  ASSERT_GE(slot, 1);
  ASSERT_LE(slot, 5);
  build(home, {kBuildingFort, kBuildingCitadel, kBuildingCastle, kBuildingFirstDwelling + slot, kBuildingHorde1,
               kBuildingGrail});
  home.outsideDwellings[slot] = 2;
  hero& visitor = heroInGate(home, 5, 0);
  home.visitingHero = 5;
  // One artifact for each level from 1 to 5, in order: level 1 gives 118 and level 5 gives 122.
  const int artifact = 118 + slot - 1;
  visitor.backpack[0].id = artifact;
  std::string help, growth, status;
  screen.Then([&] {
    TTownScreenWindow& window = *gTownManager->window;
    // Portrait 0, not portrait slot: portraits are filled in order, and this town has just one
    // dwelling.
    help = window.portraitHelp[0];
    status = window.portraitStatus[0];
    growth = dynamic_cast<textWidget*>(window.FindWidget(kTownItemFirstGrowth))->GetText();
  });
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(home.id);
  const int creature = home.GetDwellingCreature(slot);
  // The expected number comes from the town's own calculation, so this checks that the portrait
  // shows it, not that the growth rules are right.
  EXPECT_EQ(growth, "+" + std::to_string(home.GetWeeklyGrowth(slot)));
  EXPECT_EQ(status, FormatString(GeneralTextOrEmpty(589).c_str(), CreatureName(creature, false)));
  // One text for each source set up above: the castle, the horde building, the artifact in the
  // backpack, the two outside dwellings and the grail.
  const std::string parts[] = {GetBuildingName(0, kBuildingCastle), GetBuildingName(0, kBuildingHorde1),
                               ArtifactName(artifact), FormatString(GeneralTextOrEmpty(592).c_str(), 2),
                               GetBuildingName(0, kBuildingGrail)};
  for (const std::string& part : parts) {
    // Searching for an empty string succeeds in any text, so an absent name has to fail here
    // first.
    ASSERT_FALSE(part.empty());
    EXPECT_NE(help.find(part), std::string::npos) << part << " in " << help;
  }
}

TEST_F(TownScreenTest, TheFifthTypesSpecialBuildingShowsAnEighthCreature) {
  town& home = addTown(5, 0);
  // The seven dwellings take portraits 0 to 6, which leaves index 7 for the extra creature.
  for (int level = 0; level < 7; ++level) build(home, {kBuildingFirstDwelling + level});
  build(home, {kBuildingSpecial3});
  // The eighth creature is drawn from the player's dwellings on the map.
  dwelling& outside = g().dwellings.emplace_back();
  outside.owner = 0;
  // The only creature set in the only dwelling added here, so the draw has one expected outcome,
  // checked through extraCreature at the end.
  outside.creatures[0] = 20;
  bool eighth = false;
  std::string growth;
  screen.Then([&] {
    TTownScreenWindow& window = *gTownManager->window;
    eighth = window.portraitCreature[7] >= 0 && !(window.FindWidget(kTownItemFirstPortrait + 7)->flags & kWidgetFrozen);
    growth = dynamic_cast<textWidget*>(window.FindWidget(kTownItemFirstGrowth + 7))->GetText();
  });
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(home.id);
  EXPECT_TRUE(eighth);
  EXPECT_EQ(growth, "+0");
  EXPECT_EQ(home.extraCreature, 20);
}

// The map's handler while the town is not shown.
class MapHandler : public CNetMsgHandler {
 public:
  int HandleMessage(netMessagePtr) override { return 1; }
};

// The town's handler must replace the map's while the screen shows, then give the place back. A
// message held by the town's handler has to end the screen and pass to the map's handler instead
// of being dropped.
TEST_F(TownScreenTest, InANetworkGameTheTownsHandlerServesWhileItShows) {
  town& home = addTown(0, 0);
  netMessenger messenger;
  MapHandler map;
  messenger.SetHandler(&map);
  gNetMessenger = &messenger;
  gNetGameActive = 1;
  bool installed = false;
  screen.Then([&] {
    installed = gTownManager->messageHandler && messenger.GetHandler() == gTownManager->messageHandler;
    // A message the map must handle is held: the screen ends.
    gTownManager->messageHandler->SetPendingMessage(std::make_unique<netMessage>());
  });
  // No leave click is queued, so the held message is what must end the screen. These moves are
  // spare input: some must still be pending afterwards, which shows that the screen did not simply
  // run through its script.
  screen.MoveTo(10, 10);
  screen.MoveTo(20, 20);
  OpenTownScreen(home.id);
  // The messenger is local to this test, so the globals are reset before the checks and before the
  // fixture's TearDown, which runs after it is destroyed.
  gNetGameActive = 0;
  gNetMessenger = nullptr;
  EXPECT_TRUE(installed);
  EXPECT_EQ(messenger.GetHandler(), &map);
  EXPECT_NE(map.GetPendingMessage(), nullptr) << "the held message was lost";
  EXPECT_EQ(gTownManager->messageHandler, nullptr);
  EXPECT_GT(screen.Pending(), 0u) << "the held message did not end the screen";
  // The leftover moves are expected here and are thrown away.
  screen.ClearScript();
}

TEST(TownViewTable, PlacesOutsideTheAreaAreRefused) {
  struct Case {
    // Wide signed values let -1 and 256 reach the parser unchanged. Cut to a byte first, they
    // would become 255 and 0, which are both accepted kinds.
    int64_t kind, x, y;
    bool valid;
  };
  // The second case holds the largest accepted values, 255, 799 and 373. The refused ones each
  // break a single limit by one, so a failure points at that limit.
  const Case cases[] = {
      {0, 0, 0, true},    {255, 799, 373, true}, {256, 0, 0, false},
      {-1, 0, 0, false},  {0, 800, 0, false},    {0, 0, 374, false}, {0, -1, 0, false},
  };
  for (const Case& c : cases) {
    townViewPlace place;
    EXPECT_EQ(ParseTownViewPlace(c.kind, c.x, c.y, &place), c.valid) << c.kind << " " << c.x << " " << c.y;
  }
}

}  // namespace
