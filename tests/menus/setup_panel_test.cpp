// The set-up panel of the selection window on the kit's maps: how colours
// are handed out (single player, hot seat), the bonus and town arrows, the
// start's refusals and a started single-player and hot-seat game, the hot
// spots and the information pop-ups, and the condition texts.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/menus/condition_texts.h"
#include "game/menus/player_slots.h"
#include "game/menus/selection_window.h"
#include "game/menus/setup_popups.h"
#include "game/menus/setup_widgets.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/net/sk_net_play.h"
#include "game/net/sk_packet.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/game_transfer.h"
#include "game/state/network_play.h"
#include "game/state/scenario_map.h"
#include "game/state/transfer_messages.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "tests/menus/selection_fixture.h"
#include "tests/net/hosted_game.h"
#include "tests/support/screen_harness.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

using testing_support::ScreenHarness;

namespace {

class SetupPanelTest : public SelectionFixture {
 protected:
  // The window's entry of the named map, selected; null when not listed.
  static scenarioListEntry* select(TSingleSelectionWindow& window, const char* name) {
    if (!window.SelectEntryByName(name)) return nullptr;
    window.SelectEntry(window.selectedRow, false);
    return const_cast<scenarioListEntry*>(window.EntryOfRow(window.selectedRow));
  }
  // Selects the entry again after a test changed it.
  static void reselect(TSingleSelectionWindow& window) {
    const int row = window.selectedRow;
    window.selectedRow = -1;
    window.SelectEntry(row, false);
  }
  static void command(TSingleSelectionWindow& window, int itemId) {
    uiEvent event = MakeCommand(kCommandClicked, itemId);
    window.OnSlotCommand(&event, false);
  }
  static void setHeroChoice(scenarioListEntry& entry, int colour, bool choice) {
    entry.header.players[colour].hasMainTown = choice ? 1 : 0;
    entry.header.players[colour].extraByte = 0;
    entry.header.players[colour].hero = -1;
  }

};

TEST_F(SetupPanelTest, SinglePlayerTakesAColourAHumanMayPlay) {
  TSingleSelectionWindow window(kSelectNewGame);
  // b: colours a human or the computer may play: the first one.
  ASSERT_NE(select(window, "small00.qzm"), nullptr);
  ASSERT_NE(window.GetLocalSlot(), nullptr);
  EXPECT_EQ(window.LocalColour(), 0);

  // a: the first colour only a human may play, kept so; the later
  // human-only colours go to the computer.
  scenarioListEntry* entry = select(window, "duel.qzm");
  ASSERT_NE(entry, nullptr);
  entry->header.players[0].canBeHuman = 0;
  entry->header.players[0].canBeComputer = 1;
  entry->header.players[1] = entry->header.players[0];
  entry->header.players[1].canBeHuman = 1;
  entry->header.players[1].canBeComputer = 0;
  entry->header.players[2] = entry->header.players[1];
  entry->setup.handicap[2] = 0;
  reselect(window);
  EXPECT_EQ(window.LocalColour(), 1);
  EXPECT_TRUE(world->header.players[1].canBeHuman);
  EXPECT_FALSE(world->header.players[1].canBeComputer);
  EXPECT_FALSE(world->header.players[2].canBeHuman);
  EXPECT_TRUE(world->header.players[2].canBeComputer);

  // c: no colour a human may play: the first computer colour becomes the
  // player's, playable by a human.
  for (mapHeaderPlayer& player : entry->header.players) player.canBeHuman = 0;
  entry->header.players[0].canBeComputer = 0;
  entry->header.players[1].canBeComputer = entry->header.players[2].canBeComputer = 1;
  reselect(window);
  EXPECT_EQ(window.LocalColour(), 1);
  EXPECT_TRUE(world->header.players[1].canBeHuman);
  EXPECT_FALSE(world->header.players[1].canBeComputer);
}

TEST_F(SetupPanelTest, HotSeatNamesBecomeThePlayersOfTheColours) {
  gMultiplayerMode = kMultiplayerHotSeat;
  gHotSeatNames = std::make_unique<hotSeatNames>();
  for (const char* name : {"Ann", "Bob", "Cid"}) std::strcpy(gHotSeatNames->names[gHotSeatNames->count++], name);
  TSingleSelectionWindow window(kSelectNewGame);
  ASSERT_NE(select(window, "small02.qzm"), nullptr);  // four colours
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(window.slots.players[i].netId, i + 1);
    EXPECT_EQ(window.slots.players[i].colour, i);
  }
  EXPECT_EQ(window.slots.players[0].name, "Ann");
  EXPECT_EQ(window.slots.FindByColour(3), nullptr);
  EXPECT_EQ(window.GetLocalSlot(), &window.slots.players[0]);
}

