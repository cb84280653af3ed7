// The quick views of heroes, towns, garrisons and monsters: their widgets,
// the army pictures with the masking and the count words, and the showing.
#include "game/popups/quick_views.h"

#include "game/heroes/army_size_text.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/owned_objects.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>

namespace {

// Builds and shows the small views of heroes, towns, garrisons and monsters. Each function that
// shows a view at a point builds the window from the record, places it around that point and waits
// on it, and the window with its widgets is gone when the call returns. For heroes, towns and
// garrisons the detail level decides which widgets are made at all. Their armies go through
// QuickArmyEntries, which settles the type and count text of each stack, and then through addArmy,
// which turns the entries into widgets.
constexpr int kViewColour = 4;
// Three places in the upper row and four in the lower. They are filled by entry and not by army
// slot, so stacks close up over empty slots.
constexpr int kArmyX[armyGroup::kSlots] = {45, 81, 117, 27, 63, 99, 135};
constexpr int kArmyY[armyGroup::kSlots] = {84, 84, 84, 132, 132, 132, 132};
constexpr int kArmyCountDrop = 34;
// Creature types of the towns' factions that masking may show.
constexpr int kLastFactionCreature = 117;
// The garrison's title among the array texts.
constexpr int kGarrisonTitleLine = 249;
// The monster view's disposition texts by disposition 0-3.
constexpr int kDispositionTexts[4] = {246, 247, 244, 245};

// Clamped so that the result can serve as a player colour; without a game it is player 0.
int localPlayer() { return gGame ? std::clamp(gGame->GetLocalPlayerIndex(), 0, kPlayerCount - 1) : 0; }

int aiValueOf(int type) {
  const creatureTraits* traits = GetCreatureTraits(type);
  return traits ? traits->aiValue : 0;
}

// The count text of a stack at the level, where words start at wordsFrom.
std::string countText(int count, int detail, int wordsFrom) {
  // Below wordsFrom there is no text, at wordsFrom the size in words, and above it the number.
  // With wordsFrom 2, detail 1 gives nothing, 2 gives words and 3 gives digits.
  if (detail < wordsFrom) return {};
  if (detail == wordsFrom) {
    const char* words = GetArmySizeText(count, 0);
    return words ? words : "";
  }
  // 9999 is still written out, while 10500 becomes 10k, the remainder being dropped.
  return count > 9999 ? FormatString("%dk", count / 1000) : FormatString("%d", count);
}

textWidget* addText(heroWindow& window, int x, int y, int w, int h, int id, const std::string& text, const char* font,
                    int colour, int alignment) {
  auto* widget = window.Own(new textWidget(x, y, w, h, text.c_str(), font, colour, id, alignment, 0));
  return widget;
}

iconWidget* addIcon(heroWindow& window, int x, int y, int w, int h, int id, const char* sprite, int frame) {
  return window.Own(new iconWidget(x, y, w, h, id, sprite, frame, 0, false, 0, kIconStyleSprite));
}

// Adds the army's pictures and counts from the item id on.
void addArmy(heroWindow& window, const std::vector<QuickArmyEntry>& entries, int firstId, int countHeight) {
  // Each entry uses two ids, the picture's and the count's, even when it has no count. Entry n
  // therefore has its picture at firstId + 2n: from 2011 on, the second stack has 2013 and 2014.
  int id = firstId;
  for (size_t n = 0; n < entries.size() && n < armyGroup::kSlots; ++n) {
    addIcon(window, kArmyX[n], kArmyY[n], 32, 32, id++, "cprsmall.def", entries[n].type + 2);
    if (!entries[n].count.empty()) {
      addText(window, kArmyX[n], kArmyY[n] + kArmyCountDrop, 32, countHeight, id, entries[n].count, "tiny.fnt",
              kViewColour, kAlignCentre);
    }
    ++id;
  }
}

}  // namespace

