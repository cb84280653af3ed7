// The scenario information pop-up of the adventure map: the scenario's
// name, description, size, difficulty, conditions and teams, and a row per
// player with the choices the game was started with. It only shows; a
// right press on a row's town, hero or bonus, or on the teams strip, opens
// the matching set-up pop-up for as long as the button is held.
#pragma once

#include "game/popups/adv_popup.h"
#include "game/ui/widget.h"

#include <cstdint>
#include <string>

class Bitmap816;
class CSprite;
struct hero;

// Item ids of the pop-up.
inline constexpr int kInfoDifficultyFirst = 105;  // five buttons
inline constexpr int kInfoAlliesFirst = 110;      // eight flags
inline constexpr int kInfoEnemiesFirst = 118;     // eight flags
inline constexpr int kInfoBack = 185;
inline constexpr int kInfoMapSize = 186;
inline constexpr int kInfoTurnDuration = 277;
inline constexpr int kInfoHeroSpotFirst = 300;  // + colour
inline constexpr int kInfoTownSpotFirst = 308;
inline constexpr int kInfoBonusSpotFirst = 316;
inline constexpr int kInfoTeamSpot = 325;
inline constexpr int kInfoRowFirst = 327;  // + colour

inline constexpr int kInfoWidth = 763;
inline constexpr int kInfoHeight = 585;

// One player's row: panel and flag of the colour, name, who may play it,
// handicap, town, hero and bonus, drawn at the row's place in the pop-up.
// It takes no mouse input; the hot spots over it do.
class CAdvancedOption : public widget {
 public:
  CAdvancedOption(int colour, int row);
  // Gives back the hero portrait, the one picture the row owns.
  ~CAdvancedOption() override;

  void Draw() override;

  int colour = 0;
  int row = 0;  // counts only the colours in the game
  Bitmap816* panel = nullptr;  // borrowed from the pop-up
  Bitmap816* flag = nullptr;   // borrowed
  CSprite* towns = nullptr;    // "itpa.def", borrowed
  CSprite* bonuses = nullptr;  // "ScnrStar.def", borrowed
  int32_t town = -1;           // 0-7, -1 random; anything else shows as random, unnamed
  const char* playerName = "";
  std::string handicapName;  // empty for a handicap outside the table
  std::string kindName;
  int32_t bonusKind = 3;  // 0 artifact, 1 gold, 2 resource, 3 random; others show as random, unnamed
  Bitmap816* portrait = nullptr;  // owned
  const hero* chosenHero = nullptr;  // null: random (or a hero byte outside the table)
  int heroIndex = -1;
  bool heroRandom = true;            // the hero byte said random, not something unknown
};

class CScenarioInfoDlg : public CAdvPopup {
 public:
  // Builds the whole pop-up from the current game.
  CScenarioInfoDlg();
  ~CScenarioInfoDlg() override;

  // The hero, town and bonus of a row, and the teams strip, open their
  // pop-ups; the rest shows the widget's help text.
  bool ShowHelp(int itemId) override;
  // The back button (and Escape) closes.
  void OnCommand(int itemId, bool* close) override;

  // Every colour in the game is shown among the local player's allies or
  // its enemies, in colour order.
  void ShowAllyFlags();
  // The game's difficulty button pressed, all five disabled.
  void ShowDifficulty();

  // The row of a colour; null when the colour is not in the game.
  CAdvancedOption* RowOf(int colour) const;

  CSprite* victoryIcons = nullptr;
  CSprite* lossIcons = nullptr;
  CSprite* towns = nullptr;
  CSprite* bonuses = nullptr;
  CSprite* specialties = nullptr;
  Bitmap816* panelPictures[8] = {};
  Bitmap816* flagPictures[8] = {};

 private:
  void showHero(int colour);
  void showTown(int colour);
  void showBonus(int colour);
};

// The adventure map's scenario information: in a campaign the campaign's
// briefing to look at, else the pop-up above. Answers 111 when the player
// asked there to play the scenario again, else the requester's Cancel.
int ShowScenarioInfo();