TEST_F(SetupPanelTest, BonusArrowsSkipWhatTheRowCannotHave) {
  TSingleSelectionWindow window(kSelectNewGame);
  scenarioListEntry* entry = select(window, "small00.qzm");
  ASSERT_NE(entry, nullptr);
  playerSlot& slot = window.SlotOf(0);
  ASSERT_EQ(window.GetSlotTown(0), -1);  // a free town starts random
  struct Case {
    bool hero;
    int town;
    int from;
    int item;
    int expected;
  };
  const Case cases[] = {
      {false, -1, kBonusGold, kSlotBonusLeftFirst, kBonusRandom},    // no artifact without a hero
      {false, -1, kBonusRandom, kSlotBonusRightFirst, kBonusGold},   // ... either way
      {true, -1, kBonusRandom, kSlotBonusLeftFirst, kBonusGold},     // a random town has no resource
      {true, -1, kBonusGold, kSlotBonusRightFirst, kBonusRandom},    // ... either way
      {true, -1, kBonusGold, kSlotBonusLeftFirst, kBonusArtifact},   // a hero may have the artifact
      {true, 2, kBonusRandom, kSlotBonusLeftFirst, kBonusResource},  // a town has its resource
      {true, 2, kBonusArtifact, kSlotBonusLeftFirst, kBonusRandom},  // below artifact: random
  };
  for (const Case& c : cases) {
    setHeroChoice(*entry, 0, c.hero);
    entry->header.players[0].allowedTownTypes = 0xFF;
    reselect(window);
    slot.town = c.town;
    slot.bonus = c.from;
    command(window, c.item);
    EXPECT_EQ(slot.bonus, c.expected) << c.hero << " " << c.town << " " << c.from << " " << c.item;
  }
}

TEST_F(SetupPanelTest, TownArrowsRingThroughTheAllowedTownsAndRandom) {
  TSingleSelectionWindow window(kSelectNewGame);
  scenarioListEntry* entry = select(window, "small00.qzm");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->header.players[0].townFlag);
  entry->header.players[0].allowedTownTypes = 0x05;
  reselect(window);
  std::vector<int> towns;
  for (int i = 0; i < 4; ++i) {
    command(window, kSlotTownLeftFirst);
    towns.push_back(window.GetSlotTown(0));
  }
  EXPECT_EQ(towns, (std::vector<int>{2, 0, -1, 2}));
  // Without the free-town flag, a choice of towns steps between them only.
  entry->header.players[0].townFlag = 0;
  reselect(window);
  EXPECT_TRUE(window.HasTownChoice(0));
  EXPECT_EQ(window.GetSlotTown(0), 0);
  command(window, kSlotTownRightFirst);
  EXPECT_EQ(window.GetSlotTown(0), 2);
  command(window, kSlotTownRightFirst);
  EXPECT_EQ(window.GetSlotTown(0), 0);
  // An empty mask ends in random at once.
  entry->header.players[0].townFlag = 1;
  entry->header.players[0].allowedTownTypes = 0;
  reselect(window);
  command(window, kSlotTownLeftFirst);
  command(window, kSlotTownRightFirst);
  EXPECT_EQ(window.GetSlotTown(0), -1);
}

