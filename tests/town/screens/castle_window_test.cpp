// The castle window: what its panels show for the town's dwellings, its
// title, the seven- and eight-panel layouts, the eighth panel's growth and
// status, recruiting by a press on a panel (the eighth's too), and the
// town screen's eighth creature without a map dwelling.
#include "game/heroes/creature_table.h"
#include "game/town/building_tables.h"
#include "game/town/building_texts.h"
#include "game/town/screens/castle_window.h"
#include "game/town/screens/tavern_window.h"
#include "game/shell/shell_hooks.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/resource_display.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace town_testing;

namespace {

class CastleTest : public TownScreenTest {
 protected:
  void SetUp() override {
    TownScreenTest::SetUp();
    ASSERT_TRUE(LoadCastleInfoText());
    ASSERT_TRUE(LoadTownCommandText());
  }
  void TearDown() override {
    castle_.reset();
    gTownDialogOpen = 0;
    TownScreenTest::TearDown();
  }
  TCastleWindow& open(town& place) {
    gTownManager->currentTown = &place;
    for (int i = 0; i < 7; ++i) gTownManager->shownDwellings[i] = static_cast<uint8_t>(i);
    castle_ = std::make_unique<TCastleWindow>();
    castle_->Fill();
    return *castle_;
  }
  std::string textOf(int itemId) {
    auto* text = dynamic_cast<textWidget*>(castle_->FindWidget(itemId));
    return text ? text->GetText() : "(none)";
  }
  std::unique_ptr<TCastleWindow> castle_;
};

TEST_F(CastleTest, AnUpgradedDwellingShowsItsCreatureInItsPanel) {
  town& place = addTown(0, 0);
  build(place, {kBuildingFort, 32, 39});
  TCastleWindow& castle = open(place);
  EXPECT_EQ(gTownManager->shownDwellings[2], 9);
  auto* picture = dynamic_cast<iconWidget*>(castle.FindWidget(kCastleFirstPicture + 2));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->frame, 39);
  const creatureTraits* upgraded = GetCreatureTraits(gTownDwellingCreatures[0][9]);
  EXPECT_EQ(textOf(kCastleFirstCreatureName + 2), upgraded->pluralName);
  EXPECT_EQ(textOf(kCastleFirstAttack + 2), std::to_string(upgraded->attack));
  EXPECT_EQ(textOf(kCastleFirstDwellingName + 2), GetBuildingName(0, 39));
  EXPECT_EQ(textOf(kCastleFirstAvailable + 2),
            GeneralTextOrEmpty(218) + " " + std::to_string(place.available[9]));
  // An unbuilt dwelling shows no count and no growth.
  EXPECT_EQ(textOf(kCastleFirstAvailable + 3), "");
  EXPECT_EQ(textOf(kCastleFirstGrowth + 3), "");
  EXPECT_EQ(gTownDialogOpen, 1);
}

TEST_F(CastleTest, TheTitleNamesTheFortLevel) {
  for (int level : {kBuildingCitadel, kBuildingCastle}) {
    g().towns.clear();
    town& place = addTown(0, -1);
    build(place, {kBuildingFort, kBuildingCitadel});
    if (level == kBuildingCastle) build(place, {kBuildingCastle});
    TCastleWindow& castle = open(place);
    EXPECT_EQ(castle.fortBuilding, level);
    EXPECT_EQ(textOf(kCastleBackground), GetBuildingName(0, level));
  }
}

TEST_F(CastleTest, SevenPanelsCentreTheLastAndHaveNoEighth) {
  town& place = addTown(5, 0);
  build(place, {kBuildingFort, kBuildingSpecial3});
  TCastleWindow& castle = open(place);
  EXPECT_FALSE(castle.eightPanels);
  for (int item = 8; item <= 136; item += 8) EXPECT_EQ(castle.FindWidget(item), nullptr) << item;
  EXPECT_EQ(castle.FindWidget(kCastleFirstBorder + 6)->x, 206);
}

TEST_F(CastleTest, TheEighthPanelGrowsByNothingAndHasNoStatus) {
  town& place = addTown(5, 0);
  build(place, {kBuildingFort, kBuildingSpecial3});
  dwelling& outside = g().dwellings.emplace_back();
  outside.owner = 0;
  outside.creatures[0] = 20;
  TCastleWindow& castle = open(place);
  ASSERT_TRUE(castle.eightPanels);
  EXPECT_EQ(castle.FindWidget(kCastleFirstBorder + 7)->x, 10 + 394);
  EXPECT_EQ(textOf(kCastleFirstGrowth + 7), "0");
  EXPECT_EQ(textOf(kCastleFirstCreatureName + 7), GetCreatureTraits(place.extraCreature)->pluralName);
  castle.ShowItemHelp(kCastleFirstBorder + 7);
  EXPECT_EQ(textOf(kCastleStatusText), "");
  castle.ShowItemHelp(kCastleFirstLabel + 8 * 2 + 7);
  EXPECT_EQ(textOf(kCastleStatusText), gCastleInfoText[2]);
}

TEST_F(CastleTest, WithoutAMapDwellingTheEighthCreatureIsRefused) {
  town& place = addTown(5, 0);
  build(place, {kBuildingSpecial3});
  gTownManager->currentTown = &place;
  std::string said;
  answerRequester(&said);
  gTownManager->RecruitExtraCreature();
  EXPECT_EQ(said, gTownCommandText[30]);
}

