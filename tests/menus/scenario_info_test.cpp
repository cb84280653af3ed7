// The scenario information pop-up over a game started on a kit map: its
// picture, the player rows and their hot spots, the team flags, the
// difficulty, what a row shows of each choice (also of choices outside
// their tables), the set-up pop-ups behind the right button, and closing.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/spell_table.h"
#include "game/menus/back_buffer_drawing.h"
#include "game/menus/scenario_info.h"
#include "game/menus/selection_window.h"
#include "game/menus/setup_popups.h"
#include "game/menus/setup_widgets.h"
#include "game/net/net_globals.h"
#include "game/resources/text_tables.h"
#include "game/shell/random.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/menus/selection_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {


class ScenarioInfoTest : public SelectionFixture {
 protected:
  void SetUp() override {
    SelectionFixture::SetUp();
    // Hero and creature names, classes and specialties as the program has them.
    for (bool (*load)() : {LoadCreatureTraits, LoadArtifactTraits, LoadHeroTraits, LoadHeroClassTraits,
                           LoadSecondarySkillTraits, LoadSpellTraits, LoadHeroSpecialties}) {
      ASSERT_TRUE(load());
    }
    TSingleSelectionWindow window(kSelectNewGame);
    ASSERT_TRUE(window.SelectEntryByName("small01.qzm"));
    window.SelectEntry(window.selectedRow, false);
    // The computer players' heroes and bonuses are drawn at the start: the
    // same whatever the list read before.
    SeedRandom(1);
    ASSERT_TRUE(window.StartGame());
    world->setup.difficulty = 2;
  }

  // Runs fn inside the pop-up's modal loop, then closes it with Escape.
  void withDialog(const std::function<void(CScenarioInfoDlg&)>& fn) {
    CScenarioInfoDlg dialog;
    screen.MoveTo(5, 5);
    screen.Then([&] { fn(dialog); });
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    dialog.RunModal(false);
    EXPECT_EQ(screen.Pending(), 0u);
  }

  // Colours in the game: exactly those listed.
  void playColours(std::initializer_list<int> colours) {
    for (int colour = 0; colour < kPlayerCount; ++colour) world->setup.playerByte[colour] = kSetupAbsent;
    for (int colour : colours) world->setup.playerByte[colour] = 10;
  }

  // Queues a right press and release over the item; records whether a
  // window was over the dialog between the two.
  void rightPress(CScenarioInfoDlg& dialog, int itemId, std::vector<bool>& opened) {
    const widget* hot = dialog.FindWidget(itemId);
    ASSERT_NE(hot, nullptr);
    const int x = dialog.x + hot->x + 10, y = dialog.y + hot->y + 10;
    screen.RightDown(x, y);
    screen.Then([&opened, &dialog] { opened.push_back(gWindowManager->GetTopWindow() != &dialog); });
    screen.RightUp(x, y);
  }

  // Whether drawing the same thing again over a rectangle of the back
  // buffer leaves it as it was: it was already there.
  bool alreadyDrawn(int x, int y, int width, int height, const std::function<void()>& draw) {
    const uint64_t before = screen.Checksum(x, y, width, height);
    draw();
    return screen.Checksum(x, y, width, height) == before;
  }
  // Whether the row's box holds nothing but its panel: the panel drawn
  // again over it changes nothing.
  bool onlyPanel(CScenarioInfoDlg& dialog, int colour, int row, int boxX, int boxY, int width, int height) {
    const int left = dialog.x, top = dialog.y + 50 * row;
    const std::string panel = std::string("adop") + "rbygopts"[colour] + "pnl.pcx";
    return alreadyDrawn(left + boxX, top + boxY, width, height,
                        [&] { DrawPictureIntoBack(panel.c_str(), left + 54, top + 122, true); });
  }
};

const textWidget* textAt(const heroWindow& window, int x, int y) {
  for (widget* each : window.ownedWidgets) {
    auto* text = dynamic_cast<textWidget*>(each);
    if (text && text->x == x && text->y == y) return text;
  }
  return nullptr;
}

// The whole pop-up on a kit map of three players, at difficulty 2.
TEST_F(ScenarioInfoTest, TheWholePopupOnAKitMap) {
  std::string golden = "not taken";
  withDialog([&](CScenarioInfoDlg&) { golden = screen.CompareWithGolden("scenario_info.png"); });
  EXPECT_EQ(golden, "");
}