TEST_F(SetupPanelTest, TheStartRefusesWhatCannotStart) {
  TSingleSelectionWindow window(kSelectNewGame);
  ASSERT_NE(select(window, "small00.qzm"), nullptr);
  int requesters = 0;
  auto answerOnce = [&] {
    screen.MoveTo(5, 5);
    screen.Then([&] {
      if (gWindowManager->GetTopWindow() != &window) ++requesters;
    });
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
  };
  // No colour for the player here.
  window.GetLocalSlot()->colour = -1;
  answerOnce();
  EXPECT_FALSE(window.StartGame());
  window.GetLocalSlot()->colour = 0;
  // No row to start.
  const int rows = window.filteredRows;
  window.filteredRows = 0;
  answerOnce();
  EXPECT_FALSE(window.StartGame());
  window.filteredRows = rows;
  // Hot seat with one coloured player.
  gMultiplayerMode = kMultiplayerHotSeat;
  answerOnce();
  EXPECT_FALSE(window.StartGame());
  gMultiplayerMode = kMultiplayerSingle;
  EXPECT_EQ(requesters, 3);
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(SetupPanelTest, StartSetsUpTheChosenGame) {
  TSingleSelectionWindow window(kSelectNewGame);
  ASSERT_NE(select(window, "small00.qzm"), nullptr);
  command(window, kSlotTownRightFirst);
  const int town = window.GetSlotTown(0);
  ASSERT_GE(town, 0);
  command(window, kSlotHeroRightFirst);
  const int hero = window.GetSlotHero(0);
  ASSERT_TRUE(IsValidHeroId(hero));
  EXPECT_EQ(gHeroTraits[hero].heroClass / 2, town);
  command(window, kSlotBonusRightFirst);
  command(window, kSlotHandicapFirst);
  const int bonus = window.SlotOf(0).bonus;
  ASSERT_TRUE(window.StartGame());
  // The handicap goes to the colour in the game; an absent colour stays
  // absent.
  EXPECT_EQ(world->setup.handicap[0], 1);
  EXPECT_EQ(world->setup.handicap[5], 255);
  EXPECT_EQ(gNewGameMapName, "small00.qzm");
  // The chosen hero starts with the player.
  EXPECT_EQ(world->setup.startingHero[0], hero);
  EXPECT_EQ(gStartingBonusChoice[0], bonus);
  EXPECT_EQ(world->setup.townType[0], town);
  EXPECT_EQ(gOwnPlayerIndex, 0);
  EXPECT_TRUE(world->players[0].human);
  EXPECT_TRUE(world->players[0].playsHere);
  EXPECT_FALSE(world->players[1].human);
  EXPECT_EQ(gTurn.currentPlayerIndex, 0);
  EXPECT_EQ(world->heroOwner[hero], 0);
  EXPECT_EQ(world->DaysPlayed(), 1);
}

TEST_F(SetupPanelTest, HotSeatStartMakesBothColoursHuman) {
  gMultiplayerMode = kMultiplayerHotSeat;
  gHotSeatNames = std::make_unique<hotSeatNames>();
  for (const char* name : {"Ann", "Bob"}) std::strcpy(gHotSeatNames->names[gHotSeatNames->count++], name);
  TSingleSelectionWindow window(kSelectNewGame);
  ASSERT_NE(select(window, "small00.qzm"), nullptr);
  ASSERT_TRUE(window.StartGame());
  EXPECT_EQ(gHumanPlayerCount, 2);
  for (int colour : {0, 1}) {
    EXPECT_TRUE(world->players[colour].human) << colour;
    EXPECT_TRUE(world->players[colour].playsHere) << colour;
  }
  EXPECT_EQ(world->GetPlayerName(1), "Bob");
  EXPECT_EQ(gTurn.viewPlayerIndex, gTurn.currentPlayerIndex);
  EXPECT_EQ(gTurn.localPlayerBit, 1 << gTurn.currentPlayerIndex);
}

TEST(SetupHotspot, PressesBecomeCommands) {
  heroWindow window(100, 50, 200, 200, 0);
  CHotspotWidget spot(10, 10, 48, 32, 300);
  window.AddWidget(&spot);
  struct Case {
    int type;
    int x;
    int y;
    bool disabled;
    int answer;
    int subtype;
    int flags;
  };
  const Case cases[] = {
      {kEventLeftDown, 120, 70, false, kEventAct, kCommandPressed, 0},
      {kEventLeftUp, 120, 70, false, kEventAct, kCommandClicked, 0},
      {kEventRightDown, 157, 91, false, kEventAct, kCommandHelp, kEventFromRightButton},
      {kEventRightUp, 120, 70, false, kEventNotTaken, 0, 0},  // a right press leaves no click
      {kEventLeftDown, 158, 70, false, kEventNotTaken, 0, 0},  // outside
      {kEventLeftDown, 120, 70, true, kEventNotTaken, 0, 0},   // disabled: not for left presses
      {kEventRightDown, 120, 70, true, kEventAct, kCommandHelp, kEventFromRightButton},
  };
  for (const Case& c : cases) {
    spot.flags = c.disabled ? (kWidgetInitialFlags | kWidgetDisabled) : (spot.flags & ~kWidgetDisabled);
    uiEvent event = MakeEvent(c.type, c.x, c.y);
    event.x = c.x;
    event.y = c.y;
    const int answer = spot.HandleMessage(&event);
    EXPECT_EQ(answer, c.answer) << c.type << " " << c.x;
    if (answer != kEventAct) continue;
    EXPECT_EQ(event.type, kEventCommand);
    EXPECT_EQ(event.subtype, c.subtype);
    EXPECT_EQ(event.itemId, 300);
    EXPECT_EQ(event.flags, c.flags);
  }
  window.RemoveWidget(&spot);
}

TEST_F(SetupPanelTest, PopupsTakeTheirSizesAndWrapFrames) {
  CSprite* arrows = ResourceManager::GetSprite("adoplfa.def");
  ASSERT_NE(arrows, nullptr);
  ASSERT_EQ(arrows->FrameCount(0), 4);
  EXPECT_EQ(CSpriteWidget(0, 0, 11, 24, arrows, 5).frame, 1);
  EXPECT_EQ(CSpriteWidget(0, 0, 11, 24, arrows, -1).frame, 3);
  EXPECT_EQ(CSpriteWidget(0, 0, 11, 24, nullptr, 5).frame, 0);
  {
    CBonusDlg bonus;
    EXPECT_TRUE(bonus.Init("Gold", arrows, 5, "500", "More gold."));
    EXPECT_EQ(bonus.width, 256);
    EXPECT_EQ(bonus.height, 192);
  }
  ResourceManager::ReleaseSprite(arrows);

  // Two teams of four, then every colour on its own team.
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    world->setup.playerByte[colour] = 10;
    world->header.teams[colour] = static_cast<int8_t>(colour % 2);
  }
  world->setup.playerByte[7] = 255;
  {
    CTeamAlignmentDlg teams;
    EXPECT_EQ(teams.teamCount, 2);
    EXPECT_EQ(teams.teams[0], 0x55);
    EXPECT_EQ(teams.teams[1], 0x2A);
    EXPECT_EQ(teams.CountTeamPlayers(1), 3);
    EXPECT_TRUE(teams.Init());
    EXPECT_EQ(teams.width, 256);
    EXPECT_EQ(teams.height, 192);
  }
  world->setup.playerByte[7] = 10;
  for (int colour = 0; colour < kPlayerCount; ++colour) world->header.teams[colour] = static_cast<int8_t>(colour);
  CTeamAlignmentDlg eight;
  EXPECT_EQ(eight.teamCount, 8);
  EXPECT_TRUE(eight.Init());
  EXPECT_EQ(eight.height, 512);
}

