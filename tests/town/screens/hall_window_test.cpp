// The town hall on the kit's screen: what each slot shows along the
// upgrade chains, the slots' states, bars and checks, the status texts,
// and whose resources judge what can be paid.
#include "game/shell/format.h"
#include "game/state/player.h"
#include "game/town/building_texts.h"
#include "game/town/screens/castle_window.h"
#include "game/town/screens/hall_window.h"
#include "game/ui/icon_widget.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace town_testing;

namespace {

// Checks the hall in two ways. The first tests fill a THallWindow without running it and read its
// widgets, shown buildings and the town manager's masks directly. The grail and picture tests
// queue steps on the scripted screen and then run the whole town screen, which works through them
// before it returns. Towns, costs, resources and the current player have to be set before the hall
// is filled or opened, since the slots' states are worked out at that point.
constexpr int kGold = 6;

class HallTest : public TownScreenTest {
 protected:
  void SetUp() override {
    TownScreenTest::SetUp();
    ASSERT_TRUE(LoadHallInfoText());
  }
  // The window goes before the base fixture is taken down, so it doesn't outlive the state it was
  // filled from.
  void TearDown() override {
    hall_.reset();
    TownScreenTest::TearDown();
  }

  // Opens (without running) the hall of the town and fills it.
  THallWindow& fill(town& place) {
    gTownManager->currentTown = &place;
    // PointAt writes the status only when the item differs from the last one. Without this reset,
    // an item left over from an earlier fill could keep its first status text from being written.
    gTownManager->lastHoveredItem = -1;
    hall_ = std::make_unique<THallWindow>(place.type);
    // Chooses each slot's building and sets the pictures, checks, bars and the masks the tests
    // read. The other helpers work on hall_, so fill has to come first.
    gTownManager->UpdateHallWindow(*hall_);
    return *hall_;
  }
  // Gives -1 for an item that is missing or isn't an icon, so a wrong id fails the comparison
  // instead of crashing.
  int frameOf(int itemId) {
    auto* icon = dynamic_cast<iconWidget*>(hall_->FindWidget(itemId));
    return icon ? icon->frame : -1;
  }
  // The item must exist: unlike frameOf, this doesn't check for a missing widget.
  bool visible(int itemId) { return (hall_->FindWidget(itemId)->flags & kWidgetVisible) != 0; }
  // Points at the item as the mouse would and reads back the status line. Asking twice in a row
  // for one item returns whatever text already stands there.
  std::string statusAt(int itemId) {
    hall_->PointAt(itemId);
    auto* text = dynamic_cast<textWidget*>(hall_->FindWidget(kHallStatusText));
    return text ? text->GetText() : "(none)";
  }
  // The slot of the type that starts from the building.
  static int slotOf(int type, int building) {
    // Looks the slot up by its key building, which stays the same however far the chain has been
    // built. The building shown there may be a later one, as the marketplace's slot can show the
    // silo. Gives -1 if the type has no such slot.
    for (int i = 0; i < gHallSlotCounts[type]; ++i) {
      if (gHallSlotBuildings[type][i] == building) return i;
    }
    return -1;
  }
  // Without a building the entry is returned as it stands; with one, the building's name is
  // formatted into it. A null entry counts as empty text.
  static std::string info(int entry, int type = -1, int building = -1) {
    const char* format = gHallInfoText[entry] ? gHallInfoText[entry] : "";
    return building < 0 ? format : FormatString(format, GetBuildingName(type, building));
  }

