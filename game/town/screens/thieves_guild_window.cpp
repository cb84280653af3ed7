// The thieves guild window: the ranking table with the players' flags, the
// players' columns, the status line and the pop-ups of a right press.
#include "game/town/screens/thieves_guild_window.h"

#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/popups/view_army_window.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/termination.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/player_ranking.h"
#include "game/town/screens/hero_screen_window.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/resource_display.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <string>

namespace {

// The screen texts' code of the guild's labels (the table names it unused:
// no other screen applies it).
constexpr int kGuildScreenTexts = kScreenTextsUnused;
constexpr int kCategories = 9;
constexpr int kColumns = 8;
// One fewer than the columns: strip k belongs to column k + 1, and the first column has none.
constexpr int kStrips = 7;
constexpr int kTextSkillsLabel = 185;
constexpr int kTextCloseGuild = 601;
constexpr int kArrayTextPrimarySkills = 2;
// The creature table ends before this type.
constexpr int kFirstTypeBeyondTable = 122;
// The item ids of a column's four primary skills: attack c + 1, defence
// c + 10, spell power c + 20, knowledge c + 30.
constexpr int kSkillItemBase[4] = {1, 10, 20, 30};
// The rows are 11 pixels apart, the height of a value's box, so the four fill the 44 pixels of the
// label block that starts at the first row.
constexpr int kSkillY[4] = {396, 407, 418, 429};
// The skills stand on a dark plate inside the banner's edges, the labels
// and the values each a few pixels in from the plate's sides, so that they
// read clearly over any banner colour and its notch.
constexpr int kSkillPlateX = 258, kSkillPlateY = 394, kSkillPlateWidth = 52, kSkillPlateHeight = 47;
constexpr int kSkillPlateColour = 83;  // the game palette's dark grey
constexpr int kSkillInset = 4;
// Where a rank column's flags stand, by the size of its group.
struct FlagPlace {
  // Offsets from the corner of the group's cell in the table.
  int dx;
  int dy;
};
constexpr FlagPlace kFlagPlaces[8][8] = {
    {{18, 1}},
    {{12, 1}, {24, 1}},
    {{6, 1}, {18, 1}, {30, 1}},
    {{0, 1}, {12, 1}, {24, 1}, {36, 1}},
    {{0, 1}, {12, 1}, {24, 1}, {36, 1}, {18, 5}},
    {{0, 1}, {12, 1}, {24, 1}, {36, 1}, {18, 5}, {30, 5}},
    {{0, 1}, {12, 1}, {24, 1}, {36, 1}, {6, 5}, {18, 5}, {30, 5}},
    {{0, 1}, {12, 1}, {24, 1}, {36, 1}, {6, 5}, {18, 5}, {30, 5}, {42, 5}},
};
constexpr const char* kBanners[kColumns] = {"PRRed.pcx",    "PRBlue.pcx",   "PRTan.pcx",  "PRGreen.pcx",
                                            "PROrange.pcx", "PRPurple.pcx", "PRTeal.pcx", "PRRose.pcx"};

// The column and skill (0-3) of a primary skill's item; false for others.
bool skillItem(int itemId, int& column, int& skill) {
  // The four id ranges 1-8, 10-17, 20-27 and 30-37 do not overlap, so at most one matches. Id 23
  // gives skill 2 of column 3, while 9 matches none and leaves both outputs untouched.
  for (int s = 0; s < 4; ++s) {
    if (itemId >= kSkillItemBase[s] && itemId < kSkillItemBase[s] + kColumns) {
      column = itemId - kSkillItemBase[s];
      skill = s;
      return true;
    }
  }
  return false;
}

// Covers the eight column ids from first on, such as 750 to 757 for the heroes.
bool inRange(int itemId, int first) { return itemId >= first && itemId < first + kColumns; }

// Without a game this is -1, which the constructor clamps to colour 0.
int localPlayerIndex() { return gGame ? gGame->GetLocalPlayerIndex() : -1; }

}  // namespace