// The castle opened from the town screen, with the resource bar reading
// the players' resources: a press on a panel recruits the most there are.
class CastleRecruitTest : public CastleTest {
 protected:
  void SetUp() override {
    CastleTest::SetUp();
    gResourceBarSource.amounts = [](int player, int32_t amounts[kResourceKinds]) {
      for (int r = 0; r < kResourceKinds; ++r) amounts[r] = gGame->players[player].resources[r];
      return true;
    };
    for (int r = 0; r < kResourceKinds; ++r) g().players[0].resources[r] = 100000;
    // A person at this machine buys.
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    gTurn.currentPlayer = &g().players[0];
    // The recruit window runs as a manager of its own beside these two.
    savedMouse_ = gMouseHooks.manager;
    savedWindows_ = gWindowHooks.manager;
    gMouseHooks.manager = gMouseManager;
    gWindowHooks.manager = gWindowManager;
  }
  void TearDown() override {
    gMouseHooks.manager = savedMouse_;
    gWindowHooks.manager = savedWindows_;
    gResourceBarSource = ResourceBarSource{};
    CastleTest::TearDown();
  }
  baseManager* savedMouse_ = nullptr;
  baseManager* savedWindows_ = nullptr;
  static TCastleWindow* openCastle() { return dynamic_cast<TCastleWindow*>(gTownManager->openDialog); }
  // Every text of the open castle and of its resource bar, by item.
  static std::map<int, std::string> shownTexts() {
    std::map<int, std::string> texts;
    TCastleWindow* castle = openCastle();
    if (!castle) return texts;
    for (int item = 1; item <= kCastleStatusText; ++item) {
      if (auto* text = dynamic_cast<textWidget*>(castle->FindWidget(item))) texts[item] = text->GetText();
    }
    for (int r = 0; r < kResourceKinds && castle->resourceBar; ++r) {
      texts[1001 + r] = castle->resourceBar->amountTexts[r]->GetText();
    }
    return texts;
  }
  // Opens the town's castle, presses the panel (left or right), takes the
  // most the recruit window offers and leaves; the texts before and after
  // the purchase.
  void recruitAt(town& place, int panel, bool right) {
    const int x = (panel % 2 ? 10 + 394 : 10) + 80, y = 22 + 133 * (panel / 2) + 60;
    screen.Then([] { OpenCastleWindow(); });
    screen.MoveTo(x, y);
    screen.Then([this] { before = shownTexts(); });
    if (right) {
      screen.RightDown(x, y);
      screen.RightUp(x, y);
    } else {
      screen.Click(x, y);
    }
    screen.Key('m', 'm');
    screen.KeyUp('m', 'm');
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
    screen.Then([this] { after = shownTexts(); });
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    screen.Click(kLeaveX, kLeaveY);
    OpenTownScreen(place.id);
    EXPECT_EQ(screen.Pending(), 0u);
  }
  // The items whose texts the purchase changed.
  std::vector<int> changed() const {
    std::vector<int> items;
    for (const auto& [item, text] : after) {
      auto was = before.find(item);
      if (was == before.end() || was->second != text) items.push_back(item);
    }
    return items;
  }
  std::map<int, std::string> before, after;
};

// Panel 2 of a town whose level-3 dwelling is upgraded recruits from
// dwelling 9; a right press does as a left; the purchase changes that
// panel's count and the gold and the second resource of the bar, nothing
// else.
TEST_F(CastleRecruitTest, APressOnAPanelRecruitsFromItsDwellingAndChangesOnlyItsCount) {
  const int creature = gTownDwellingCreatures[0][9];
  const creatureTraits* traits = GetCreatureTraits(creature);
  ASSERT_NE(traits, nullptr);
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right press" : "left press");
    g().towns.clear();
    g().players[0].townCount = 0;
    town& home = addTown(0, 0);
    build(home, {kBuildingFort, 32, 39});
    home.available[9] = 4;
    home.available[2] = 3;
    for (int r = 0; r < kResourceKinds; ++r) g().players[0].resources[r] = 100000;
    recruitAt(home, 2, right);
    EXPECT_EQ(home.GetGarrisonArmy().CountOfType(creature), 4);
    EXPECT_EQ(home.available[9], 0);
    EXPECT_EQ(home.available[2], 3);
    std::vector<int> expected = {kCastleFirstAvailable + 2};
    for (int r = 0; r < kResourceKinds; ++r) {
      if (traits->cost[r] != 0) expected.push_back(1001 + r);
    }
    EXPECT_EQ(changed(), expected);
    EXPECT_EQ(after[kCastleFirstAvailable + 2], GeneralTextOrEmpty(218) + " 0");
  }
}

// The eighth panel recruits the map dwelling's creature into the garrison
// and shows what is left.
TEST_F(CastleRecruitTest, TheEighthPanelRecruitsTheMapDwellingsCreature) {
  town& place = addTown(5, 0);
  build(place, {kBuildingFort, kBuildingSpecial3});
  dwelling& outside = g().dwellings.emplace_back();
  outside.owner = 0;
  outside.creatures[0] = 20;
  place.PickRandomOwnedDwellingCreature();
  ASSERT_EQ(place.extraCreature, 20);
  place.extraAvailable = 5;
  recruitAt(place, 7, false);
  EXPECT_EQ(place.GetGarrisonArmy().CountOfType(20), 5);
  EXPECT_EQ(place.extraAvailable, 0);
  ASSERT_FALSE(changed().empty());
  EXPECT_EQ(changed().front(), kCastleFirstAvailable + 7);
  EXPECT_EQ(after[kCastleFirstAvailable + 7], GeneralTextOrEmpty(218) + " 0");
}

}  // namespace
