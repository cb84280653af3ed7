// A fresh game object in gGame for each test, with the interfaces, the text
// tables and every turn global put back afterwards; helpers that build map
// templates from small pictures of their footprints; and installations
// whose sprite archive is a test's own or the data kit's.
#pragma once

#include "game/net/net_globals.h"
#include "game/resources/lod_file.h"
#include "game/resources/lod_writer.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/network_play.h"
#include "game/state/game_events.h"
#include "game/state/turn_state.h"
#include "tests/support/test_support.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace state_testing {

// The game's recorded events other than the shroud's, one line each:
// "show 9", "hide 9", "town 0 to 3", "mine 1 to 1", "boat 0 at 33,34 from -1,-1".
inline std::vector<std::string> describeEventRecords(const game& g) {
  std::vector<std::string> lines;
  auto place = [](mapPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); };
  for (const auto& record : g.eventRecords) {
    if (auto* shown = dynamic_cast<const type_record_show_hero*>(record.get())) {
      lines.push_back("show " + std::to_string(shown->hero));
    } else if (auto* hidden = dynamic_cast<const type_record_hide_hero*>(record.get())) {
      lines.push_back("hide " + std::to_string(hidden->hero));
    } else if (auto* claim = dynamic_cast<const type_record_claim_mine*>(record.get())) {
      lines.push_back((record->Kind() == 4 ? "town " : "mine ") + std::to_string(claim->index) + " to " +
                      std::to_string(claim->newOwner));
    } else if (auto* boatShown = dynamic_cast<const type_record_show_boat*>(record.get())) {
      lines.push_back("boat " + std::to_string(boatShown->boat) + " at " + place(boatShown->toPos) + " from " +
                      place(boatShown->fromPos));
    } else if (record->Kind() != 11) {
      lines.push_back("kind " + std::to_string(record->Kind()));
    }
  }
  return lines;
}

inline void resetStateGlobals() {
  SetGameEvents(nullptr);
  SetComputerPlayer(nullptr);
  SetNetworkPlay(nullptr);
  gGeneralText = nullptr;
  for (const char*& name : gPlayerColorNames) name = nullptr;
  gTurn.currentPlayerIndex = 0;
  gTurn.currentPlayer = nullptr;
  gTurn.currentPlayerBit = 1;
  gTurn.viewPlayerIndex = 0;
  gTurn.localPlayerBit = 1;
  gNetGameActive = 0;
  gMoveBroadcast = 0;
  gNetTurnPlayer = 0;
  gOwnPlayerIndex = 0;
  gMultiplayerMode = 0;
  gMapWidth = 0;
  gMapHeight = 0;
  gMapDimensionsSet = false;
  gIsCampaignGame = false;
  gGameEnd.over = 0;
  gGameEnd.result = 0;
  gGameEnd.allEnemiesDefeated = 0;
  gGameEnd.grailFinder = -1;
  gTurn.soloPlay = 0;
  gTurn.soloPlayPlayer = 0;
  gTurn.hotSeatGame = 0;
  gNetPlayerCount = 0;
  gSendSaveToAll = 0;
  FreeShroudTable();
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetStateGlobals();
    owned_ = std::make_unique<game>();
    gGame = owned_.get();
  }
  void TearDown() override {
    gGame = nullptr;
    owned_.reset();
    resetStateGlobals();
  }
  game& g() { return *owned_; }
  // A new game object in place of the old one, as a reset game would be.
  void renewGame() {
    owned_ = std::make_unique<game>();
    gGame = owned_.get();
  }

  // A map of the given size with the shroud dimensions set to match.
  void makeMap(int size, bool twoLevels) {
    ASSERT_TRUE(g().map.Allocate(size, twoLevels));
    gMapWidth = size;
    gMapHeight = size;
  }

 private:
  std::unique_ptr<game> owned_;
};