// Levels 0 and 1 both show two rows; what level 1 adds is the best heroes in Fill. A negative
// level also gives two, so Fill replaces the own taverns code with a count before asking.
int TThievesGuildWindow::RowsForLevel(int level) {
  if (level >= 5) return 9;
  if (level == 4) return 8;
  if (level == 3) return 6;
  if (level == 2) return 4;
  return 2;
}

// Builds the widgets that do not depend on the level, applies the screen texts, and then lets Fill
// hide unused columns and add the flags and player details.
TThievesGuildWindow::TThievesGuildWindow(int level) : CAdvPopup(0, 0, 800, 600, kWindowSaveUnder) {
  // The copies start empty.
  for (armyGroup& army : bestArmies) army.Clear();
  // The constructor itself adds 39 widgets. Fill can bring the total above 96 at a high level with
  // many players, so this is a starting size and not a limit.
  ownedWidgets.reserve(96);
  Own(new bitmapBorder(0, 0, 800, 600, kGuildRankBackground, "TPRank.pcx", 0));
  for (int k = 0; k < kStrips; ++k) {
    Own(new iconWidget(317 + 66 * k, 7, 66, 540, kGuildRankFirstStrip + k, "PRStrips.def", k, 0, false, 0,
                       kIconStyleSprite));
  }
  // The red banner is a placeholder for all eight columns; Fill sets the picture of the player who
  // takes the column.
  for (int c = 0; c < kColumns; ++c) {
    Own(new bitmapBorder(253 + 66 * c, 334, 62, 109, kGuildRankFirstBanner + c, "PRRed.pcx", 0));
  }
  for (int c = 0; c < kColumns; ++c) {
    Own(new textWidget(253 + 66 * c, 12, 62, 30, "", "bigfont.fnt", 7, kGuildRankFirstHeading + c, kAlignCentre, 0));
  }
  for (int i = 0; i < kCategories - 1; ++i) {
    Own(new textWidget(26, 42 + 32 * i, 224, 30, "", "medfont.fnt", 7, kGuildRankFirstLabel + i, kAlignCentre, 0));
  }
  // The ninth label stands apart from the loop because it sits one pixel lower than the 32 pixel
  // spacing would put it: 42 + 32 * 8 is 298.
  Own(new textWidget(26, 299, 224, 30, "", "medfont.fnt", 7, kGuildRankFirstLabel + 8, kAlignCentre, 0));
  constexpr int kLineY[3] = {392, 450, 500};
  for (int i = 0; i < 3; ++i) {
    Own(new textWidget(26, kLineY[i], 224, 30, "", "medfont.fnt", 7, kGuildRankHeroLabel + i, kAlignCentre, 0));
  }
  Own(new bitmapBorder(9, 556, 734, 18, kGuildRankStatusBar, "TStatBar.pcx", 0));
  Own(new textWidget(9, 556, 734, 18, "", "smalfont.fnt", 1, kGuildRankStatusText, kAlignCentre, 0));
  // This button closes the window by itself, so HandleMessage has no case for it.
  auto* close = Own(new button(747, 556, 48, 40, kGuildRankClose, "TPMage1.def", 0, 1, kButtonCloses, 13, 0));
  close->AddHotKey(27);
  // This attaches the widgets owned so far. Those that Fill creates later are attached one by one
  // with AddWidget.
  AddOwnedWidgets();
  HandleHotKey(kGuildScreenTexts);
  if (auto* background = dynamic_cast<bitmapBorder*>(FindWidget(kGuildRankBackground))) {
    background->SetPlayerColor(std::clamp(localPlayerIndex(), 0, kColumns - 1));
  }
  Fill(level);
}

// The resource bar was built on this window, so it goes before the window's widgets do.
TThievesGuildWindow::~TThievesGuildWindow() {
  delete resourceBar;
  resourceBar = nullptr;
  DeleteOwnedWidgets();
}

