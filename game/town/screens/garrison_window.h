// The two dialogs in which a hero moves creatures between its army and
// another: a garrison on the map, and creatures that offer to join. Both
// show the armies in the town manager's two strips and leave every click
// to the town manager's army operations; the armies are edited in place
// and OK ends the dialog (there is no cancel).
#pragma once

#include "game/popups/adv_popup.h"

struct armyGroup;
struct garrison;
struct hero;

// Item ids of the dialogs beyond the strips'.
enum : int {
  kGarrisonItemBackground = 148,
  kGarrisonItemSplit = 154,
  kGarrisonItemStatusBar = 200,
  kGarrisonItemStatusText = 201,
  kGarrisonItemPicture = 202,
  kGarrisonItemTitle = 203,
  kGarrisonItemOk = 30722,
};
inline constexpr int kGarrisonWindowX = 125;
inline constexpr int kGarrisonWindowY = 102;
inline constexpr int kGarrisonWindowWidth = 549;
inline constexpr int kGarrisonWindowHeight = 392;

class type_garrison_base_window : public CAdvPopup {
 public:
  // The army (top, owned by owner, -1 none) and the hero's (bottom); the
  // town manager's strips and selection are set up for them.
  type_garrison_base_window(hero* h, int owner, armyGroup* army);
  ~type_garrison_base_window() override;

  int HandleMessage(uiEvent* event) override;
  // The pending action and status text for the item under the pointer.
  void ShowStatus(const uiEvent* event);
  void ShowStatusText();
  // The creature view of the town manager's hovered slot.
  void ViewSelectedCreature();

  hero* shownHero = nullptr;
  int lastItem = -1;
  int lastModifiers = -1;
  uint8_t monsterJoin = 0;
};

class TGarrisonWindow : public type_garrison_base_window {
 public:
  TGarrisonWindow(hero* h, int owner, armyGroup* army);
};

class type_monster_join_window : public type_garrison_base_window {
 public:
  // The title names the creature of the offered army's first occupied
  // slot.
  type_monster_join_window(hero* h, armyGroup* army);
};

// The hero at the garrison exchanges creatures with it.
void ShowGarrisonWindow(hero* h, garrison* record);
// The hero takes what it wants of the offered army; what is left stays in
// it for the caller.
void ShowMonsterJoinWindow(hero* h, armyGroup* army);
// The creatures offered as a temporary army; what is not taken goes.
void ShowMonsterJoinWindowFor(hero* h, int type, int count);