  std::unique_ptr<THallWindow> hall_;
};

TEST_F(HallTest, SlotsShowTheNextStepOfTheirChains) {
  struct chainCase {
    int type;
    int slotBuilding;
    std::vector<int> built;
    int shown;
  };
  // Each row gives the town type, the slot's key building, what is built and what the slot must
  // then show. A finished chain keeps its last step: with 0 to 3 built, type 0 stays at 3 while
  // type 1 goes on to 4, and types 6 and 7 already end at 2. Slot 10 starts at 11 with nothing
  // built. Some steps hang on a building outside the chain: 18 gives way to 19 after 39 in type 0,
  // after 38 in types 1 and 2, and after 37 in types 3 to 7.
  const chainCase cases[] = {
      {0, 30, {}, 30},
      {0, 30, {30}, 37},
      {0, 0, {}, 0},
      {0, 0, {0}, 1},
      {0, 0, {0, 1}, 2},
      {0, 0, {0, 1, 2}, 3},
      {0, 0, {0, 1, 2, 3}, 3},
      {1, 0, {0, 1, 2, 3}, 4},
      {6, 0, {0, 1, 2}, 2},
      {7, 0, {0, 1, 2}, 2},
      {0, 7, {}, 7},
      {0, 7, {7}, 8},
      {0, 7, {7, 8}, 9},
      {0, 10, {}, 11},
      {0, 10, {11}, 12},
      {0, 10, {11, 12}, 13},
      {0, 14, {}, 14},
      {0, 14, {14}, 15},
      {0, 18, {}, 18},
      {0, 18, {39}, 19},
      {0, 5, {5}, 22},
      {0, 6, {6}, 17},
      {1, 18, {38}, 19},
      {1, 24, {41}, 25},
      {1, 17, {17}, 21},
      {2, 18, {38}, 19},
      {3, 18, {37}, 19},
      {3, 24, {39}, 25},
      {4, 18, {37}, 19},
      {5, 18, {37}, 19},
      {6, 18, {37}, 19},
      {7, 18, {37}, 19},
      {7, 21, {21}, 22},
      {7, 21, {}, 21},
  };
  for (const chainCase& each : cases) {
    g().towns.clear();
    // No owner: the chains do not depend on one.
    town& place = addTown(each.type, -1);
    for (int b : each.built) build(place, {b});
    fill(place);
    const int slot = slotOf(each.type, each.slotBuilding);
    ASSERT_GE(slot, 0) << each.type << "/" << each.slotBuilding;
    EXPECT_EQ(hall_->shownBuildings[slot], each.shown) << "type " << each.type << " slot of " << each.slotBuilding;
    // The picture's frame number is the building's own number, so it must agree with
    // shownBuildings.
    EXPECT_EQ(frameOf(kHallFirstPicture + slot), each.shown) << "type " << each.type;
    auto* name = dynamic_cast<textWidget*>(hall_->FindWidget(kHallFirstName + slot));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->GetText()), GetBuildingName(each.type, each.shown));
  }
}

TEST_F(HallTest, SlotStatesSetTheChecksAndBars) {
  town& place = addTown(0, 0);
  build(place, {kBuildingMarketplace, kBuildingResourceSilo});
  // Only the tavern's price is raised here. With no gold in hand the tavern fails on resources
  // while the mage guild can still be bought, which gives the test both states from one fill.
  gCommonBuildingCosts[kBuildingTavern][kGold] = 500;
  g().players[0].resources[kGold] = 0;
  fill(place);
  const int silo = slotOf(0, kBuildingMarketplace);
  const int tavern = slotOf(0, kBuildingTavern);
  const int guild = slotOf(0, kBuildingMageGuild);
  const int capitol = slotOf(0, kBuildingBasicHall);
  // Built: check 0, bar 0.
  EXPECT_TRUE(visible(kHallFirstCheck + silo));
  EXPECT_EQ(frameOf(kHallFirstCheck + silo), kHallCheckBuilt);
  EXPECT_EQ(frameOf(kHallFirstBar + silo), kHallBarBuilt);
  EXPECT_EQ(statusAt(kHallFirstPicture + silo), info(4, 0, kBuildingResourceSilo));
  // Buildable without the gold: check 2, bar 2.
  EXPECT_TRUE(visible(kHallFirstCheck + tavern));
  EXPECT_EQ(frameOf(kHallFirstCheck + tavern), kHallCheckNoResources);
  EXPECT_EQ(frameOf(kHallFirstBar + tavern), kHallBarNotNow);
  EXPECT_EQ(statusAt(kHallFirstName + tavern), info(6, 0, kBuildingTavern));
  // Buildable and paid for: no check, bar 1.
  EXPECT_FALSE(visible(kHallFirstCheck + guild));
  EXPECT_EQ(frameOf(kHallFirstBar + guild), kHallBarCanBuy);
  // The status follows the slot, whichever of its items is pointed at: picture, name or check,
  // even a hidden check like this one.
  EXPECT_EQ(statusAt(kHallFirstCheck + guild), info(7, 0, kBuildingMageGuild));
  // The town hall needs the tavern: not yet, check 1, bar 2.
  EXPECT_EQ(hall_->shownBuildings[capitol], kBuildingTownHall);
  EXPECT_EQ(frameOf(kHallFirstCheck + capitol), kHallCheckNotYet);
  EXPECT_EQ(frameOf(kHallFirstBar + capitol), kHallBarNotNow);
  EXPECT_EQ(statusAt(kHallFirstPicture + capitol), info(5, 0, kBuildingTownHall));
  // The close button and other items.
  EXPECT_EQ(statusAt(kHallClose), info(8));
  EXPECT_EQ(statusAt(kHallBackground), info(9));
}