// Rows count only the colours in the game, 50 pixels apart, and the hot
// spots follow the rows.
TEST_F(ScenarioInfoTest, ThreePlayersGiveThreeRowsWhateverTheirColours) {
  for (auto colours : {std::vector<int>{0, 1, 2}, std::vector<int>{1, 4, 6}}) {
    playColours({colours[0], colours[1], colours[2]});
    CScenarioInfoDlg dialog;
    for (int colour = 0; colour < kPlayerCount; ++colour) {
      SCOPED_TRACE(colour);
      const auto found = std::find(colours.begin(), colours.end(), colour);
      if (found == colours.end()) {
        EXPECT_EQ(dialog.RowOf(colour), nullptr);
        EXPECT_EQ(dialog.FindWidget(kInfoTownSpotFirst + colour), nullptr);
        continue;
      }
      const int row = static_cast<int>(found - colours.begin());
      ASSERT_NE(dialog.RowOf(colour), nullptr);
      EXPECT_EQ(dialog.RowOf(colour)->row, row);
      const struct {
        int first;
        int x;
      } spots[] = {{kInfoTownSpotFirst, 173}, {kInfoHeroSpotFirst, 249}, {kInfoBonusSpotFirst, 325}};
      for (const auto& spot : spots) {
        const widget* hot = dialog.FindWidget(spot.first + colour);
        ASSERT_NE(dynamic_cast<const CHotspotWidget*>(hot), nullptr);
        EXPECT_EQ(hot->x, spot.x);
        EXPECT_EQ(hot->y, 124 + 50 * row);
        EXPECT_EQ(hot->width, 48);
        EXPECT_EQ(hot->height, 32);
      }
    }
  }
}

// With every player on a team of its own, the local player's flag is the
// only ally; the others are enemies in colour order.
TEST_F(ScenarioInfoTest, PlayersOnTeamsOfTheirOwnAreEnemies) {
  playColours({0, 2, 3, 5});
  for (int colour = 0; colour < kPlayerCount; ++colour) world->header.teams[colour] = static_cast<int8_t>(colour);
  const int local = world->GetLocalPlayerIndex();
  ASSERT_EQ(local, 0);
  CScenarioInfoDlg dialog;
  auto shown = [&](int first) {
    std::vector<int> frames;
    for (int k = 0; k < kPlayerCount; ++k) {
      auto* flag = dynamic_cast<iconWidget*>(dialog.FindWidget(first + k));
      if (flag && (flag->flags & kWidgetVisible)) frames.push_back(flag->frame);
    }
    return frames;
  };
  EXPECT_EQ(shown(kInfoAlliesFirst), std::vector<int>{0});
  EXPECT_EQ(shown(kInfoEnemiesFirst), (std::vector<int>{2, 3, 5}));

  // Allies share a team number.
  world->header.teams[3] = 0;
  dialog.ShowAllyFlags();
  EXPECT_EQ(shown(kInfoAlliesFirst), (std::vector<int>{0, 3}));
  EXPECT_EQ(shown(kInfoEnemiesFirst), (std::vector<int>{2, 5}));
}

TEST_F(ScenarioInfoTest, DifficultyTwoReadsOneHundredThirtyPercentWithTheThirdButtonPressed) {
  CScenarioInfoDlg dialog;
  const textWidget* rating = textAt(dialog, 663, 448);
  ASSERT_NE(rating, nullptr);
  EXPECT_STREQ(rating->GetText(), "130%");
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const widget* difficulty = dialog.FindWidget(kInfoDifficultyFirst + k);
    ASSERT_NE(dynamic_cast<const button*>(difficulty), nullptr);
    EXPECT_TRUE(difficulty->flags & kWidgetDisabled);
    EXPECT_EQ((difficulty->flags & kWidgetHighlighted) != 0, k == 2);
  }
}

const iconWidget* iconAt(const heroWindow& window, int x, int y) {
  for (widget* each : window.ownedWidgets) {
    auto* icon = dynamic_cast<iconWidget*>(each);
    if (icon && icon->x == x && icon->y == y) return icon;
  }
  return nullptr;
}

// The map's size, and the kinds of its conditions (none: the icons' last
// frames), pick the icons' frames.
TEST_F(ScenarioInfoTest, SizeAndConditionIconsShowTheirFrames) {
  struct Case {
    int32_t size;
    uint8_t victory;
    uint8_t loss;
    int sizeFrame, victoryFrame, lossFrame;
  } cases[] = {
      {36, 0, 0, 0, 0, 0},
      {72, 5, 1, 1, 5, 1},
      {108, 10, 2, 2, 10, 2},
      {144, kSetupAbsent, kSetupAbsent, 3, 11, 3},
      {50, kSetupAbsent, 2, 4, 11, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    world->header.mapSize = c.size;
    world->header.victory.kind = c.victory;
    world->header.loss.kind = c.loss;
    CScenarioInfoDlg dialog;
    const auto* size = dynamic_cast<const iconWidget*>(dialog.FindWidget(kInfoMapSize));
    const iconWidget* victory = iconAt(dialog, 417, 302);
    const iconWidget* loss = iconAt(dialog, 417, 359);
    ASSERT_NE(size, nullptr);
    ASSERT_NE(victory, nullptr);
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(size->frame, c.sizeFrame);
    EXPECT_EQ(victory->frame, c.victoryFrame);
    EXPECT_EQ(loss->frame, c.lossFrame);
  }
}

// Items 100-282 take the selection window's block of the help table.
TEST_F(ScenarioInfoTest, ControlsTakeTheirHelpTexts) {
  CScenarioInfoDlg dialog;
  const std::vector<HelpTextPair>& block = gHelpText[2];
  for (int id : {kInfoDifficultyFirst, kInfoBack, kInfoMapSize, kInfoTurnDuration}) {
    SCOPED_TRACE(id);
    ASSERT_LT(static_cast<size_t>(id - 100), block.size());
    const widget* control = dialog.FindWidget(id);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->GetStatusText(), block[id - 100].name);
  }
  EXPECT_EQ(dialog.FindWidget(kInfoHeroSpotFirst)->GetStatusText(), nullptr);
}