TEST_F(SetupPanelTest, ConditionTextsByKind) {
  world->header.mapSize = 36;
  auto victory = [&](auto change) {
    world->header.victory = victoryCondition{};
    change(world->header.victory);
    return DescribeVictoryCondition(*world);
  };
  auto general = [](int text) { return GeneralTextOrEmpty(text); };
  world->header.victory.kind = kNoCondition;
  EXPECT_EQ(DescribeVictoryCondition(*world), general(235));
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 0, v.artifact = 2, v.allowNormalVictory = 1; }),
            general(231) + general(234));
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 2, v.amount = 500, v.resource = 6; }),
            FormatString(general(233).c_str(), 500, gResourceNames[6]));
  // The grail anywhere names no town.
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 4, v.townX = 1023, v.townY = 1023, v.townLevel = 15; }),
            general(321));
  // Values outside their tables and positions without a town give empty
  // names.
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 0, v.artifact = 100000; }),
            FormatString(general(232).c_str(), ""));
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 1, v.creatureType = 122, v.creatureCount = 3; }),
            FormatString(general(323).c_str(), 3, ""));
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 2, v.resource = -4; }), FormatString(general(233).c_str(), 0, ""));
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 3, v.townX = 5; }), FormatString(general(319).c_str(), ""));
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 5, v.hero = -1; }), FormatString(general(230).c_str(), ""));
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 6; }),
            FormatString(general(229).c_str(), general(49).c_str(), ""));
  // Kind 7: the region by the monster's column, the wording by its level.
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 7, v.creatureType = 0, v.monsterX = 2; }),
            FormatString(general(322).c_str(), CreatureName(0, true), ArrayTextOrEmpty(150).c_str()));
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 7, v.creatureType = 300, v.monsterX = 30, v.monsterLevel = 1; }),
            FormatString(general(669).c_str(), "", ArrayTextOrEmpty(146).c_str()));
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 7, v.monsterX = 18; }),
            FormatString(general(322).c_str(), CreatureName(0, true), ArrayTextOrEmpty(151).c_str()));
  EXPECT_EQ(victory([](victoryCondition& v) { v.kind = 11, v.allowNormalVictory = 1; }), general(234));

  struct Days {
    int days;
    int month, week, day;
  };
  for (const Days& d : {Days{1, 1, 1, 1}, Days{29, 2, 1, 1}, Days{36, 2, 2, 1}}) {
    world->header.loss = lossCondition{};
    world->header.loss.kind = 2;
    world->header.loss.days = static_cast<uint16_t>(d.days);
    EXPECT_EQ(DescribeLossCondition(*world), FormatString(general(227).c_str(), d.month, d.week, d.day)) << d.days;
  }
  world->header.loss.kind = kNoCondition;
  EXPECT_EQ(DescribeLossCondition(*world), general(228));
  world->header.loss.kind = 1;
  world->header.loss.hero = 5000;
  EXPECT_EQ(DescribeLossCondition(*world), FormatString(general(226).c_str(), ""));
  world->header.loss.kind = 9;
  EXPECT_EQ(DescribeLossCondition(*world), "");
}