// A footprint drawn as rows from top to bottom, columns from left to
// right; the bottom-right character is the anchor. '.' passable, 'X'
// blocks, 'V' a passable entrance, 'W' a blocking entrance.
inline objectTemplate shapeTemplate(const std::vector<std::string>& rows, int kind, int subtype = 0) {
  objectTemplate shape;
  shape.spriteName = "object.def";
  shape.height = static_cast<int8_t>(rows.size());
  shape.width = static_cast<int8_t>(rows.front().size());
  shape.kind = kind;
  shape.subtype = subtype;
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows[i].size(); ++j) {
      const int r = shape.height - 1 - static_cast<int>(i);
      const int c = shape.width - 1 - static_cast<int>(j);
      const uint64_t bit = uint64_t{1} << MaskBit(c, r);
      const char mark = rows[i][j];
      if (mark == '.' || mark == 'V') shape.passMask |= bit;
      if (mark == 'V' || mark == 'W') shape.visitMask |= bit;
    }
  }
  return shape;
}

// Appends a template and returns its index.
inline uint16_t addTemplate(mapData& map, const objectTemplate& shape) {
  map.templates.push_back(shape);
  map.templateSprites.emplace_back();
  return static_cast<uint16_t>(map.templates.size() - 1);
}

// Appends an object of a template anchored at (x, y, level); returns its
// index.
inline int addObject(mapData& map, uint16_t templateIndex, int x, int y, int level = 0,
                     uint32_t value = 0xFFFFFFFF) {
  mapObject object;
  object.templateIndex = templateIndex;
  object.x = static_cast<uint8_t>(x);
  object.y = static_cast<uint8_t>(y);
  object.level = static_cast<uint8_t>(level);
  object.value = value;
  map.objects.push_back(object);
  return static_cast<int>(map.objects.size() - 1);
}

// The object indices in a cell's list, front to back.
inline std::vector<int> refOrder(const mapCell& cell) {
  std::vector<int> order;
  for (const cellObjectRef& reference : cell.objectRefs) order.push_back(reference.objectIndex);
  return order;
}

// An installation with a home folder of its own whose sprite archive holds
// the given entries, or the data kit's installation, opened as the
// resource manager's; none is open while the test has none.
class SpriteArchive {
 public:
  SpriteArchive() {
    setenv("HOME", home_.path().c_str(), 1);
    usePaths(install_.path());
  }
  ~SpriteArchive() { close(); }
  void open(const std::map<std::string, std::vector<uint8_t>>& entries) {
    close();
    LodWriter sprites;
    for (const auto& [name, bytes] : entries) ASSERT_TRUE(sprites.Add(name, LodEntry::kTypeData, bytes, false));
    std::filesystem::create_directories(install_.file("data"));
    ASSERT_TRUE(sprites.WriteFile(install_.file("data/qzsprite.lod")));
    ResourceManager::SetResourcePath("data/");
    ASSERT_TRUE(ResourceManager::OpenArchives(true, false));
  }
  // The data kit's installation (its maps and archives) instead; with
  // bitmaps, its bitmap archive (the text tables) too.
  void openKit(bool bitmaps = false) {
    close();
    usePaths(testing_support::datakitDir() + "/valdremoor");
    ResourceManager::SetResourcePath("data/");
    ASSERT_TRUE(ResourceManager::OpenArchives(true, bitmaps));
  }
  void close() {
    ResourceManager::Shutdown();
    gSpriteArchive.LodClose();
    gBitmapArchive.LodClose();
  }
  // The folder the test's own installation lives in.
  const std::string& installPath() const { return install_.path(); }

 private:
  static void usePaths(const std::string& install) {
    setenv("VALDREMOOR_DATA", install.c_str(), 1);
    zanthe_resetstate();
    zanthe_setgamename("valdremoor");
    zanthe_initpaths("state_tests");
  }

  testing_support::TempDir home_;
  testing_support::TempDir install_;
};

// A mask entry of the given size whose masks hold the anchor's bit.
inline std::vector<uint8_t> anchorMaskEntry(uint8_t width = 1, uint8_t height = 1) {
  return {width, height, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0x80};
}

}  // namespace state_testing