// The handicap's name shows in hot-seat and network games only; one
// outside the table shows nothing.
TEST_F(ScenarioInfoTest, HandicapNamesOnlyInHotSeatAndNetworkGames) {
  struct Case {
    int mode;
    bool network;
    uint8_t handicap;
    bool named;
  } cases[] = {
      {kMultiplayerSingle, false, 1, false},
      {kMultiplayerHotSeat, false, 1, true},
      {kMultiplayerSingle, true, 2, true},
      {kMultiplayerHotSeat, false, 3, false},
      {kMultiplayerHotSeat, false, kSetupAbsent, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.network << " " << int(c.handicap));
    gMultiplayerMode = c.mode;
    gNetGameActive = c.network ? 1 : 0;
    world->setup.handicap[0] = c.handicap;
    bool empty = false;
    withDialog([&](CScenarioInfoDlg& dialog) { empty = onlyPanel(dialog, 0, 0, 107, 145, 50, 24); });
    EXPECT_EQ(empty, !c.named);
  }
  gNetGameActive = 0;
}

// A bonus kind still random shows the random picture and text 523; a
// random hero the random portrait and text 524, and no pop-up.
TEST_F(ScenarioInfoTest, RandomBonusAndHeroShowTheirPicturesAndTexts) {
  world->setup.startingBonus[1] = 3;
  world->setup.startingHero[1] = kSetupAbsent;
  bool bonusPicture = false, otherPicture = true, bonusText = false, heroPicture = false, heroText = false;
  withDialog([&](CScenarioInfoDlg& dialog) {
    const int left = dialog.x, top = dialog.y + 50;
    bonusPicture = alreadyDrawn(left + 325, top + 124, 48, 32,
                                [&] { DrawSpriteFrameIntoBack("ScnrStar.def", 10, left + 325, top + 124); });
    bonusText = alreadyDrawn(left + 313, top + 156, 71, 16, [&] {
      DrawTextIntoBack(GeneralTextOrEmpty(523), "tiny.fnt", left + 313, top + 156, 71, 16, 4, 5);
    });
    heroPicture = alreadyDrawn(left + 249, top + 124, 48, 32,
                               [&] { DrawPictureIntoBack("hpsrand6.pcx", left + 249, top + 124, false); });
    heroText = alreadyDrawn(left + 237, top + 156, 71, 16, [&] {
      DrawTextIntoBack(GeneralTextOrEmpty(524), "tiny.fnt", left + 237, top + 156, 71, 16, 4, 5);
    });
    // The check sees a difference: the gold's frame is not what is there.
    otherPicture = alreadyDrawn(left + 325, top + 124, 48, 32,
                                [&] { DrawSpriteFrameIntoBack("ScnrStar.def", 8, left + 325, top + 124); });
  });
  EXPECT_TRUE(bonusPicture);
  EXPECT_TRUE(bonusText);
  EXPECT_TRUE(heroPicture);
  EXPECT_TRUE(heroText);
  EXPECT_FALSE(otherPicture);

  CScenarioInfoDlg dialog;
  std::vector<bool> opened;
  rightPress(dialog, kInfoHeroSpotFirst + 1, opened);
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  dialog.RunModal(false);
  EXPECT_EQ(opened, std::vector<bool>{false});
}