// Adds widgets and creates the resource bar without removing earlier ones, so it is meant to run
// once for a window, as the constructor does. Without a game the window stays empty.
void TThievesGuildWindow::Fill(int level) {
  if (!gGame) return;
  game& world = *gGame;
  if (level == kGuildRankOwnTaverns) level = world.CountTownsWithBuilding5(localPlayerIndex());
  const int rows = RowsForLevel(level);
  const int eliminated =
      static_cast<int>(std::count_if(std::begin(world.eliminated), std::end(world.eliminated), [](uint8_t e) { return e != 0; }));
  const int players = kPlayerCount;
  // The players left take the columns from the left, so the surplus on the right is hidden. With
  // three eliminated, strips 4 to 6 and columns 5 to 7 disappear. The guard matters when all eight
  // are eliminated, as k then starts at -1.
  for (int k = kStrips - eliminated; k < kStrips; ++k) {
    if (k >= 0) SendCommand(kEventCommand, kCommandClearFlags, kGuildRankFirstStrip + k, kWidgetVisible);
  }
  for (int c = kColumns - eliminated; c < kColumns; ++c) {
    if (c < 0) continue;
    SendCommand(kEventCommand, kCommandClearFlags, kGuildRankFirstHeading + c, kWidgetVisible);
    SendCommand(kEventCommand, kCommandClearFlags, kGuildRankFirstBanner + c, kWidgetVisible);
  }

  // The table: each row a category, each rank column a group of equals.
  for (int row = 0; row < rows; ++row) {
    // After sorting, values[i] must belong to player order[i], since the grouping below reads the
    // two side by side.
    int32_t values[8] = {};
    uint8_t order[8] = {};
    ComputePlayerRanking(row, values, order);
    SortPlayerRanking(values, order);
    int placed = 0, position = 0;
    // Equal players share one rank column, and the next value takes the next column. With four
    // players left, values 9, 9, 5 and 2 fill columns 0, 1 and 2 with two, one and one flags. The
    // placed count ends the row once each remaining player has a flag.
    for (int group = 0; group < kColumns && placed < players - eliminated && position < players; ++group) {
      int size = 1;
      // An eliminated player is kept out of a group even when the value is equal. The first of a
      // group is not tested, so the sorted order has to put eliminated players after the rest.
      while (position + size < players && values[position + size] == values[position] &&
             !world.eliminated[order[position + size]]) {
        ++size;
      }
      for (int m = 0; m < size; ++m) {
        const FlagPlace at = kFlagPlaces[size - 1][m];
        // The flag's frame is the player's number. A lone flag in row 2 of the second rank column
        // stands at x 259 + 66 + 18 = 343 and y 40 + 64 + 1 = 105. Its id of -1 gives it no status
        // text.
        AddWidget(Own(new iconWidget(259 + 66 * group + at.dx, 40 + 32 * row + at.dy, 15, 20, -1, "itgflags.def",
                                     order[position + m], 0, false, 0, kIconStyleSprite)));
      }
      placed += size;
      position += size;
    }
  }

  // The players' columns, in colour order.
  int column = 0;
  // Eliminated players are skipped without leaving a gap: if players 0, 2 and 5 remain, they take
  // columns 0, 1 and 2.
  for (int p = 0; p < kPlayerCount && column < kColumns; ++p) {
    if (world.eliminated[p]) continue;
    const int c = column++;
    // Ties the column back to its player, which HandleMessage needs to tell the viewer's own
    // column from the others.
    columnPlayers[c] = p;
    bestHeroIds[c] = -1;
    bestSlots[c] = -1;
    bestArmies[c].Clear();
    // The banner follows the player's number and not the column, so a player keeps the same colour
    // when the columns close up.
    SendCommand(kEventCommand, kCommandSetPicture, kGuildRankFirstBanner + c, reinterpret_cast<intptr_t>(kBanners[p]));
    const player& owner = world.players[p];
    const int heroCount = std::min<int>(owner.heroCount, kMaxPlayerHeroes);
    if (level >= 1) {
      int32_t best = 0;
      for (int i = 0; i < heroCount; ++i) {
        if (!IsValidHeroId(owner.heroes[i])) continue;
        const int32_t value = ComputerPlayer().HeroArmyValue(&world.heroes[static_cast<size_t>(owner.heroes[i])]);
        // Starting from 0 with a strict comparison, a hero whose army is worth nothing is never
        // chosen, and the first of equals stays.
        if (value > best) {
          best = value;
          bestHeroIds[c] = owner.heroes[i];
        }
      }
      if (bestHeroIds[c] >= 0) {
        const hero& shown = world.heroes[static_cast<size_t>(bestHeroIds[c])];
        const std::string portrait = HeroPortraitName(shown.portrait, false);
        AddWidget(Own(new bitmapBorder(260 + 66 * c, 360, 48, 32, kGuildRankFirstHero + c, portrait.c_str(), 0)));
        if (level >= 2) {
          const std::string label = GeneralTextOrEmpty(kTextSkillsLabel);
          const int plateX = kSkillPlateX + 66 * c;
          const int inner = kSkillPlateWidth - 2 * kSkillInset;
          // The plate is added before the label and the values so that they lie on top of it.
          AddWidget(Own(new textWidget(plateX, kSkillPlateY, kSkillPlateWidth, kSkillPlateHeight, "", "tiny.fnt", 1,
                                       -1, 0, kSkillPlateColour)));
          AddWidget(Own(new textWidget(plateX + kSkillInset, kSkillY[0], inner, 44, label.c_str(), "tiny.fnt", 1, -1,
                                       0, 0)));
          for (int s = 0; s < 4; ++s) {
            const std::string value = FormatString("%d", shown.GetPrimarySkill(s));
            // Just the values carry a skill id, which is what the status line and the right press
            // look for. Skill 2 of column 3 gets id 23.
            AddWidget(Own(new textWidget(plateX + kSkillInset, kSkillY[s], inner, 11, value.c_str(), "tiny.fnt", 1,
                                         kSkillItemBase[s] + c, kAlignRight, 0)));
          }
        }
      }
    }
    if (level >= 3) {
      // The clamp keeps the text within the four lines for the kinds, 132 to 135.
      const int kind = std::clamp<int>(owner.personality, 0, 3);
      const std::string text = ArrayTextOrEmpty(kArrayTextPlayerKinds + kind);
      AddWidget(Own(new textWidget(251 + 66 * c, 452, 66, 20, text.c_str(), "smalfont.fnt", 1, -1, kAlignCentre, 0)));
    }
    if (level >= 4) {
      int best = 0;
      // Run over the garrisons and then the heroes' armies, with best carried between calls. It
      // compares the worth of one creature and ignores the stack's size, so a single strong
      // creature beats a horde of weak ones. On a tie the earlier find stays.
      auto weigh = [&](const armyGroup& army) {
        for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
          const creatureTraits* traits = army.count[slot] > 0 ? GetCreatureTraits(army.type[slot]) : nullptr;
          if (!traits || traits->aiValue <= best) continue;
          best = traits->aiValue;
          // The whole army is copied along with the slot, because the creature view needs the army
          // around the stack.
          bestArmies[c] = army;
          bestSlots[c] = slot;
        }
      };
      for (int i = 0; i < std::min<int>(owner.townCount, kMaxPlayerTowns); ++i) {
        if (owner.towns[i] < world.towns.size()) weigh(world.towns[owner.towns[i]].GetGarrisonArmy());
      }
      for (int i = 0; i < heroCount; ++i) {
        if (IsValidHeroId(owner.heroes[i])) weigh(world.heroes[static_cast<size_t>(owner.heroes[i])].army);
      }
      if (bestSlots[c] >= 0) {
        const int creature = bestArmies[c].type[bestSlots[c]];
        // The picture's frame is the creature type plus 2, so type 5 uses frame 7.
        AddWidget(Own(new iconWidget(255 + 66 * c, 478, 58, 64, kGuildRankFirstCreature + c, "twcrport.def",
                                     creature + 2, 0, false, 0, kIconStyleCentred)));
      }
    }
  }
  resourceBar = new TResourceDisplay(this, true);
  resourceBar->Update(false, false);
}