TEST_F(HallTest, ATownThatBuiltTodayOffersNothing) {
  town& place = addTown(1, 0);
  place.builtToday = 1;
  THallWindow& hall = fill(place);
  // One building a day: once builtToday is set, no bit may remain, whatever the town could
  // otherwise build or pay for.
  EXPECT_EQ(gTownManager->buildableNowMask, 0u);
  for (int i = 0; i < hall.slotCount; ++i) {
    EXPECT_TRUE(visible(kHallFirstCheck + i)) << i;
    const int bar = frameOf(kHallFirstBar + i);
    if (!place.IsBuilt(hall.shownBuildings[i])) {
      EXPECT_TRUE(bar == kHallBarNotNow || bar == kHallBarNever) << i;
    }
    // The same text replaces the usual status in every slot, including those whose building
    // already stands.
    EXPECT_EQ(statusAt(kHallFirstPicture + i), GeneralTextOrEmpty(224)) << i;
  }
}

TEST_F(HallTest, AShipyardWithoutWaterAndASecondCapitolCanNeverBeBuilt) {
  town& other = addTown(0, 0, 20, 20);
  // The capitol in this town of the same player is what rules out a second one. The town under
  // test stops at the city hall, so its slot has reached the capitol as the next step.
  build(other, {kBuildingTownHall, kBuildingCityHall, kBuildingCapitol});
  town& place = addTown(0, 0);
  build(place, {kBuildingTownHall, kBuildingCityHall});
  fill(place);
  const int shipyard = slotOf(0, kBuildingShipyard);
  const int hall = slotOf(0, kBuildingBasicHall);
  EXPECT_EQ(frameOf(kHallFirstBar + shipyard), kHallBarNever);
  EXPECT_EQ(statusAt(kHallFirstPicture + shipyard), info(1));
  EXPECT_EQ(hall_->shownBuildings[hall], kBuildingCapitol);
  EXPECT_EQ(frameOf(kHallFirstBar + hall), kHallBarNever);
  EXPECT_EQ(statusAt(kHallFirstPicture + hall), info(0));
}

TEST_F(HallTest, TheCurrentPlayerPaysEvenInAnotherPlayersTown) {
  town& place = addTown(0, 1);
  gCommonBuildingCosts[kBuildingTavern][kGold] = 500;
  // Exactly the price: 500 gold for a cost of 500 must be enough. The town's owner, player 1, has
  // none, so a check against the owner's gold would fail here.
  g().players[0].resources[kGold] = 500;
  g().players[1].resources[kGold] = 0;
  gTurn.currentPlayerIndex = 0;
  EXPECT_TRUE(place.CanAffordBuilding(kBuildingTavern));
  fill(place);
  EXPECT_NE(gTownManager->affordableMask & BuildingBit(kBuildingTavern), 0u);
  gTurn.currentPlayerIndex = 1;
  EXPECT_FALSE(place.CanAffordBuilding(kBuildingTavern));
  gTurn.currentPlayerIndex = 0;
}

