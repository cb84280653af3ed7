// A small world for the tests of turns, the calendar and the end of a
// game: a 40 x 40 map on one level, eight players each on a team of its
// own (player 0 a human at this machine, the others computers), heroes and
// towns added by hand, and the turn and end-of-game globals put back
// afterwards.
#pragma once

#include "game/adventure/turn_display.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/state/calendar.h"
#include "game/state/game_events.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/timing.h"
#include "game/town/town_record.h"
#include "game/ui/hero_window.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "tests/state/state_fixtures.h"
#include "tests/support/screen_harness.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <filesystem>
#include <string>
#include <vector>

namespace state_testing {

class TurnWorld : public GameTest {
 public:
  void SetUp() override {
    GameTest::SetUp();
    creatures_ = gCreatureTraits;
    SetGameEvents(&turnDisplay_);
    resetWeekAndMonthKinds();
    makeMap(40, false);
    g().header.mapSize = 40;  // so that the autosave can write the map
    g().towns.reserve(32);  // tests keep references to the towns they add
    static const char* const kNames[kPlayerCount] = {"Ann", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"};
    for (int i = 0; i < kPlayerCount; ++i) {
      g().players[i].Reset();
      g().players[i].SetName(kNames[i]);
      g().players[i].colour = static_cast<int8_t>(i);
      g().header.teams[i] = static_cast<int8_t>(i);
      g().setup.handicap[i] = 0;
    }
    for (int id = 0; id < hero::kIds; ++id) g().heroes[id].id = id;
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    g().day = g().week = g().month = 1;
    gMoveBroadcast = 1;
    selectPlayer(0);
  }
  void TearDown() override {
    gCreatureTraits = creatures_;
    SetGameEvents(nullptr);
    resetWeekAndMonthKinds();
    gSettingUpNewGame = false;
    GameTest::TearDown();
  }

  // No week or month drawn yet.
  static void resetWeekAndMonthKinds() {
    gWeekKind = kNoWeekKind;
    gWeekSubject = 0;
    gMonthKind = kMonthNamed;
    gMonthSubject = 0;
  }
  static void selectPlayer(int index) {
    gTurn.currentPlayerIndex = index;
    gTurn.currentPlayer = &gGame->players[index];
    gTurn.currentPlayerBit = 1 << index;
  }
  // Each player given keeps a town; the others are out of the game.
  void onlyPlayers(std::initializer_list<int> inGame) {
    for (int i = 0; i < kPlayerCount; ++i) g().eliminated[i] = 1;
    int x = 2;
    for (int i : inGame) {
      g().eliminated[i] = 0;
      addTown(0, i, x, 2);
      x += 4;
    }
  }
  void makeHuman(int index, bool here = true) {
    g().players[index].human = 1;
    g().players[index].playsHere = here ? 1 : 0;
  }
  town& addTown(int type, int owner, int x, int y) {
    town& place = g().towns.emplace_back();
    place.id = static_cast<uint8_t>(g().towns.size() - 1);
    place.type = static_cast<uint8_t>(type);
    place.x = static_cast<uint8_t>(x);
    place.y = static_cast<uint8_t>(y);
    place.owner = static_cast<int8_t>(owner);
    if (owner >= 0) g().players[owner].towns[g().players[owner].townCount++] = place.id;
    return place;
  }
  static void build(town& place, int building) {
    place.standingBuildings |= BuildingBit(building);
    place.builtBuildings |= BuildingBit(building);
  }
  // The hero joins the player's list at the position, off the map.
  hero& addHero(int id, int owner, int x = 5, int y = 5) {
    hero& joined = g().heroes[id];
    joined.owner = static_cast<int8_t>(owner);
    joined.placement.x = static_cast<int16_t>(x);
    joined.placement.y = static_cast<int16_t>(y);
    joined.placement.level = 0;
    g().heroOwner[id] = static_cast<uint8_t>(owner);
    EXPECT_TRUE(g().players[owner].AddHero(id));
    return joined;
  }

 private:
  std::array<creatureTraits, kCreatureCount> creatures_;
  // The turn's passing shows on the adventure screen as in the program.
  turnDisplayEvents turnDisplay_;
};

// What a requester showed while it was up.
struct ShownRequester {
  std::string text;
  int pictureKind = kPictureNone;
  int pictureValue = 0;
  int secondPictureKind = kPictureNone;
  int secondPictureValue = 0;
};

// The same world on the kit's screen, where the turn's and the game's
// messages show: each requester a test expects is answered in turn and
// what it showed is noted.
class ScreenTurnWorld : public TurnWorld {
 public:
  void SetUp() override {
    TurnWorld::SetUp();
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    // The autosave's folder, as start-up makes it.
    std::filesystem::create_directories(zanthe_getpreffile("games"));
    artifacts_.assign(std::begin(gArtifactTraits), std::end(gArtifactTraits));
    LoadCreatureTraits();
    LoadArtifactTraits();
    // Requesters close by themselves only in network games.
    gNetworkHooks.gameActive = [] { return gNetGameActive != 0; };
  }
  void TearDown() override {
    gNetworkHooks.gameActive = nullptr;
    std::copy(artifacts_.begin(), artifacts_.end(), std::begin(gArtifactTraits));
    TurnWorld::TearDown();
  }

  // The next requester is noted and answered with the key (Return: OK,
  // Escape: Cancel).
  void answer(int key = kKeyReturn) {
    note();
    screen.Key(key);
    screen.KeyUp(key);
  }
  // The next requester, a choice of pictures, is noted and answered as a
  // person answers it: a click on the picture (its item id,
  // kRequesterAnswerFirstPicture or a later one), then OK.
  void choosePicture(int pictureId) {
    note();
    screen.Then([this, pictureId] {
      heroWindow* window = GetRequesterWindow();
      widget* picture = window ? window->FindWidget(pictureId) : nullptr;
      ASSERT_NE(picture, nullptr) << "no picture " << pictureId;
      screen.Click(picture->ScreenX() + picture->width / 2, picture->ScreenY() + picture->height / 2);
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    });
  }
  // The next requester is noted and left until the clock has moved on by
  // the time given (whichever fake clock the shell reads).
  void waitOut(uint32_t ms) {
    note();
    screen.Then([ms] { DelayMilliseconds(ms); });
    screen.MoveTo(10, 10);
  }
  // The texts shown so far.
  std::vector<std::string> texts() const {
    std::vector<std::string> result;
    for (const ShownRequester& each : shown) result.push_back(each.text);
    return result;
  }

  testing_support::ScreenHarness screen;
  std::vector<ShownRequester> shown;

 private:
  std::vector<artifactTraits> artifacts_;

  void note() {
    screen.Then([this] {
      ShownRequester seen;
      heroWindow* window = GetRequesterWindow();
      if (!window) {
        seen.text = "(no requester)";
      } else {
        if (auto* text = dynamic_cast<textWidget*>(window->FindWidget(1))) seen.text = text->text;
        auto* picture = dynamic_cast<type_normal_dialog_frame*>(window->FindWidget(kRequesterAnswerFirstPicture));
        if (picture) {
          seen.pictureKind = picture->kind;
          seen.pictureValue = picture->value;
        }
        auto* second = dynamic_cast<type_normal_dialog_frame*>(window->FindWidget(kRequesterAnswerFirstPicture + 1));
        if (second) {
          seen.secondPictureKind = second->kind;
          seen.secondPictureValue = second->value;
        }
      }
      shown.push_back(seen);
    });
  }
};

}  // namespace state_testing