// A right press on a row's town, hero or bonus, or on the teams strip,
// opens its pop-up until the button is let go.
TEST_F(ScenarioInfoTest, RightPressesOpenThePopupsUntilTheRelease) {
  world->setup.townType[0] = 2;
  ASSERT_LT(world->setup.startingHero[0], 128);
  CScenarioInfoDlg dialog;
  struct Spot {
    int itemId;
    std::function<bool(heroWindow*)> isPopup;
  };
  const Spot spots[] = {
      {kInfoTownSpotFirst, [](heroWindow* w) { return dynamic_cast<CTownDlg*>(w) != nullptr; }},
      {kInfoHeroSpotFirst, [](heroWindow* w) { return dynamic_cast<CHeroDlg*>(w) != nullptr; }},
      {kInfoBonusSpotFirst, [](heroWindow* w) { return dynamic_cast<CBonusDlg*>(w) != nullptr; }},
      {kInfoTeamSpot, [](heroWindow* w) { return dynamic_cast<CTeamAlignmentDlg*>(w) != nullptr; }},
  };
  std::vector<bool> up, gone;
  std::string heroGolden = "not taken";
  for (const Spot& spot : spots) {
    const widget* hot = dialog.FindWidget(spot.itemId);
    ASSERT_NE(hot, nullptr);
    const int x = dialog.x + hot->x + 20, y = dialog.y + hot->y + 10;
    screen.RightDown(x, y);
    screen.Then([&, spot] {
      up.push_back(spot.isPopup(gWindowManager->GetTopWindow()));
      if (spot.itemId == kInfoHeroSpotFirst) heroGolden = screen.CompareWithGolden("scenario_info_hero.png");
    });
    screen.RightUp(x, y);
    screen.MoveTo(5, 5);
    screen.Then([&] { gone.push_back(gWindowManager->GetTopWindow() == &dialog); });
  }
  // The back button closes too.
  const widget* back = dialog.FindWidget(kInfoBack);
  ASSERT_NE(back, nullptr);
  screen.Click(dialog.x + back->x + 20, dialog.y + back->y + 20);
  dialog.RunModal(false);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(up, std::vector<bool>(4, true));
  EXPECT_EQ(gone, std::vector<bool>(4, true));
  EXPECT_EQ(heroGolden, "");
}

TEST_F(ScenarioInfoTest, EscapeCloses) {
  CScenarioInfoDlg dialog;
  bool open = false;
  screen.MoveTo(5, 5);
  screen.Then([&] { open = gWindowManager->GetTopWindow() == &dialog; });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  dialog.RunModal(false);
  EXPECT_TRUE(open);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_NE(gWindowManager->GetTopWindow(), &dialog);
}

// Bytes of a loaded set-up outside their tables index nothing: the row
// shows the random pictures and no names, and no pop-up opens.
TEST_F(ScenarioInfoTest, ASetupWithBytesOutsideTheirTablesShowsEmptyTexts) {
  gMultiplayerMode = kMultiplayerHotSeat;
  world->setup.handicap[0] = 7;
  world->setup.townType[0] = 9;
  world->setup.startingHero[0] = 200;
  world->setup.startingBonus[0] = 9;
  world->setup.turnDurationIndex = 30;
  world->header.difficulty = 12;
  struct Box {
    const char* what;
    int x, y, width, height;
  } boxes[] = {{"handicap", 107, 145, 50, 24},
               {"town name", 161, 156, 71, 16},
               {"hero name", 237, 156, 71, 16},
               {"bonus name", 313, 156, 71, 16}};
  std::vector<std::string> named;
  bool townPicture = false, heroPicture = false, bonusPicture = false;
  std::string turnName = "not read", mapDifficulty = "not read";
  withDialog([&](CScenarioInfoDlg& dialog) {
    const int left = dialog.x, top = dialog.y;
    townPicture = alreadyDrawn(left + 173, top + 124, 48, 32,
                               [&] { DrawSpriteFrameIntoBack("itpa.def", 0, left + 173, top + 124); });
    heroPicture = alreadyDrawn(left + 249, top + 124, 48, 32,
                               [&] { DrawPictureIntoBack("hpsrand6.pcx", left + 249, top + 124, false); });
    bonusPicture = alreadyDrawn(left + 325, top + 124, 48, 32,
                                [&] { DrawSpriteFrameIntoBack("ScnrStar.def", 10, left + 325, top + 124); });
    // The panel drawn again covers the pictures, so the texts come last.
    for (const Box& box : boxes) {
      if (!onlyPanel(dialog, 0, 0, box.x, box.y, box.width, box.height)) named.push_back(box.what);
    }
    turnName = textAt(dialog, 253, 550)->GetText();
    mapDifficulty = textAt(dialog, 411, 448)->GetText();
  });
  EXPECT_EQ(named, std::vector<std::string>{});
  EXPECT_TRUE(townPicture);
  EXPECT_TRUE(heroPicture);
  EXPECT_TRUE(bonusPicture);
  EXPECT_EQ(turnName, "");
  EXPECT_EQ(mapDifficulty, "");

  CScenarioInfoDlg dialog;
  std::vector<bool> opened;
  rightPress(dialog, kInfoTownSpotFirst, opened);
  rightPress(dialog, kInfoHeroSpotFirst, opened);
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  dialog.RunModal(false);
  EXPECT_EQ(opened, (std::vector<bool>{false, false}));
}

}  // namespace
