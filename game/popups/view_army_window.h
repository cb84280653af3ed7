// The creature information window: one creature's portrait, name, count,
// attack, defence, shots, damage, health, speed, morale and luck, with its
// ability text, an optional OK button and, for a stack of an army,
// optional upgrade and dismiss buttons. It is built for a battle stack, an
// army slot or a bare creature type, shown until a click or run modally;
// the caller reads
// the result (30722 OK, 300 upgrade, 30723 dismiss, 30721 closed for the
// network) and acts on it.
#pragma once

#include "game/popups/adv_popup.h"

#include <cstdint>
#include <string>
#include <vector>

struct armyGroup;
struct hero;
struct town;
class textWidget;

// Item ids and results of the window.
enum : int {
  kViewArmyBackground = 200,
  kViewArmyPortrait = 201,
  kViewArmyName = 203,
  kViewArmyCount = 204,
  kViewArmyAttack = 206,
  kViewArmyDefence = 208,
  kViewArmyShots = 210,
  kViewArmyDamage = 212,
  kViewArmyHealth = 214,
  kViewArmyHealthLeft = 216,
  kViewArmySpeed = 218,
  kViewArmyMorale = 219,
  kViewArmyLuck = 220,
  kViewArmyFirstSpell = 221,  // 221-223
  kViewArmyStatus = 224,
  kViewArmyUpgrade = 300,
  kViewArmyOk = 30722,
  kViewArmyDismiss = 30723,
  kViewArmyClosedForNetwork = 30721,
};

// The pictures behind a creature's portrait, by faction + 1 (neutral
// first), and the one of a creature's faction (the neutral one outside
// 0-7).
extern const char* const gCreatureBackgrounds[9];
const char* CreatureBackground(int creature);

// What the battle form shows of a stack, as the battle gathers it: the
// current values beside the creature table's.
struct battleStackFacts {
  int creature = -1;
  int count = 0;
  int attack = 0;
  int defence = 0;
  bool shooter = false;  // the stack's own creature record shoots
  int shotsLeft = 0;
  int minDamage = 0;
  int maxDamage = 0;
  int hitPoints = 0;   // per creature
  int healthLeft = 0;  // of the top creature
  int speed = 0;
  int morale = 0;
  int luck = 0;
  std::string moraleText;
  std::string luckText;
  // The spells on the stack, oldest first, each with its rounds left.
  std::vector<std::pair<int, int>> spells;
  // The hero that controls the stack, or none: its owner's colour, and its
  // attack grows creature 119's damage.
  const hero* controller = nullptr;
};

class TViewArmyWindow : public CAdvPopup {
 public:
  TViewArmyWindow(int x, int y);
  ~TViewArmyWindow() override;

  // An army's slot 0-6 with the hero's and town's modifiers (either may be
  // null); not interactive: no upgrade or dismiss. False, with nothing
  // built, for a null army or a slot outside 0-6.
  bool InitForArmySlot(const armyGroup* army, int slot, const hero* commander, const town* place,
                       int upgradeTarget, bool dismissAllowed, bool interactive);
  // The table's values of a creature.
  void InitForCreatureType(int creature, bool interactive);
  // A battle stack's current values, health left and its last three spells;
  // no upgrade or dismiss.
  void InitForCombatStack(const battleStackFacts& stack, bool interactive);

  int HandleMessage(uiEvent* event) override;
  // The row of the window's help block an item explains; -1 for none.
  static int GetHelpRow(int itemId);

  int32_t creatureType = -1;
  int32_t count = 0;
  int32_t morale = 0;
  int32_t luck = 0;
  std::string moraleText;
  std::string luckText;
  int32_t upgradeTarget = -1;
  bool hasUpgrade = false;
  bool hasDismiss = false;
  bool interactive = false;
  bool hasMoraleAndLuck = false;
  // The spell icons' spells (-1 none) and their rounds left.
  int32_t iconSpells[3] = {-1, -1, -1};
  int32_t iconRounds[3] = {};

 private:
  struct values {
    int attack, defence, shots, minDamage, maxDamage, health, speed;
    int healthLeft = -1;  // the battle form's row; -1 none
    int shooter = -1;     // 1 or 0 from the battle, -1 the table's flag
  };
  void Build(const values& current, int colourPlayer, bool slotForm);
  void ShowRowHelp(int row);
  void OnClick(int itemId, uiEvent* event, int* answer);
  std::string StatusTextOf(int item) const;
  void AnimatePortrait();
  int hovered_ = -1;
  // Running the window starts the portrait, a frame each 100 ms.
  bool portraitMoves_ = false;
  bool singularName_ = false;  // a battle stack of one creature
  int nextPortraitFrame_ = 0;
  friend int RunViewArmyWindow(TViewArmyWindow& window);
};

// Shows the window until a mouse button is pressed or released.
void ShowViewArmyWindowUntilClick(TViewArmyWindow& window);
// Runs the window with its portrait moving; off this machine's turn the
// upgrade and dismiss buttons are disabled. Its result.
int RunViewArmyWindow(TViewArmyWindow& window);

// Views an army's slot: the upgrade offered where the town's upgraded
// dwelling of the creature stands, then shown until a click (popup) or run,
// when a confirmed upgrade is paid by the current player and a confirmed
// dismiss empties the slot. Nothing for a null army or a slot outside 0-6.
void ShowArmySlot(armyGroup* army, int slot, hero* commander, town* place, int x, int y, bool dismissAllowed,
                  bool popup);
// The upgrade target of a slot's creature in the town; -1 for none.
int ArmySlotUpgradeTarget(int creature, const town* place);