TEST_F(SetupPanelTest, TheHeaderCopyKeepsTheTargetsConditions) {
  mapHeader source;
  source.name = "Copied";
  source.mapSize = 72;
  source.victory.kind = 3;
  source.loss.kind = 1;
  mapHeader target;
  target.victory.kind = 8;
  target.loss.kind = 2;
  CopyScenarioHeader(target, source);
  EXPECT_EQ(target.name, "Copied");
  EXPECT_EQ(target.mapSize, 72);
  EXPECT_EQ(target.victory.kind, 8);
  EXPECT_EQ(target.loss.kind, 2);
}

}  // namespace

namespace {

// The caption over the enemies' flags.
constexpr int kEnemiesCaptionItem = 324;

TEST_F(SetupPanelTest, ThePanelOnTheKitsTwoColourMap) {
  gSelectionState.lastScenarioName = "small00.qzm";
  TSingleSelectionWindow window(kSelectNewGame);
  std::string golden;
  screen.Key('a');
  screen.KeyUp('a');
  screen.MoveTo(5, 5);
  bool enemiesCaption = false;
  screen.Then([&] {
    golden = screen.CompareWithGolden("setup_panel.png");
    enemiesCaption = window.FindWidget(kEnemiesCaptionItem)->IsVisible();
  });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  EXPECT_TRUE(window.setupShown);
  EXPECT_TRUE(enemiesCaption) << "the enemies' flags are named as the allies' are";
  EXPECT_EQ(golden, "");
}

}  // namespace

