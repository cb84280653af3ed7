// The building dialogs the town screen opens. Each takes the town manager's
// current town; a null entry makes a left press on the building show its
// description instead.
#pragma once

struct armyGroup;
struct hero;
struct town;

struct TownDialogHooks {
  // Building 0-4: the guild of the town.
  void (*mageGuild)(town& shown) = nullptr;
  // Building 5 (and 22 in the first type).
  void (*tavern)(town& shown) = nullptr;
  // Building 6: the shipyard window; true when a boat was bought.
  bool (*shipyardWindow)(town& shown) = nullptr;
  // Buildings 7-9.
  void (*castle)(town& shown) = nullptr;
  // Buildings 10-13 and the grail structure's hall.
  void (*hallOrGrail)(town& shown) = nullptr;
  // Building 14, for the local human owner.
  void (*marketplace)(town& shown) = nullptr;
  // Building 17 in types 2 and 5, 21 in type 6.
  void (*artifactMarket)(town& shown) = nullptr;
  void (*creatureMarket)(town& shown) = nullptr;
  // Building 16, and 22 of type 6 (kind 0).
  void (*blacksmith)(town& shown, int kind) = nullptr;
  // Building 22 of type 3.
  void (*townGate)(town& shown) = nullptr;
  // Building 22 of type 5.
  void (*eighthCreature)(town& shown) = nullptr;
  // Recruiting from a dwelling slot (0-13) run modally, and the pop-up of
  // the slot's creature. Null: nothing.
  void (*recruitFromDwelling)(town& shown, int slot) = nullptr;
  void (*dwellingCreaturePopup)(town& shown, int slot) = nullptr;
  // The skeleton transformer on an army. Null: nothing.
  void (*skeletonTransformer)(armyGroup& army) = nullptr;
  // The creature view of an army slot (dismissable: the view may dismiss
  // the stack), and the hero screen. Null: nothing.
  void (*showArmySlot)(armyGroup& army, int slot, hero* owner, bool dismissable) = nullptr;
  void (*showHeroScreen)(hero& shown) = nullptr;
};
extern TownDialogHooks gTownDialogHooks;
// Set by the castle and tavern windows while they are open: a creature
// viewed from the army rows then cannot be dismissed.
extern int gTownDialogOpen;