// Resolves the id to a skill, a hero, a creature or the close button. Anything else leaves the
// text empty and clears the line.
void TThievesGuildWindow::ShowStatus(int itemId) {
  std::string text;
  int column = 0, skill = 0;
  if (skillItem(itemId, column, skill)) {
    text = gPrimarySkillNames[skill] ? FormatString(gPrimarySkillNames[skill]) : "";
  } else if (inRange(itemId, kGuildRankFirstHero)) {
    // A column without a best hero holds -1, which fails the id check and shows nothing.
    const int heroId = bestHeroIds[itemId - kGuildRankFirstHero];
    if (gGame && IsValidHeroId(heroId)) text = gGame->heroes[static_cast<size_t>(heroId)].name;
  } else if (inRange(itemId, kGuildRankFirstCreature)) {
    const int c = itemId - kGuildRankFirstCreature;
    const int slot = bestSlots[c];
    const int creature = slot >= 0 && slot < armyGroup::kSlots ? bestArmies[c].type[slot] : -1;
    // A type past the creature table names nothing.
    const creatureTraits* traits = creature < kFirstTypeBeyondTable ? GetCreatureTraits(creature) : nullptr;
    if (traits && traits->pluralName) text = traits->pluralName;
  } else if (itemId == kGuildRankClose) {
    text = GeneralTextOrEmpty(kTextCloseGuild);
  }
  SendCommand(kEventCommand, kCommandSetText, kGuildRankStatusText, reinterpret_cast<intptr_t>(text.c_str()));
  // The bar's picture is redrawn with the text to cover the previous line.
  Redraw(false, kGuildRankStatusBar, kGuildRankStatusText);
  if (gWindowManager) gWindowManager->UpdateScreenRect(x + 9, y + 556, 734, 18);
}