TEST_F(HallTest, PointingAtAnItemTwiceWritesTheStatusOnce) {
  town& place = addTown(0, 0);
  fill(place);
  const std::string first = statusAt(kHallFirstPicture + 0);
  EXPECT_FALSE(first.empty());
  // Writes a marker straight into the status line, past PointAt. The qualified name calls
  // heroWindow's own SendCommand without virtual dispatch. If the marker survives the next
  // pointing, nothing was rewritten; moving to the name, another item of the same slot, brings the
  // slot's text back.
  hall_->heroWindow::SendCommand(kEventCommand, kCommandSetText, kHallStatusText,
                                 reinterpret_cast<intptr_t>("marked"));
  EXPECT_EQ(statusAt(kHallFirstPicture + 0), "marked");
  EXPECT_EQ(statusAt(kHallFirstName + 0), first);
}

}  // namespace

namespace {

class GrailTest : public HallTest {
 protected:
  // A town of the first player with a hero of the player carrying the
  // grail in its gate, the player's turn at this machine.
  town& grailTown(bool allowed) {
    town& place = addTown(0, 0);
    if (!allowed) place.allowedBuildings &= ~BuildingBit(kBuildingGrail);
    hero& carrier = heroInGate(place, 7, 0);
    // Artifact 2 is the grail here; the tests look for the same number to see whether the hero
    // still has it.
    carrier.GiveArtifact({2, -1}, false);
    place.visitingHero = 7;
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    gTurn.currentPlayer = &g().players[0];
    return place;
  }
  void TearDown() override {
    // Cleared so the global doesn't go on pointing at this test's player once the game state is
    // taken down.
    gTurn.currentPlayer = nullptr;
    HallTest::TearDown();
  }
  // True only when the hall is the topmost window; a question or warning above it gives false.
  static bool hallOpen() { return dynamic_cast<THallWindow*>(gWindowManager->GetTopWindow()) != nullptr; }
  void escape() {
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
  }
};

TEST_F(GrailTest, OkBuildsTheGrailStructureWithTheHerosGrail) {
  town& place = grailTown(true);
  std::string asked;
  bool hallShown = true;
  // hallShown is read as soon as the call returns. It starts true, so the test also fails if this
  // step never runs.
  screen.Then([&] { gTownManager->OpenHallOrGrail(); hallShown = hallOpen(); });
  answerRequester(&asked);
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(place.id);
  EXPECT_EQ(asked, GeneralTextOrEmpty(598));
  EXPECT_TRUE(place.IsStanding(kBuildingGrail));
  EXPECT_FALSE(g().heroes[7].HasArtifact(2));
  EXPECT_FALSE(hallShown);
}

TEST_F(GrailTest, CancelOpensTheHall) {
  town& place = grailTown(true);
  bool hallShown = false;
  screen.Then([&] { gTownManager->OpenHallOrGrail(); });
  // This Escape cancels the question about the grail; the one after the check closes the hall that
  // opens in its place.
  escape();
  screen.Then([&] { hallShown = hallOpen(); });
  escape();
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(place.id);
  EXPECT_TRUE(hallShown);
  EXPECT_FALSE(place.IsStanding(kBuildingGrail));
  EXPECT_TRUE(g().heroes[7].HasArtifact(2));
}

TEST_F(GrailTest, AForbiddenGrailStructureIsWarnedOfOnceADay) {
  town& place = grailTown(false);
  // Sized at once because answerRequester keeps pointers to the two strings until the screen runs;
  // growing the vector later could leave them dangling.
  std::vector<std::string> warned(2);
  std::vector<bool> hallShown;
  screen.Then([&] { gTownManager->OpenHallOrGrail(); });
  answerRequester(&warned[0]);
  screen.Then([&] { hallShown.push_back(hallOpen()); });
  escape();
  // The second time that day the hall opens at once.
  screen.Then([&] {
    EXPECT_EQ(g().dailyNoticeShown, 1);
    // No answer is queued for this call, since the flag set by the first warning must let the hall
    // open without another.
    gTownManager->OpenHallOrGrail();
  });
  screen.Then([&] { hallShown.push_back(hallOpen()); });
  escape();
  // A new day clears the game's notice flag: the warning comes again.
  screen.Then([&] {
    g().dailyNoticeShown = 0;
    gTownManager->OpenHallOrGrail();
  });
  answerRequester(&warned[1]);
  screen.Then([&] { hallShown.push_back(hallOpen()); });
  escape();
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(place.id);
  EXPECT_EQ(warned, std::vector<std::string>(2, GeneralTextOrEmpty(674)));
  EXPECT_EQ(hallShown, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(g().heroes[7].HasArtifact(2));
}

}  // namespace

namespace {

// The hall, the buy window and the castle opened from the town screen,
// compared with their pictures.
class HallPictureTest : public HallTest {
 protected:
  // Opens the window from inside the running town screen, compares it, then leaves by Escape and
  // the leave button. An empty result means the picture matches, and "(not shown)" that the
  // comparison was never reached. The queued steps refer to locals, which is sound because
  // OpenTownScreen uses them up before this returns.
  std::string pictureOf(town& place, const std::function<void()>& open, const char* golden) {
    std::string compared = "(not shown)";
    screen.Then(open);
    screen.Then([&] { compared = screen.CompareWithGolden(golden); });
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    screen.Click(kLeaveX, kLeaveY);
    screen.MoveTo(2, 2);
    OpenTownScreen(place.id);
    return compared;
  }
};

TEST_F(HallPictureTest, TheHallOfTheFirstType) {
  town& place = addTown(0, 0);
  build(place, {kBuildingFirstDwelling, kBuildingTavern, kBuildingFort});
  gCommonBuildingCosts[kBuildingMarketplace][kGold] = 500;
  EXPECT_EQ(pictureOf(place, [] { gTownManager->OpenHall(); }, "hall_type0.png"), "");
}

TEST_F(HallPictureTest, TheHallOfTheSecondType) {
  town& place = addTown(1, 0);
  build(place, {kBuildingFirstDwelling, kBuildingMageGuild});
  // Set before opening, so the picture shows a hall that has nothing more to offer today.
  place.builtToday = 1;
  EXPECT_EQ(pictureOf(place, [] { gTownManager->OpenHall(); }, "hall_type1.png"), "");
}

TEST_F(HallPictureTest, TheBuyWindow) {
  town& place = addTown(0, 0);
  gCommonBuildingCosts[kBuildingTownHall][0] = 5;
  gCommonBuildingCosts[kBuildingTownHall][kGold] = 2500;
  g().players[0].resources[kGold] = 5000;
  EXPECT_EQ(pictureOf(place, [] { gTownManager->ShowBuyBuildingWindow(kBuildingTownHall, true, false); },
                      "buy_building.png"),
            "");
}

TEST_F(HallPictureTest, TheCastleWithSevenAndWithEightPanels) {
  town& seven = addTown(0, 0);
  // Building 39 is the upgrade of 32, so the third panel is pictured with its upgraded creature.
  build(seven, {kBuildingFort, 30, 31, 32, 39});
  EXPECT_EQ(pictureOf(seven, [] { OpenCastleWindow(); }, "castle_seven.png"), "");
  town& eight = addTown(5, 0, 20, 20);
  build(eight, {kBuildingFort, 30, kBuildingSpecial3});
  // The special building alone leaves the castle at seven panels. The eighth also needs a map
  // dwelling of the same owner with a creature in it, and it must exist before the castle opens.
  dwelling& outside = g().dwellings.emplace_back();
  outside.owner = 0;
  outside.creatures[0] = 20;
  EXPECT_EQ(pictureOf(eight, [] { OpenCastleWindow(); }, "castle_eight.png"), "");
}

}  // namespace