namespace {

TEST_F(SetupPanelTest, LoadingAHotSeatGameSkipsEliminatedColours) {
  gMultiplayerMode = kMultiplayerHotSeat;
  gHotSeatNames = std::make_unique<hotSeatNames>();
  for (const char* name : {"Ann", "Bob", "Cid"}) std::strcpy(gHotSeatNames->names[gHotSeatNames->count++], name);
  TSingleSelectionWindow window(kSelectNewGame);
  scenarioListEntry* entry = select(window, "small02.qzm");  // four colours
  ASSERT_NE(entry, nullptr);
  window.loadMode = true;
  entry->eliminated[1] = 1;
  entry->humanFlags[1] = entry->humanFlags[2] = 1;
  window.ResetSlotColours();
  // The saved game's human colour still in it first, then the others in
  // colour order; the eliminated colour goes to nobody.
  EXPECT_EQ(window.slots.players[0].colour, 2);
  EXPECT_EQ(window.slots.players[1].colour, 0);
  EXPECT_EQ(window.slots.players[2].colour, 3);
  EXPECT_FALSE(world->header.players[1].canBeHuman);
  EXPECT_FALSE(window.IsColourShown(1));
  EXPECT_EQ(window.GetSlotRowPosition(2), 1);
}

TEST_F(SetupPanelTest, DeletingASavedGameAsksFirst) {
  const std::string folder = std::string(zanthe_getprefpath()) + "/games/";
  std::filesystem::create_directories(folder);
  TSingleSelectionWindow window(kSelectNewGame);
  window.loadMode = true;
  const char* const names[] = {"c.gm1", "a.gm1", "b.gm1"};
  window.entries.assign(3, scenarioListEntry{});
  for (int i = 0; i < 3; ++i) {
    window.entries[i].fileName = names[i];
    std::ofstream(folder + names[i]) << "saved";
  }
  window.entryCount = 3;
  window.SortList(1, false, false);
  window.SelectEntry(1, false);  // b.gm1
  ASSERT_EQ(window.EntryOfRow(1)->fileName, "b.gm1");
  // Cancel keeps it.
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  window.DeleteSelectedSavedGame();
  EXPECT_TRUE(std::filesystem::exists(folder + "b.gm1"));
  EXPECT_EQ(window.entryCount, 3);
  // OK deletes it and the list is sorted again from the first row.
  window.SelectEntry(1, false);
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  window.DeleteSelectedSavedGame();
  EXPECT_FALSE(std::filesystem::exists(folder + "b.gm1"));
  EXPECT_TRUE(std::filesystem::exists(folder + "a.gm1"));
  EXPECT_EQ(window.entryCount, 2);
  EXPECT_EQ(window.selectedRow, 0);
  EXPECT_EQ(window.EntryOfRow(0)->fileName, "a.gm1");
  EXPECT_EQ(window.EntryOfRow(1)->fileName, "c.gm1");
  EXPECT_EQ(screen.Pending(), 0u);
  // Not in a new game's list.
  window.loadMode = false;
  window.DeleteSelectedSavedGame();
  EXPECT_TRUE(std::filesystem::exists(folder + "a.gm1"));
}

}  // namespace

namespace {

// Right presses on the row's hot spots open the pop-ups, which close when
// the button is let go.
TEST_F(SetupPanelTest, RightPressesOnTheRowShowThePopups) {
  gSelectionState.lastScenarioName = "small00.qzm";
  TSingleSelectionWindow window(kSelectNewGame);
  command(window, kSlotTownRightFirst);
  command(window, kSlotHeroRightFirst);
  command(window, kSlotBonusRightFirst);
  struct Spot {
    int x;
    int y;
    const char* golden;
  };
  const Spot spots[] = {{200, 140, "setup_town_popup.png"},
                        {270, 140, "setup_hero_popup.png"},
                        {350, 140, "setup_bonus_popup.png"},
                        {470, 410, "setup_team_popup.png"}};
  std::vector<std::string> goldens;
  std::vector<bool> popupUp, popupGone;
  screen.Key('a');
  screen.KeyUp('a');
  for (const Spot& spot : spots) {
    screen.RightDown(spot.x, spot.y);
    screen.Then([&, spot] {
      popupUp.push_back(gWindowManager->GetTopWindow() != &window);
      goldens.push_back(screen.CompareWithGolden(spot.golden, 200, 100, 400, 400));
    });
    screen.RightUp(spot.x, spot.y);
    screen.MoveTo(5, 5);
    screen.Then([&] { popupGone.push_back(gWindowManager->GetTopWindow() == &window); });
  }
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  EXPECT_EQ(popupUp, std::vector<bool>(4, true));
  EXPECT_EQ(popupGone, std::vector<bool>(4, true));
  EXPECT_EQ(goldens, std::vector<std::string>(4, ""));
}

}  // namespace