std::vector<QuickArmyEntry> QuickArmyEntries(const armyGroup& army, int detail, bool heroView, int maskLevel,
                                             int ownerFaction) {
  std::vector<QuickArmyEntry> entries;
  if (army.CountStacks() == 0 || detail <= 0) return entries;
  int shownType = -1;
  // Level 3 hides even which creatures the army has: all stacks take the most valuable creature of
  // the owner's faction, looked up in the creature table. Without a faction the loop does not run
  // and shownType stays -1 for the next step.
  if (heroView && maskLevel == 3) {
    int best = -1;
    for (int type = 0; type <= kLastFactionCreature && ownerFaction >= 0; ++type) {
      const creatureTraits* traits = GetCreatureTraits(type);
      if (traits && traits->faction == ownerFaction && (shownType < 0 || traits->aiValue > best)) {
        shownType = type;
        best = traits->aiValue;
      }
    }
  }
  // Levels 0-2, and level 3 with no faction to draw from (a random or
  // unowned set-up town): the army's own most valuable creature.
  if (heroView && maskLevel >= 0 && maskLevel <= 3 && shownType < 0) {
    int best = -1;
    for (int k = 0; k < armyGroup::kSlots; ++k) {
      // The first stack is taken whatever its value, and on equal values the earlier slot stays.
      if (army.type[k] >= 0 && (shownType < 0 || aiValueOf(army.type[k]) > best)) {
        shownType = army.type[k];
        best = aiValueOf(shownType);
      }
    }
  }
  // In the hero view, levels 0 and 1 mask only the type and keep the real counts, while levels 2
  // and 3 also turn each count into 0 before its text is made.
  const bool zeroCounts = heroView && (maskLevel == 2 || maskLevel == 3);
  for (int k = 0; k < armyGroup::kSlots; ++k) {
    if (army.type[k] < 0) continue;
    const int count = zeroCounts ? 0 : army.count[k];
    // One entry is made for each occupied slot, so the number of stacks stays visible under every
    // mask. The hero view has words at detail 1 and numbers from 2, the other views one level
    // later.
    entries.push_back({shownType >= 0 ? shownType : army.type[k], countText(count, detail, heroView ? 1 : 2)});
  }
  return entries;
}

std::string QuickCreatureCountLine(bool exact, int type, int count) {
  // A size in words goes with the same name form that the exact line uses for any count but 1.
  if (!exact) {
    const char* words = GetArmySizeText(count, 1);
    return FormatString("%s %s", words ? words : "", CreatureNameOrEmpty(type, true));
  }
  const char* name = CreatureNameOrEmpty(type, count != 1);
  // Shortening starts at 1000 here, so 1500 becomes 1k, whereas the army pictures write out
  // numbers up to 9999.
  return count >= 1000 ? FormatString("%dk %s", count / 1000, name) : FormatString("%d %s", count, name);
}

std::string QuickCreatureDispositionLine(int disposition, int value) {
  // Keeps the index inside the table of four texts; any other disposition gives an empty line.
  if (disposition < 0 || disposition > 3) return {};
  return FormatString(GeneralTextOrEmpty(kDispositionTexts[disposition]).c_str(), value);
}

void CenterQuickView(heroWindow& window, int x, int y) {
  const int w = window.width, h = window.height;
  // x and y are the wanted centre, moved just enough to keep the view on the screen. A view 194
  // wide asked for at x 10 gets its centre at 97 and its left edge at 0; at the far right it ends
  // one pixel short of the edge. The max keeps the upper bound from falling below the lower one,
  // which std::clamp does not allow, when a view is larger than the screen.
  window.x = std::clamp(x, w / 2, std::max(w / 2, kScreenWidth - w / 2 - 1)) - w / 2;
  window.y = std::clamp(y, h / 2, std::max(h / 2, kScreenHeight - h / 2 - 1)) - h / 2;
}

// ---- the hero ----