// The base class goes first and may finish the event. After it, mouse moves drive the status line
// and help commands open the pop-ups; other events are taken without effect.
int TThievesGuildWindow::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type == kEventMouseMove) {
    const int hovered = WidgetIdAt(event->x, event->y);
    // The text is renewed only when the item under the mouse changes.
    if (hovered != lastHovered_) {
      lastHovered_ = hovered;
      ShowStatus(hovered);
    }
    return kEventTaken;
  }
  if (!IsCommand(*event, kCommandHelp)) return kEventTaken;
  const int item = event->itemId;
  int column = 0, skill = 0;
  if (skillItem(item, column, skill)) {
    ShowRequester(ArrayTextOrEmpty(kArrayTextPrimarySkills + skill).c_str(), kRequesterPopup);
  } else if (inRange(item, kGuildRankFirstHero)) {
    const int c = item - kGuildRankFirstHero;
    // The hero screen opens just for the viewing player's own hero; a press on another player's
    // hero does nothing.
    if (columnPlayers[c] >= 0 && columnPlayers[c] == localPlayerIndex() && IsValidHeroId(bestHeroIds[c])) {
      ShowHeroScreen(bestHeroIds[c], true, false, false);
    }
  } else if (inRange(item, kGuildRankFirstCreature)) {
    const int c = item - kGuildRankFirstCreature;
    // The view works on the copy, never on the player's army.
    if (columnPlayers[c] >= 0 && columnPlayers[c] == localPlayerIndex() && bestSlots[c] >= 0) {
      ShowArmySlot(&bestArmies[c], bestSlots[c], nullptr, nullptr, 119, 20, false, true);
    }
  }
  return kEventTaken;
}
