// The quick views: the small pictures of a hero, a town, a garrison or a
// map monster shown while a mouse button is held on it, revealing as much
// as the caller's detail level allows. Each is built, shown until a button
// is released (ShowQuick*Window) and destroyed by its caller.
#pragma once

#include "game/ui/dialog_box.h"
#include "game/ui/hero_window.h"

#include <string>
#include <vector>

struct hero;
struct town;
struct garrison;
struct armyGroup;

// One army picture of a view: the creature shown and its count text.
struct QuickArmyEntry {
  int type;
  std::string count;  // empty: no count shown
};

// The pictures and counts of an army at a detail level. heroView: a hero's
// army (counts from level 1, masking by maskLevel -1..3 with ownerFaction,
// the owner's faction in the set-up, -1 random or none); else a town's or
// a garrison's (counts from level 2).
std::vector<QuickArmyEntry> QuickArmyEntries(const armyGroup& army, int detail, bool heroView, int maskLevel,
                                             int ownerFaction);
// The monster view's count line and (exact only) its disposition line.
std::string QuickCreatureCountLine(bool exact, int type, int count);
std::string QuickCreatureDispositionLine(int disposition, int value);

class TQuickHeroWindow : public heroWindow {
 public:
  TQuickHeroWindow(const hero& shown, int detail);
  ~TQuickHeroWindow() override;
};

class TQuickTownWindow : public heroWindow {
 public:
  TQuickTownWindow(const town& shown, int detail);
  // A garrison's view (InitBasic).
  TQuickTownWindow(const garrison& shown, int detail);
  ~TQuickTownWindow() override;

  void InitBasic(const garrison& shown, int detail);
  void AddArmy(const armyGroup& army, int detail);
  // Centred on the point and kept inside the screen.
  void CenterOn(int x, int y);

 private:
  int nextId_ = 2009;
};

class TQuickCreatureWindow : public TDialogBox {
 public:
  TQuickCreatureWindow(bool exact, int type, int count, int disposition, int value);
  ~TQuickCreatureWindow() override;
};

// Moves any view so that it is centred on the point and inside the screen.
void CenterQuickView(heroWindow& window, int x, int y);

void ShowQuickHeroWindow(TQuickHeroWindow& window);
void ShowQuickTownWindow(TQuickTownWindow& window);
void ShowQuickCreatureWindow(TQuickCreatureWindow& window);

// Builds the view with the detail level, centres it on the screen point
// (shadow: with its drop shadow), shows it until the button is released and
// destroys it.
void ShowQuickHeroAt(const hero& shown, int detail, int x, int y, bool shadow);
void ShowQuickTownAt(const town& shown, int detail, int x, int y, bool shadow);
void ShowQuickGarrisonAt(const garrison& shown, int detail, int x, int y);
void ShowQuickCreatureAt(bool exact, int type, int count, int disposition, int value, int x, int y);