TQuickHeroWindow::TQuickHeroWindow(const hero& shown, int detail) : heroWindow(200, 200, 194, 186, 18) {
  ownedWidgets.reserve(25);
  auto* background = Own(new bitmapBorder(0, 0, 194, 186, 2000, "heroqvbk.pcx", kTintedPicture));
  // A hero whose owner is not a player has no colour of its own, so the view takes the local
  // player's.
  background->SetPlayerColor(shown.owner >= 0 && shown.owner < kPlayerCount ? shown.owner : localPlayer());
  const std::string portrait = HeroPortraitName(shown.portrait, true);
  Own(new bitmapBorder(12, 13, 58, 64, 2001, portrait.c_str(), 0));
  addText(*this, 75, 13, 107, 17, 2002, shown.name, "smalfont.fnt", kViewColour, 0);
  if (detail >= 2) {
    static constexpr int kSkillX[4] = {74, 101, 129, 157};
    for (int k = 0; k < 4; ++k) {
      // The first two skills may show 0, but the last two show at least 1, so a stored 0 there
      // reads as 1. The limit of 99 keeps each number to two digits.
      const int value = std::clamp<int>(shown.primarySkills[k], k < 2 ? 0 : 1, 99);
      addText(*this, kSkillX[k], 62, 23, 16, 2003 + k, FormatString("%d", value), "smalfont.fnt", kViewColour,
              kAlignCentre);
    }
    addText(*this, 154, 104, 27, 13, 2010, FormatString("%d", int{shown.spellPoints}), "tiny.fnt", kViewColour,
            kAlignCentre);
    // Values from -3 to 3 become frames 0 to 6, so a morale of -1 shows frame 2 and anything past
    // the ends shows the end frame.
    addIcon(*this, 14, 86, 22, 12, 2008, "imrl22.def", std::clamp(shown.GetMorale(nullptr, false, true), -3, 3) + 3);
    addIcon(*this, 14, 103, 22, 12, 2009, "ilck22.def", std::clamp(shown.GetLuck(nullptr, false, true), -3, 3) + 3);
  }
  // Needed only for mask level 3. It stays -1 without a game or a player as owner, and
  // QuickArmyEntries then falls back on the army's own creatures.
  int faction = -1;
  if (gGame && shown.owner >= 0 && shown.owner < kPlayerCount) faction = gGame->setup.townType[shown.owner];
  addArmy(*this, QuickArmyEntries(shown.army, detail, true, shown.spell4Level, faction), 2011, 11);
  AddOwnedWidgets();
}

TQuickHeroWindow::~TQuickHeroWindow() { DeleteOwnedWidgets(); }

// ---- the town and the garrison ----

TQuickTownWindow::TQuickTownWindow(const town& shown, int detail) : heroWindow(200, 200, 194, 186, 18) {
  ownedWidgets.reserve(25);
  auto* background = Own(new bitmapBorder(0, 0, 194, 186, 2000, "townqvbk.pcx", kTintedPicture));
  background->SetPlayerColor(shown.owner >= 0 && shown.owner < kPlayerCount ? shown.owner : localPlayer());
  addIcon(*this, 12, 13, 58, 64, 2001, "itpt.def", shown.GetIconIndex(false));
  addText(*this, 75, 12, 107, 16, 2002, shown.name, "smalfont.fnt", kViewColour, 0);
  const auto built = [&shown](int building) { return (shown.builtBuildings & BuildingBit(building)) != 0; };
  if (detail >= 3) {
    const int hall = built(kBuildingTownHall) ? 1 : built(kBuildingCityHall) ? 2 : built(kBuildingCapitol) ? 3 : 0;
    addIcon(*this, 76, 42, 34, 34, 2003, "itmtls.def", hall);
    if (shown.garrisonHero >= 0) Own(new bitmapBorder(158, 86, 22, 30, 2008, "townqkgh.pcx", 0));
    if (built(kBuildingResourceSilo)) {
      // Collects the kinds of resource with a nonzero amount. Two kinds are drawn one above the
      // other, a single one halfway between those places, and any other number gets no picture.
      std::vector<int> kinds;
      const resourceAmounts& silo = shown.GetFactionInfo();
      for (int r = 0; r < 7; ++r) {
        if (silo[r] != 0) kinds.push_back(r);
      }
      if (kinds.size() == 2) {
        addIcon(*this, 15, 86, 20, 18, 2007, "smalres.def", kinds[0]);
        addIcon(*this, 15, 98, 20, 18, 2007, "smalres.def", kinds[1]);
      } else if (kinds.size() == 1) {
        addIcon(*this, 15, 92, 22, 18, 2007, "smalres.def", kinds[0]);
      }
    }
    addText(*this, 153, 65, 27, 11, 2006, FormatString("%d", int{shown.GetGoldIncome(true)}), "tiny.fnt", kViewColour,
            kAlignCentre);
  }
  // Chosen at every detail level, unlike the hall. Frame 3 stands for no fortification, while in
  // the hall picture above frame 0 stands for none.
  const int fort = built(kBuildingFort) ? 0 : built(kBuildingCitadel) ? 1 : built(kBuildingCastle) ? 2 : 3;
  addIcon(*this, 114, 42, 34, 34, 2004, "itmcls.def", fort);
  AddArmy(shown.garrisonArmy, detail);
  AddOwnedWidgets();
}