namespace {

// A game started from the window, saved, and loaded again through the
// window in load mode: the player at this machine plays the current colour.
TEST_F(SetupPanelTest, ASavedGameLoadsThroughTheWindow) {
  std::filesystem::create_directories(std::string(zanthe_getprefpath()) + "/games");
  {
    TSingleSelectionWindow window(kSelectNewGame);
    ASSERT_NE(select(window, "small00.qzm"), nullptr);
    ASSERT_TRUE(window.StartGame());
  }
  gNetPlayerCount = 1;
  ASSERT_TRUE(world->SaveGame("kept.gm1", {.heroPlaced = true, .compress = true}));
  gGame->players[0].human = 0;
  gSelectionState.lastSavedGameName = "kept.gm1";
  TSingleSelectionWindow window(kSelectLoadGame);
  ASSERT_NE(window.EntryOfRow(window.selectedRow), nullptr);
  ASSERT_EQ(window.EntryOfRow(window.selectedRow)->fileName, "kept.gm1");
  ASSERT_TRUE(window.StartGame());
  EXPECT_EQ(gTurn.currentPlayerIndex, 0);
  EXPECT_EQ(gOwnPlayerIndex, 0);
  EXPECT_TRUE(gGame->players[0].human);
  EXPECT_TRUE(gGame->players[0].playsHere);
  EXPECT_FALSE(gGame->players[1].human);
  EXPECT_EQ(gGame->DaysPlayed(), 1);
}

}  // namespace

namespace {

// A saved game gone between the listing and the start: the player is told
// why and the window stays.
TEST_F(SetupPanelTest, ASavedGameThatCannotBeReadDoesNotStart) {
  const std::string folder = std::string(zanthe_getprefpath()) + "/games/";
  std::filesystem::create_directories(folder);
  {
    TSingleSelectionWindow window(kSelectNewGame);
    ASSERT_NE(select(window, "small00.qzm"), nullptr);
    ASSERT_TRUE(window.StartGame());
  }
  gNetPlayerCount = 1;
  ASSERT_TRUE(world->SaveGame("gone.gm1", {.heroPlaced = true, .compress = true}));
  gSelectionState.lastSavedGameName = "gone.gm1";
  TSingleSelectionWindow window(kSelectLoadGame);
  ASSERT_EQ(window.EntryOfRow(window.selectedRow)->fileName, "gone.gm1");
  std::filesystem::remove(folder + "gone.gm1");
  bool told = false;
  screen.MoveTo(5, 5);
  screen.Then([&] { told = gWindowManager->GetTopWindow() != &window; });
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(window.StartGame());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("gone.gm1"), std::string::npos);
  EXPECT_TRUE(told);
  EXPECT_EQ(screen.Pending(), 0u);
}

