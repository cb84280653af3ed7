// The adventure map's seams up to what sits above it or beside it in other
// subsystems: the computer player, which plays a turn inside one call of
// the adventure manager's Main, and the screens the map opens (the view of
// the world, the scenario information). Start-up (or a test) fills them; a
// null hook does nothing or answers what is said beside it, through
// CallHook (game/shell/seam.h).
#pragma once

#include "game/state/map_point.h"

#include <array>
#include <cstdint>

struct armyGroup;
struct hero;
struct mapCell;
struct town;

struct ComputerPlayerHooks {
  // aiPlayer::RunTurn(gAIPlayer, player): the computer plays the player's
  // whole turn. Null: the turn does nothing (and then ends).
  void (*runTurn)(int playerIndex) = nullptr;
  // The path finder's valuations for the computer's searches (costs are
  // negative; below -499,999,999 refuses). AIEvaluateObjectAt: the value
  // for the hero of visiting the object at the position (a monster: of its
  // fight). AIGetBoatPurchaseValue: the value of buying a boat to board
  // at the position. player::ValueOfResources: the player's weighted value
  // of the amounts (resources 0-6). Null: 0.
  int32_t (*evaluateObjectAt)(const hero* h, mapPoint position) = nullptr;
  int32_t (*boatPurchaseValue)(const hero* h, mapPoint position) = nullptr;
  int32_t (*valueOfResources)(int playerIndex, const std::array<int32_t, 7>& amounts) = nullptr;
  // AIIsGainWorthCost: the hero's player would rather have the amount of
  // the resource than the experience. Null: false.
  bool (*isGainWorthCost)(const hero* h, int resource, int amount, int experience) = nullptr;
  // AIEquipBackpackArtifacts: the computer wears what it carries where
  // that serves the hero better. Null: nothing.
  void (*equipBackpackArtifacts)(hero* h) = nullptr;
  // The computer hero's visits of the objects where a human decides in a
  // window: AIVisitArtifactMerchant (the merchant's record in the game's
  // list), AIVisitGarrison (the garrison's record), AIUpgradeArmy (a hill
  // fort), AILearnSkillAtObject (a university's cell) and
  // AIVisitMachineFactory. Null: nothing.
  void (*visitArtifactMerchant)(hero* h, int merchantIndex) = nullptr;
  void (*visitGarrison)(hero* h, int garrisonIndex) = nullptr;
  void (*upgradeArmy)(hero* h) = nullptr;
  void (*learnSkillAtObject)(hero* h, mapCell* cell) = nullptr;
  void (*visitMachineFactory)(hero* h) = nullptr;
  // AIEstimateBattle: a battle without a human side, resolved and applied
  // by the computer player's estimate (armies, experience, artifacts, the
  // town's owner); true when the attacker wins. Null: the map battle's
  // stand-in decides (gMapBattleHooks, map_battle.h).
  bool (*estimateBattle)(hero* attacker, hero* defender, armyGroup* defendingArmy, town* t, mapCell* cell) = nullptr;
  // AIMergeArmies: a computer side arranges its army for a battle against
  // the opponent. Null: as it stands.
  void (*mergeArmies)(hero* h, hero* opponent, armyGroup* opposingArmy) = nullptr;
  // AIGetHeroArmyValue: the strength of the hero's army as the computer
  // weighs it. Null: the army's own AI value.
  int32_t (*heroArmyValue)(const hero* h) = nullptr;
  // AIIsCreatureOfferWorth: whether the hero buys count monsters of the
  // type for the price. Null: no.
  bool (*isCreatureOfferWorth)(const hero* h, const mapCell* cell, int type, int count, int price) = nullptr;
  // AIFitCreaturesIntoArmy: makes room for creatures that do not fit the
  // hero's army (or leaves them). AIVisitTown: the computer's visit of its
  // town. AIRecruitCreaturePool: buys from a pool of one creature, changing
  // the count in place. Null: nothing.
  void (*fitCreaturesIntoArmy)(hero* h, int type, int count) = nullptr;
  void (*visitTown)(hero* h, town* t) = nullptr;
  void (*recruitCreaturePool)(hero* h, int type, int32_t* count) = nullptr;
  // AIArmyLossValue: the experience a computer hero gains by giving up
  // part of the army, which it changes. Null: 0, the army kept.
  int32_t (*armyLossValue)(const hero* h, armyGroup* army) = nullptr;
};
extern ComputerPlayerHooks gComputerPlayerHooks;

struct AdventureScreenHooks {
  // The view of the world in the mode.
  void (*viewWorld)(int mode) = nullptr;
  // The scenario information window; answers its result (111: leave the
  // scenario for the menu). Null: 30721.
  int (*scenarioInformation)() = nullptr;
  // The town screen of the town (OpenTownScreen).
  void (*openTownScreen)(int townId) = nullptr;
  // The kingdom overview; the town it asks to enter, -1 none. Null: -1.
  int (*kingdomOverview)() = nullptr;
  // The quest log of the player.
  void (*questLog)(int playerIndex) = nullptr;
  // The window in which creatures that do not fit the hero's army join
  // it: the player rearranges or dismisses.
  void (*showMonsterJoinWindow)(hero* h, int type, int count) = nullptr;
  // The exchange between two heroes that meet, run modally.
  void (*runHeroExchange)(hero* visitor, hero* visited) = nullptr;
  // The recruit window for the hero's army: four creature types (-1 none)
  // with the counts available, which it changes in place; otherOwner when
  // the creatures belong to another player's dwelling.
  void (*runRecruitment)(hero* h, const int32_t types[4], int32_t counts[4], bool otherOwner) = nullptr;
  // The quick views, centred on the screen point (kept on the screen by
  // the window, QuickViewOrigin): a hero with details 1 or 2, a town or a
  // garrison with details 0-3, a creature with its reaction (0-3) and
  // price when detailed. shadow: the window's drop shadow.
  void (*quickHero)(int heroId, int detail, int x, int y, bool shadow) = nullptr;
  void (*quickTown)(int townIndex, int detail, int x, int y, bool shadow) = nullptr;
  void (*quickGarrison)(int garrisonIndex, int detail, int x, int y) = nullptr;
  void (*quickCreature)(bool detailed, int type, int count, int reaction, int price, int x, int y) = nullptr;
  // The puzzle window of the local player (its puzzle value, -1 without
  // a local player), run modally over the picture the map drew.
  void (*runPuzzleWindow)(int puzzleValue) = nullptr;
};
extern AdventureScreenHooks gAdventureScreenHooks;
