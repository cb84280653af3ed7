// The castle window: what its panels show for the town's dwellings, its
// title, the seven- and eight-panel layouts, the eighth panel's growth and
// status, and the town screen's eighth creature without a map dwelling.
#include "game/heroes/creature_table.h"
#include "game/town/building_tables.h"
#include "game/town/building_texts.h"
#include "game/town/screens/castle_window.h"
#include "game/town/screens/tavern_window.h"
#include "game/ui/icon_widget.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

}  // namespace