// In a network game the start closes the session to newcomers, announces
// the start to every machine, sends the new game's header and the slot
// table and hands the game over, keeping it as every machine's base; a
// failed hand-over does not start the game here.
TEST_F(SetupPanelTest, ANetworkStartGoesThroughTheLobby) {
  static std::vector<int32_t> handedOver;
  static bool transferSucceeds = true;
  transferSucceeds = true;
  // The hand-over's own traffic: the guest (colour 1) takes the game, or
  // stays silent until the host gives up on it.
  struct link : transferLink {
    bool Send(netMessage& message, int) override {
      handedOver.push_back(message.type);
      return true;
    }
    netMessagePtr Next() override {
      if (!transferSucceeds || handedOver.empty() || handedOver.back() != kMessageTransferEnd) return nullptr;
      handedOver.push_back(kMessageTransferDone);
      netMessagePtr done = MakeNetMessage(kMessageTransferDone);
      done->colour = 1;
      return done;
    }
    // The hosted game's clock: a silent guest is given up on at once.
    void Pump() override { net_testing::FakeClock::Advance(1000); }
    bool AskToWait(int) override { return false; }
    void RemoveSilentPlayer(int) override {}
  };
  struct network : networkPlay {
    std::unique_ptr<transferLink> NewTransferLink(bool inGame, bool sending) override {
      EXPECT_FALSE(inGame);
      EXPECT_TRUE(sending);
      return std::make_unique<link>();
    }
  };
  static network play;
  SetNetworkPlay(&play);
  {
    net_testing::HostedGame hosted;
    ASSERT_TRUE(hosted.ready());
    skPlayerInfo other;
    ASSERT_EQ(gNetPlay->GetPlayerInfo(static_cast<skSlot>(1), other), 0);
    const int32_t guest = static_cast<int32_t>(other.id);
    const uint32_t hostId = static_cast<uint32_t>(gOwnNetId.load());
    // No move of the set-up is broadcast; the game goes under the
    // preferences' network names.
    gMoveBroadcast = 0;
    ResetPreferences();
    TSingleSelectionWindow window(kSelectNewGame);
    ASSERT_TRUE(window.IsHost());
    window.slots.AddPlayer(guest, "Guest");
    ASSERT_NE(select(window, "small00.qzm"), nullptr);
    // The host plays the first colour, the guest the next.
    ASSERT_EQ(window.LocalColour(), 0);
    ASSERT_EQ(window.slots.ColourOfPlayer(guest), 1);
    hosted.Take();
    handedOver.clear();
    // The guest's machine meanwhile, as the network timer would run it:
    // it confirms the freeze and keeps what the host sends.
    std::atomic<bool> running{true};
    std::mutex seenLock;
    std::vector<int32_t> sent;
    std::thread guestMachine([&] {
      while (running) {
        net_testing::PollNetwork();
        while (std::optional<net_testing::RawPacket> packet = hosted.Peer().ReceiveNow()) {
          if (packet->header.type == kPacketFreeze) {
            hosted.Peer().SendPacket(kPacketFreezeConfirmed, hostId, static_cast<uint32_t>(guest));
          } else if (packet->header.type == kPacketData) {
            if (netMessagePtr message = NetMessageFromBytes(packet->payload)) {
              std::lock_guard<std::mutex> hold(seenLock);
              sent.push_back(message->type);
            }
          }
        }
        std::this_thread::yield();
      }
    });
    const bool started = window.StartGame();
    EXPECT_TRUE(started);
    const std::vector<int32_t> firstHandOver = handedOver;
    const int ownColour = gOwnPlayerIndex;
    const int humans = gHumanPlayerCount;
    // A failed hand-over does not start the game.
    transferSucceeds = false;
    handedOver.clear();
    EXPECT_FALSE(window.StartGame());
    running = false;
    guestMachine.join();
    std::lock_guard<std::mutex> hold(seenLock);
    EXPECT_EQ(std::vector<int32_t>(sent.begin(), sent.begin() + std::min<size_t>(sent.size(), 3)),
              (std::vector<int32_t>{kLobbyStart, kLobbyStartHeader, kLobbyPlayerTable}));
    ASSERT_GE(firstHandOver.size(), 3u);
    EXPECT_EQ(firstHandOver.front(), kMessageTransferStart);
    EXPECT_EQ(firstHandOver.back(), kMessageTransferDone);
    EXPECT_TRUE(std::filesystem::exists(zanthe_getpreffile("data/orig.dat")));
    EXPECT_EQ(ownColour, 0);
    EXPECT_TRUE(world->players[1].human);
    EXPECT_FALSE(world->players[1].playsHere);
    EXPECT_TRUE(world->players[0].playsHere);
    EXPECT_EQ(world->players[1].netId, guest);
    EXPECT_EQ(humans, 2);
  }
  SetNetworkPlay(nullptr);
}

}  // namespace

namespace {

// The player's own name is typed in the row: a click on it opens the
// field, Enter keeps the name in the slot and the preferences. The flag
// under the pointer lights up and goes dark when the pointer leaves it.
TEST_F(SetupPanelTest, TheRowTakesTheNameAndLightsTheFlagUnderThePointer) {
  gSelectionState.lastScenarioName = "small00.qzm";
  TSingleSelectionWindow window(kSelectNewGame);
  bool fieldShown = false, fieldHidden = false, flagLit = false, flagDark = false;
  screen.Key('a');
  screen.KeyUp('a');
  screen.Click(100, 137);
  screen.Then([&] { fieldShown = window.FindWidget(kSlotNameEditFirst)->IsVisible(); });
  for (char c : std::string("Zed")) {
    screen.Key(c, c);
    screen.KeyUp(c, c);
  }
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  screen.Then([&] { fieldHidden = !window.FindWidget(kSlotNameEditFirst)->IsVisible(); });
  screen.MoveTo(30, 150);
  screen.Then([&] { flagLit = window.FindWidget(kSlotFlagFirst)->flags & kWidgetHighlighted; });
  screen.MoveTo(30, 300);
  screen.Then([&] { flagDark = !(window.FindWidget(kSlotFlagFirst)->flags & kWidgetHighlighted); });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  EXPECT_TRUE(fieldShown);
  EXPECT_EQ(window.SlotOf(0).name, "Zed");
  EXPECT_STREQ(gPreferences.playerName, "Zed");
  EXPECT_TRUE(fieldHidden);
  EXPECT_TRUE(flagLit);
  EXPECT_TRUE(flagDark);
}

}  // namespace