TQuickTownWindow::TQuickTownWindow(const garrison& shown, int detail) : heroWindow(200, 200, 188, 182, 18) {
  InitBasic(shown, detail);
}

TQuickTownWindow::~TQuickTownWindow() { DeleteOwnedWidgets(); }

void TQuickTownWindow::InitBasic(const garrison& shown, int detail) {
  ownedWidgets.reserve(25);
  // Made without the tint and given no player colour, unlike the town's background.
  Own(new bitmapBorder(0, 0, 194, 186, 2000, "townqvbk.pcx", 0));
  addText(*this, 77, 13, 110, 24, 2002, ArrayTextOrEmpty(kGarrisonTitleLine), "smalfont.fnt", kViewColour, 0);
  AddArmy(shown.army, detail);
  AddOwnedWidgets();
}

void TQuickTownWindow::AddArmy(const armyGroup& army, int detail) {
  // With heroView false the mask level and faction are not looked at, so the real creature types
  // are shown.
  const std::vector<QuickArmyEntry> entries = QuickArmyEntries(army, detail, false, -1, -1);
  addArmy(*this, entries, nextId_, 13);
  // Moves past the two ids that addArmy uses for each entry, so widgets added later from nextId_
  // cannot share them.
  nextId_ += 2 * static_cast<int>(entries.size());
}

void TQuickTownWindow::CenterOn(int x, int y) { CenterQuickView(*this, x, y); }

// ---- the monster ----

TQuickCreatureWindow::TQuickCreatureWindow(bool exact, int type, int count, int disposition, int value)
    : TDialogBox(0, 0, 256, 256, 18) {
  // The frame's widgets are in the window already.
  const size_t firstNew = ownedWidgets.size();
  addIcon(*this, 99, 26, 58, 64, 1000, "TwCrPort.def", type + 2);
  addText(*this, 16, 110, 224, 36, 1001, QuickCreatureCountLine(exact, type, count), "smalfont.fnt", 1, kAlignCentre);
  // The disposition is shown only together with the exact count; otherwise both arguments go
  // unused.
  if (exact) {
    addText(*this, 16, 156, 224, 74, 1001, QuickCreatureDispositionLine(disposition, value), "smalfont.fnt", 1,
            kAlignCentre);
  }
  // Starts at firstNew because adding the frame's widgets again would put them into the window
  // twice.
  for (size_t i = firstNew; i < ownedWidgets.size(); ++i) AddWidget(ownedWidgets[i], -1);
}

TQuickCreatureWindow::~TQuickCreatureWindow() = default;

// ---- showing ----

namespace {
void waitForRelease(heroWindow& window) {
  if (gWindowManager) gWindowManager->WaitForClick(&window);
}
}  // namespace

void ShowQuickHeroWindow(TQuickHeroWindow& window) { waitForRelease(window); }
void ShowQuickTownWindow(TQuickTownWindow& window) { waitForRelease(window); }
void ShowQuickCreatureWindow(TQuickCreatureWindow& window) { waitForRelease(window); }

namespace {
void placeView(heroWindow& window, int x, int y, bool shadow) {
  // The constructors set the flags for all views alike, so a view without a shadow loses it here,
  // before it is shown.
  if (!shadow) window.flags &= ~kWindowShadow;
  CenterQuickView(window, x, y);
}
}  // namespace

void ShowQuickHeroAt(const hero& shown, int detail, int x, int y, bool shadow) {
  TQuickHeroWindow window(shown, detail);
  // The constructor leaves the window at a fixed position, so it has to be placed before the call
  // that shows it and waits.
  placeView(window, x, y, shadow);
  ShowQuickHeroWindow(window);
}

void ShowQuickTownAt(const town& shown, int detail, int x, int y, bool shadow) {
  TQuickTownWindow window(shown, detail);
  placeView(window, x, y, shadow);
  ShowQuickTownWindow(window);
}

void ShowQuickGarrisonAt(const garrison& shown, int detail, int x, int y) {
  TQuickTownWindow window(shown, detail);
  // Garrison and monster views keep the flags from their constructors, as their callers have no
  // shadow choice.
  placeView(window, x, y, true);
  ShowQuickTownWindow(window);
}

void ShowQuickCreatureAt(bool exact, int type, int count, int disposition, int value, int x, int y) {
  TQuickCreatureWindow window(exact, type, count, disposition, value);
  placeView(window, x, y, true);
  ShowQuickCreatureWindow(window);
}
