// The combat manager: the record of one battle. The program's shown battle
// is created at start-up and kept in gCombatManager, which only what opens
// or shows that battle from outside reads. It holds the 187 hexes, the
// 2 x 21 creature stacks, the heroes and armies of both sides, the siege
// works and the outcome; its hexes and stacks know it (combatHex::battle,
// combatStack::Battle()), and every combat rule reads and writes the battle
// it was given, or its stack's.
// What is drawn of the battle is kept apart, in the shown battle's view
// (Drawn(), game/combat/battle_drawing.h).
// SetupBattle prepares a battle from the adventure map; the manager list
// then runs it in place of the adventure map (Open, Main, Close).
#pragma once

#include "game/combat/battle_action_recorder.h"
#include "game/combat/battle_drawing.h"
#include "game/combat/battle_sizes.h"
#include "game/combat/combat_action.h"
#include "game/combat/combat_hex.h"
#include "game/combat/combat_stack.h"
#include "game/combat/hero_combat_sprites.h"
#include "game/heroes/skill_ids.h"
#include "game/resources/sound_manager.h"
#include "game/shell/base_manager.h"
#include "game/state/map_point.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Bitmap16Bit;
class Bitmap816;
class CNetMsgHandlerPause;
class CSprite;
class TCombatWindow;
class battleView;
class shownBattleView;
struct armyGroup;
struct artifactEntry;
struct boltDrawing;
struct hero;
struct mapCell;
struct town;

// A side keeps this much gold beyond the price before it surrenders.
inline constexpr int kSurrenderReserve = 2500;
// Whether side names one of the two sides of a battle.
inline bool IsSide(int side) { return side == 0 || side == 1; }
// No side: a target or owner on neither.
inline constexpr int kNoSide = -1;
// Battle terrains 0-7 as on the map, 8 the deck of a ship.
inline constexpr int kBattleTerrainShore = 1;
inline constexpr int kBattleTerrainUnderground = 6;
inline constexpr int kBattleTerrainShip = 8;
// The effect a regenerating or healed stack shows.
inline constexpr int kRegenerationEffect = 79;
// Bits of hero::armyOptions combat reads.
inline constexpr uint8_t kHeroTightFormation = 0x01;
inline constexpr uint8_t kHeroTacticsPlacement = 0x02;
// The raised drawbridge's gate state.
inline constexpr int kGateRaised = 3;

// Where the battlefield lies on the screen: hexes 44 pixels wide in rows 42
// apart from y 86, even rows from x 36 and odd rows from x 14, each hex's
// picture 45 x 52; the clean grid's bitmap covers x 58-740 and y 86-557;
// the field ends at y 555, above the window's panel. The hover save keeps one
// hex picture per shaded slot.
inline constexpr int kHexWidth = 44;
inline constexpr int kHexRowHeight = 42;
inline constexpr int kEvenRowLeft = 36;
inline constexpr int kOddRowLeft = 14;
inline constexpr int kHexPictureWidth = 45;
inline constexpr int kHexPictureHeight = 52;
inline constexpr int kGridLeft = 58;
inline constexpr int kGridTop = 86;
inline constexpr int kGridWidth = 683;
inline constexpr int kGridHeight = 472;
inline constexpr int kFieldBottom = 555;
inline constexpr int kHoverSlots = 19;

// A retreat or a surrender ended the last battle.
extern uint8_t gLastBattleRetreat;
extern uint8_t gLastBattleSurrender;

// The player (colour 0-7) who plays each side of a network battle; the
// adventure map fills it before the battle.
extern int32_t gBattlePlayers[2];

// The factor by which tower damage and the computer's damage estimates
// are multiplied: neutral, 1.0 for every pair of values.
double GetAttackDefenseFactor(int attack, int defence);

// The factor of the combat speed setting 0-2 by which animation times are
// multiplied: 1.0, 0.63, 0.4.
double CombatSpeedFactor(int setting);

// The point lies on the battlefield's view (above the window's panel).
bool IsPointInCombatView(int x, int y);
// The screen's width, 800 before the display has one.
int BattlefieldWidth();

// The background of an open battlefield of the terrain 0-7 with the site's
// look 0-2 (values outside are held to those ranges).
const char* TerrainBackgroundName(int terrain, int variant);

// The record of a hero by its class's faction and its sprite variant; null
// for a hero outside the tables.
const heroCombatSprite* GetHeroCombatSprite(const hero& h);

// One obstacle on the field (terrain obstacles, mines and spell features);
// removal empties an entry, so indexes stay valid for the battle.
struct reactionTiming;
struct siegePiece;
// A kind of obstacle: the terrains it is found on (1 << terrain), the
// lowest row its anchor may take, its width in columns, the cells it
// covers as offsets from the anchor (written for an anchor on an even
// row), whether it is painted with the background rather than at its
// anchor's row, and its sprite.
struct obstacleKind {
  static constexpr int kMaxCells = 8;
  uint32_t terrainMask = 0;
  uint8_t minimumRow = 0;
  uint8_t width = 0;
  uint8_t cellCount = 0;
  uint8_t background = 0;
  int8_t offsets[kMaxCells] = {};
  const char* spriteName = "";
};
// The kind record of the feature a spell lays (10 quicksand, 11 land
// mine, 12 force field by level, 13 a fire wall's piece); null otherwise.
const obstacleKind* SpellObstacleKind(int spell, int level);
// The hex of an obstacle's cell: anchor + offset, one further left on an
// even row when the anchor's row is odd (-1 or beyond the grid: none).
int ObstacleCellHex(int anchor, int offset);
// The hex of piece 0-2 of a fire wall of the side aimed at the hex: the
// hex, its upper neighbour toward the enemy, the hex two rows up.
int GetFireWallHex(int hex, int piece, int side);
// An obstacle's picture stands one row of this height above its anchor's
// top for each row above its lowest anchor row.
inline constexpr int kObstacleRowHeight = 42;
// The hex lies on or behind the town's wall line of its row / in front of
// the moat line of its row.
bool IsHexInsideWalls(int hex);
bool IsHexOutsideMoat(int hex);
// The effect a land mine's obstacle plays when it goes (expiryEffect).
inline constexpr int kLandMineExpiry = 59;
// An obstacle of the field. inPlace is the rules' mark of an entry still on
// the field (a removed one stays in the list): set as the entry is made
// with its sprite (0 when no sprite was had), cleared as it is removed.
struct obstacleEntry {
  CSprite* sprite = nullptr;
  uint8_t inPlace = 1;
  const obstacleKind* kind = nullptr;
  uint8_t hex = 0;
  uint8_t ownerSide = 255;
  uint8_t revealed = 1;
  int32_t damage = 0;
  int32_t roundsLeft = 0;
  int32_t expiryEffect = -1;
};

// An arrow tower of a siege: keep, lower tower, upper tower; the creature
// of its archer (-1 unmanned). Its archer as drawn is the shown battle's
// (battleDrawing::archers).
struct arrowTower {
  int32_t creatureType = -1;
};

class combatManager final : public baseManager, public reachField {
 public:
  combatManager();
  ~combatManager() override;

  int Open(int argument) override;
  void Close() override;
  int Main(uiEvent* event) override;

  // Prepares a battle at the position (x, y on the map seed the shared
  // generator). attackerHero, defenderHero and t may be null;
  // defenderOwner is a player index or -1; surround puts the defender
  // around the attacker (creature banks).
  void SetupBattle(mapPoint position, hero* attackerHero, armyGroup* attackerArmy, int defenderOwner, struct town* t,
                   hero* defenderHero, armyGroup* defenderArmy, int x, int y, bool surround);
  // The seed of a battle at (x, y).
  static uint32_t BattleSeed(int x, int y);

  // Parts of SetupBattle and Open.
  void ChooseBattleTerrain();
  void ChooseBackground();
  void LoadBattleGraphics();
  void ReleaseBattleGraphics();
  void ResetBattleState();
  void BuildNeighbourTable();
  void SetupHexGeometry();
  void PlaceArmies(bool surround);
  void MarkNativeTerrainSides();
  // The tactics placement phase, decided at Open.
  void DecidePlacementPhase();
  // The town's bonuses to the defending hero, taken back at the end of
  // the battle from savedDefender.
  void ApplyTownBonuses(hero& defender);
  // The 90 siege-piece pictures of the town type (all null without a fort).
  void LoadSiegePiecePictures();
  void ReleaseSiegePiecePictures();

  // Siege works and obstacles.
  void SetupBattlefield();
  void SetupTowers();
  // The archers' sprites given back (Close).
  void ReleaseTowers();
  // A siege of the town type that keeps terrain obstacles before its walls.
  bool IsObstacleSiege() const;
  // The ten mines of the mined moat, owned by the defender.
  void LayMoatMines();
  // An obstacle of the kind 0-60 at a free place drawn at random; false
  // when none fits.
  bool PlaceObstacle(int kind);
  // A large obstacle of the terrain mask drawn at random: the number of
  // hexes it blocks (0 when none fits).
  int PlaceLargeObstacle(uint32_t terrainMask);
  void ApplyLuckAndMorale();
  void PlaceStackOnHexes(combatStack& stack, int hex);
  void RemoveStackFromHexes(combatStack& stack);
  bool AreHexesAdjacent(int a, int b) const;
  bool HasAdjacentEnemy(const combatStack& stack, int hex, const combatStack* excluded) const;
  bool HasRangePenalty(const combatStack& shooter, const combatStack& target) const;
  bool HasWallPenalty(int side, int from, int to) const;
  bool MustLowerDrawbridgeFor(const combatStack& stack, int hex) const;
  bool IsHexInMoat(int hex, int* moatRow) const;
  bool IsHexBlocked(int hex) const;
  bool CanDefenderUseGate() const;

  // Placement-phase zones and teleports, as the battle-hex reach asks.
  bool IsBeyondPlacementZone(int side, int hex) const override;
  bool CanTeleportStackTo(const combatStack& stack, int hex) const;
  // No wall section standing and no raised gate between the hexes (always
  // clear without a fort).
  bool IsLineOfFireClear(int from, int to) const;
  // The entry's cells take the feature bits and its index, the anchor the
  // anchor bit; AddObstacle appends the entry and marks it (its index).
  void FlagObstacleHexes(const obstacleEntry& entry, int index, int anchor, int32_t features);
  int AddObstacle(const obstacleEntry& entry, int32_t features);

  // --- What battle reach asks besides (reachField) ---
  bool HasMoat() const override { return hasMoat != 0; }
  bool HasOuterMoat() const override { return hasOuterMoat != 0; }
  int GateState() const override { return gateState; }
  bool QuicksandSeenBy(int hex, int side) override;
  // hexes[hex].GetStack().
  reachStack* StackAt(int hex) const override;
  // stackCount[side], at most kStacksPerSide.
  int StackCount(int side) const override;
  reachStack& StackOf(int side, int index) override { return stacks[side][index]; }
  bool IsReachable(int hex) const override { return hexes[hex].reachable != 0; }
  void SetReachable(int hex, bool on) override { hexes[hex].reachable = on ? 1 : 0; }
  void SetReachableFront(int hex) override { hexes[hex].reachableFront = 1; }
  void ClearReachMarks() override;

  // --- The turn loop ---
  // Never in the tutorial; between two human players of a network game
  // when both want quick combat; otherwise the quick-combat option. A
  // hidden battle is fought by the same rules with the same rolls; only
  // its view shows nothing, and no human acts in it.
  bool IsBattleHidden() const;
  // A network game is running in which both sides' owners are human
  // players, so the acting machine sends its actions with their seeds.
  bool IsTwoHumanNetworkBattle() const;
  // Both sides' owners are players who chose quick combat.
  bool BothPlayersQuickCombat() const;
  // Sends the action with its seed to the player (colour 0-7); false when
  // the send failed. A hidden battle is fought on the defender's machine
  // alone and sends nothing.
  bool SendBattleAction(const combatAction& action, int32_t seed, int player) const;
  // What the rules show goes through the view: the hidden battle's
  // (HiddenBattleView) while the battle is hidden, else the shown one.
  battleView& View();
  // What the shown battle's view keeps for drawing the battlefield (the
  // drawing code's; the rules go through View()).
  battleDrawing& Drawn() { return *drawing_; }
  const battleDrawing& Drawn() const { return *drawing_; }
  // Activates the next stack of the round: good-morale turns, the
  // catapult, the first pass by falling speed, the waiting pass by rising
  // speed. False when the round is exhausted (or no stack is left to place).
  bool SelectNextStack(bool rollBadMorale);
  void ActivateStack(int side, int index);
  void BeginStackTurn();
  void StartNewRound();
  // Good morale: true when the stack gets another turn this round. Bad
  // morale: true when the stack loses its turn.
  bool TryGoodMorale(int side, int index);
  bool TryBadMorale(int side, int index);
  void FireTowersIfDue();
  void FireTower(int tower);
  // The tower archer's shooting pose and arrow; the shot's sound, waited
  // for once the shot is settled (the shown battle's view).
  SampleHandle AnimateTowerShot(int tower, const combatStack& target);
  bool IsActiveStackAutomatic();
  void RunComputerTurn();
  // The war machines' own choices; true when they filled in the action.
  bool AutoCatapultAction();
  bool AutoFirstAidAction();
  // Siege targets 0-7 (keep, walls, towers, gate).
  bool IsSiegeTargetStanding(int target) const;
  // The target whose hex (or screen area 254, 255) it is; -1 none.
  int GetSiegeTargetAtHex(int hex) const;
  // The hit points left to the target's piece (0 for no target).
  int GetSiegeTargetHitPoints(int target) const;
  // Takes the damage (below 1 nothing) off the target's piece; a target
  // that falls opens its wall hex, destroys the gate or loses its cover.
  void DamageSiegeTarget(int target, int damage);
  // Pointer, highlights and idle animations of a shown battle (the rules
  // reach them through the view).
  void UpdatePointerForTurn();
  void HighlightActiveStack();
  void ClearActiveHighlight(bool redraw);
  // The stack on the hex outlined; a hex without one takes the outline
  // off the stack that had it.
  void HighlightHoveredStack(int hex);
  // The hovered stack's outline taken off and that stack drawn again.
  void UnhighlightHoveredStack();
  void PumpCombatIdle();
  void ScheduleIdleAnimations();
  void ResetStackAnimations();
  // The interval of the idle pump by the combat speed setting, in ms.
  static int IdleFrameInterval(int combatSpeed);
  // thisMachineActs: 0 while a remote human chooses the active stack's
  // action.
  void DecideWhoActs();
  // The side's stacks are chosen for by the computer (no local human).
  bool IsSideAutomatic(int side) const;
  // The next stack, or a new round and then the next stack.
  void AdvanceTurn();

  // --- Actions ---
  // Carries out the pending action: 1 to go on, 2 when the battle ended.
  int ExecuteAction(uiEvent* event);
  // True when the battle ended during the strike.
  bool MoveAndAttack(uiEvent* event);
  void FirstAidHeal(combatStack& tent);
  // The local player ends the placement phase (button 30722).
  void EndPlacementPhase();
  // The other machine ended it (message 1008).
  void ReceiveEndOfPlacement();
  bool HandlePlayerDropInBattle(int netId, uiEvent* event);
  // A remote player's action, with the seed it was made with.
  void ReceiveAction(const combatAction& received, int seed);

  // --- The battle's end, a human's commands on the field ---
  // The end of the battle: true (event turned into the end-of-battle
  // event) when it has ended.
  bool CheckBattleEnd(uiEvent* event);
  int HandleHumanInput(uiEvent* event);
  // The action a left click on the hex (or pseudo-hex 252-255) would take.
  int GetHexAction(int hex);
  // Turns the hover action into the pending action.
  void ClickHex(int code);
  // A right click on the hex.
  void ShowHexInfo(int hex);
  void ShowStackInfo(combatStack* stack, bool popupOnly);
  // The striking hexes and pointer frames of the twelve half-sectors
  // around the target, for the active stack.
  void ComputeAttackApproaches(int target);
  void ChooseAttackApproach(int x, int y, int target);
  // The half-sector 0-11 (clockwise from straight up) of a pointer offset
  // from a hex's middle.
  static int ApproachSector(int dx, int dy);
  void SetDisplayOptions(int grid, int cursorShadow, int moveShadow, bool redraw);
  void SetInfoOption(int value);
  // The options button: the combat options window, then the battlefield
  // drawn again with the settings chosen.
  void OpenCombatOptions();
  // The siege piece 0-17's name for the battle's town type ("" for none).
  const char* SiegePieceName(int piece) const;
  // The piece's line of the towers' information: its name, attack and
  // damage while it stands, else that it is destroyed.
  std::string FormatSiegePieceText(int piece, int shots, int attack) const;
  void ShowTowerInfo(bool rightClick);
  // The pointer moved to the screen point.
  void HoverAt(int x, int y);
  // What a click on the hovered hex would do, for the status line: the
  // text of the hover action, and whether it stays over the log (attack
  // texts and ability refusals).
  std::string ComposeHoverText(int action, bool* stays);
  // Writes it to the status line of a shown battle whose window is ready.
  void ShowHoverText(int action);
  // The active creature's special ability on the hex (creatures 13, 37,
  // 51, 91); empty for other creatures and hexes off the grid.
  void GetAbilityTargetText(std::string& buffer, combatStack& active, int hex);
  // Why the resurrecting, demon-raising or bloodlust-giving creature
  // cannot use its ability on the hovered hex; false when nothing is said.
  bool GetAbilityRefusalText(std::string& buffer, combatStack& active);
  void HandleCombatButton(int itemId);
  // The cast-spell command (button or the own hero): the book, then the
  // aiming unless the hero has cast this round.
  void ChooseAndAimSpell();
  void HidePopups();
  // With the information level above 0: the hero's pop-up over a hero,
  // the stack's of the level on its side's half over a stack.
  void ShowHoverPopups(int hex);
  // Siege targets 0-7 and the hex an attack on each aims at.
  static constexpr int kSiegeTargetCount = 8;
  static int SiegeTargetHex(int target);
  // Casts the spell at the hex: a hero's cast (creature unset; the level
  // and power are the hero's, the second hex the reflected target, the
  // sacrificed stack or the teleport's destination) pays, counts as the
  // side's cast of the round and lets the enemy learn the spell; a
  // creature's cast (level and power given) costs and rolls nothing here.
  // A hero's cast that the rules do not allow does nothing.
  void CastSpell(int spell, int hex, bool creature, int secondHex, int level, int power);
  // Whether the controlling side's hero may cast the spell at the hex
  // (and second hex) now: a spell 10-69 the hero can cast and pay for, no
  // cast yet this round, the spell's precondition and a valid aim.
  bool IsHeroCastAllowed(int spell, int hex, int secondHex);
  // The report of a spell the stack resisted.
  void ShowSpellResisted(combatStack& stack, int spell);

  // --- Choosing a spell and its target ---
  // The spell the controlling side's hero chooses in the book, or -1
  // (refused with a requester, or the book closed).
  int ChooseSpell();
  // Fills the action with the spell and the hexes the player aims at;
  // kind 0 when nothing is to be cast.
  void ChooseSpellTarget(int spell);
  // Whether the hex is a valid target of the spell at the school level
  // for a caster of the side; and whether some hex of columns 1-15 is.
  bool IsValidSpellTarget(int spell, int level, int hex, int side, bool raise, bool ability);
  bool HasValidSpellTarget(int spell, int level, int side, bool raise, bool ability);
  // The stack the spell aimed at the hex would affect, or null.
  combatStack* GetSpellTargetStack(int spell, int side, int hex, bool raise, bool ability);
  // Why the hex is no target of the spell (the default text when nothing
  // more is to be said), and that text on the status line.
  std::string GetSpellRefusalText(int spell, const char* defaultText, int hex);
  void ShowSpellRefusalText(int spell, const char* defaultText, int hex);
  // The status line while the spell is aimed at a valid hex.
  void ShowSpellTargetText(int spell, int hex, int phase);
  // The stacks an area spell aimed at the hex would strike, highlighted
  // (and its hexes outlined with the second display option); and every
  // highlight taken off again.
  void ShowAreaPreview(int spell, int level, int hex);
  void ClearAreaPreview();
  // The spell's precondition for the side at the level (0 when it holds,
  // else the general text entry that refuses it; -1 when nothing is cast).
  int CheckSpellPrecondition(int spell, int level, int side, bool showRefusal);
  // After a single-target spell was aimed at an enemy stack under
  // backlash: the roll, and a living stack of the caster's side drawn at
  // random into the action's second hex when the spell is thrown back.
  void ReflectChosenSpell(int spell);
  // --- Spells that change the field (field_spells.cpp) ---
  // The k-th cell of a force field at the level aimed at the hex (-1
  // none), and the pieces of the controlling side's fire wall in order
  // (not checked).
  int GetForceFieldHex(int hex, int level, int k);
  std::vector<int> CollectFireWallHexes(int hex, int level);
  // Quicksand (10) or land mines (11): 4, 4, 6 or 8 by level on hexes
  // drawn at random, fewer when no free hex is left.
  void LayTraps(int spell, int power, int level, int side, bool creature);
  void RaiseForceField(int hex, int level, int side, bool creature);
  void LightFireWall(int hex, int power, int level, int side, bool creature);
  // The obstacle on the hex taken away: a terrain obstacle dissolves, a
  // spell's feature plays its ending.
  void CastRemoveObstacle(int hex);
  // Hits (the spell's value at the level) spread at random over the siege
  // targets that can still take them.
  void CastEarthquake(int level);
  // The obstacle's picture on the screen (left, top, width, height);
  // false without a sprite.
  bool GetObstacleRect(const obstacleEntry& entry, int (&rect)[4]) const;
  // What a shown battle draws of the earthquake: the shaken screen, and
  // the explosions over the struck targets, whose hits are dealt on the
  // sixth frame (after the last of a shorter explosion).
  void ShakeBattlefield();
  bool ExplodeSiegeTargets(const int (&hits)[8]);
  bool ExplodeSiegeTargets(const int (&hits)[8], const char* explosionName);

  // --- Stacks added, brought back and moved by spells (summoning.cpp) ---
  // The side may summon the spell's elementals: fewer than 20 stack
  // records in use and no other kind summoned in this battle.
  bool CanCastSummon(int spell, int side);
  // The first hex, column by column from the side's edge (rows drawn at
  // random), where the creature may stand; -1 none.
  int FindSummoningHex(int creature, int side);
  // power x the spell's value elementals at the caster's edge; nothing
  // (no text, no kind remembered) when no hex is free.
  void SummonElementals(int spell, int creature, int power, int level);
  // The side's undead stack (or corpse) on the hex that animate dead can
  // bring back; null for none.
  combatStack* FindRaisableUndeadStack(int side, int hex);
  combatStack* FindRaisableStackForSpell(int spell, int hex, int side, bool ability);
  // Resurrection and animate dead on the hex, from the power, level and
  // the caster's specialty.
  void CastRaiseSpell(int spell, int hex, int power, int level, const hero* caster);
  // The living stack on victimHex dies, without a corpse, to raise the
  // stack on hex; nothing without both, or when they are one stack.
  void CastSacrifice(int hex, int victimHex, int power, int level, bool creature);
  // The dead stack's entries leave the corpse lists of its cells.
  void RemoveCorpsesOf(const combatStack& dead);
  // A clone of the stack on the hex, nearby, sliding out of its original;
  // the message of 189 when there is no room within ten hexes.
  void CastClone(int hex);
  int FindClonePlace(const combatStack& original) const;
  // The stack moved to the hex, checked again first (a two-hex stack may
  // land one hex back), the view dissolving into its new place.
  void TeleportStack(combatStack& stack, int hex);
  // What a shown battle draws of them: the resurrection effect with the
  // dead rising, and the clone's slide from its original's hex.
  void AnimateRaising(combatStack& stack);
  void SlideClone(combatStack& clone, int fromHex);
  // The side may cast spells here (with spellBook: it has a hero wearing
  // a spell book): not on cursed ground or ground of kind 33, and not while
  // either hero wears artifact 126.
  bool CanCastSpells(int side, bool spellBook) const;
  // The spell's resistance roll for the stack (ignoreSide lifts the
  // friend-or-foe rule; ability marks a creature's cast), and whether the
  // spell can reach the stack at all.
  bool RollSpellEffect(int spell, int side, combatStack& stack, bool ignoreSide, bool ability);
  bool CanSpellAffectStack(int spell, int side, const combatStack& stack, bool raise, bool ability) const;
  // The chance 0-1 that the side's spell takes hold on the stack (raise
  // selects the rules of the stack a sacrifice raises); 0 for a spell
  // outside 0-79 or a side other than 0 and 1.
  // The mass form of a duration spell: every stack not hypnotized on
  // which the side's roll succeeds gets the spell and is marked in
  // spellMarks (cleared first).
  void ApplySpellToAll(hero* caster, int spell, int level, int duration, int side, bool creature);
  // The log's line for a spell cast by a hero or a creature on the stack,
  // or on no one stack.
  void AnnounceSpell(bool creature, int spell, const combatStack* target);
  float GetSpellEffectChance(int spell, int side, const combatStack& stack, bool ignoreSide, bool raise,
                             bool ability) const;
  // The school level the side casts the spell at (without a hero 0, 3 on
  // magic ground), and the spell's amount on the stack: power times the
  // side's spell power, the level's effect and the caster's specialty.
  int CasterSpellLevel(int spell, int side) const;
  int SpellAmountOn(int spell, int side, const combatStack& stack) const;
  // The side's stack on the hex (or a corpse there) that can be brought
  // back, and the side's dead stack lying on the empty hex; null for none.
  combatStack* FindRaisableStack(int side, int hex, bool ability);
  combatStack* FindDeadStackOnHex(int side, int hex);
  // Brings back hit points of the stack (temporary ones go after the
  // battle), and puts the raiser's new stack in place of the corpse.
  void RaiseStack(combatStack& stack, int hitPoints, bool temporary);
  void ReplaceCorpseWithStack(combatStack& raiser, combatStack& dead);
  // After a walk, a flight or an action: the lowered bridge rises when no
  // stack and no corpse lies under it.
  void RaiseDrawbridgeIfClear();
  // The bridge goes down (up) frame by frame with its sound; at once in a
  // hidden battle.
  void LowerDrawbridge();
  void RaiseDrawbridge();
  void MoveDrawbridge(bool lower);
  int GetSurrenderCost(int side);
  bool TriggerFireWall(combatStack& stack, int hex, bool moving);
  bool TriggerLandMine(combatStack& stack, int hex, bool moving);
  // The entry's cells lose their features and the entry its sprite; the
  // entry stays in the list (nothing for an index outside it).
  void RemoveObstacle(int entry);
  // The combat window's status line.
  void ShowStatus(const std::string& text);
  // The computer's decisions (the computer player's, or the least forms).
  void AIStackAction(int side);
  void AICastSpell();
  bool AIConsiderRetreat();
  int AIChooseTarget(int side, int attack, int damage);
  // The approach on the target of a stack that heeds no side: a strike
  // from the route's last hex, a walk as far as its speed goes, or a skip
  // when no route leads there. Striking a stack of its own side asks for
  // that side's hero's pose.
  void AIComputeReach(combatStack& stack, combatStack& target);

  // --- Damage, area and chain spells (spells/damage_spells.h) ---
  // The spell's damage at the power and school level: power times the
  // spell's power factor plus its effect at the level, adjusted.
  int GetSpellDamage(int spell, int power, int level, const hero* caster, const hero* other,
                     const combatStack* target, bool report);
  // The damage of the spell after the caster's bonuses and the target's
  // creature rules and protections (other does not change it); report
  // logs the difference in a shown battle.
  int AdjustSpellDamage(int damage, int spell, const hero* caster, const hero* other, const combatStack* target,
                        bool report);
  // The damage after the first of the stack's protections that fits the
  // spell's schools (earth, air, fire, water).
  int ApplyProtectionSpells(int damage, int spell, const combatStack& stack) const;
  // The hexes within the radius of the centre (the centre itself only with
  // withCentre), and those berserk reaches at the school level.
  std::vector<int> CollectHexesInRadius(int centre, int radius, bool withCentre) const;
  std::vector<int> CollectBerserkHexes(int centre, int level) const;
  // The living stacks on those hexes, each once, marked in spellMarks
  // (cleared first), in the order of the hexes from last to first.
  std::vector<combatStack*> CollectStacksInArea(int centre, int radius, bool withCentre);
  std::vector<combatStack*> CollectBerserkTargets(int centre, int level);
  // The stacks the area spell reaches around the centre, marked.
  std::vector<combatStack*> GetAreaSpellTargets(int spell, int centre, int level);
  // Spells 15-18 on the target; 20-23 around the hex; 24, 25 and 26 on
  // every stack they take hold on; chain lightning from the stack on the
  // hex. caster is the casting hero (none for a creature).
  void CastTargetDamage(int spell, combatStack& target, int level, int power, const hero* caster,
                        const hero* enemy);
  void CastAreaDamageSpell(int hex, int spell, int level, int power, const hero* caster);
  void CastFieldDamage(int spell, int level, int power, const hero* caster, bool creature);
  void CastArmageddon(int level, int power);
  void CastChainLightning(int firstHex, int level, int power);
  // The hex of the stack the chain jumps to from the stack (rolled with
  // roll, else every stack the spell can reach); -1 for none.
  int FindChainLightningTarget(const combatStack& stack, bool roll);
  // The marked stacks shown taking the effect (with their hit or death
  // poses when asked); the dead among them die, in a hidden battle too.
  void AnimateMarkedStacks(const uint8_t (&marks)[kCombatSides][kCreatureStacksPerSide], int effect,
                           bool withPoses);
  // A bolt from one screen point to the other, drawn into the screen.
  void AnimateLightningBolt(int fromX, int fromY, int toX, int toY, const boltDrawing& drawing);

  // What a shown battle shows of a regenerating or poisoned stack, and of
  // a stack added to the field.
  void ShowRegeneration(combatStack& stack);
  void ShowPoisoning(combatStack& stack);
  void RevealAddedStack(combatStack& stack);

  // The combat window of a shown battle, made when it opens and taken
  // away when it closes.
  void OpenCombatScreen();
  void CloseCombatScreen();

  // --- Drawing the battlefield ---
  // update: copy to the display; marks: only the marked things and what
  // they cover; partial: only what meets redrawRect; delay: the frame's
  // time before the speed factor; wait: keep the frames' pace.
  void DrawBattlefield(bool update, bool marks, bool partial, int delay, bool redrawBackground, bool wait);
  void ComposeBackground();
  bool DrawOverlays(bool force, bool refresh);
  // The move shadow of the stack whose turn it is (none for a stack this
  // machine's player does not lead), drawn when it changed.
  void RefreshMoveShadow();
  // The shadow marks for the stack whose turn it is.
  void ComputeTurnShadow();
  // The battlefield under the chat display drawn again with the chat's
  // lines, and copied to the display.
  void RedrawChatArea();
  void ComputeMoveShadow(combatStack& stack);
  // Shades the hexes (at most nineteen) unless the key is the last one.
  void ShadeHoveredHexes(int key, const std::vector<int>& hexList);
  void ShadeHoveredHex(int hex, bool force);
  void ClearRedrawMarks();
  void CollectRedrawRect();
  void ShowBattlefield();
  void AnimateIdle();
  // A revealed obstacle, or a hidden one seen from the side at this
  // machine that may know of it.
  bool IsObstacleVisible(const obstacleEntry& entry) const;
  // The visible obstacle anchored at the hex, when it belongs to the pass:
  // the background pass paints the kinds flagged for it, the rows the rest.
  void DrawObstacleAt(int hex, bool backgroundPass);
  // A spell's missile in a straight line: the sprite of the names (one per
  // angle of the list, highest first) that fits the flight's angle.
  void AnimateSpellMissile(int fromX, int fromY, int toX, int toY, int spriteCount, const float* angles,
                           const char* const* names);
  // A magic ray from a shooter to its target, shown for a moment.
  void DrawMagicRay(int fromX, int fromY, int toX, int toY, int creature);
  // The effect over the stack (with its wince first when asked), each
  // further frame lasting delay.
  void PlayEffectOnStack(int effect, combatStack& stack, int delay, bool withWince);
  // The effect at the hex, placed by its placement code.
  void PlayEffectAtHex(int effect, int hex, int delay, bool noFinalRedraw);
  // The current effect's frame over the stack drawn at (x, y).
  void DrawStackOverlay(const combatStack& stack, int x, int y);

  // Battlefield operations.
  int HexFromScreenPoint(int x, int y) const;
  combatHex* GetHexAt(int column, int row);
  obstacleEntry* GetHexObstacle(int hex);
  combatStack* GetActiveStack();
  combatStack* GetStack(int side, int index);
  bool IsWaitingPass() const { return waitingPass != 0; }
  void MarkStack(int side, int index);
  void ClearHitMarkers();
  void ClearHoverHighlight(bool redraw);

  void WriteBackArmy(int side);
  // A new stack for the side on the hex, in the first empty record or one
  // of a dead summoned stack; null when there is none or the hex is taken.
  combatStack* AddStack(int side, int creature, int count, int hex, uint32_t extraFlags, bool animate);
  void ReleaseStackResources();

  // --- Strikes and their aftermath ---
  // One line of the combat log: the source (a creature or a spell name)
  // did the damage, with the verb in the singular for wording 1, and
  // killed that many of the victim (or of "creatures" without one).
  void LogDamage(const char* source, int wording, int damage, const combatStack* victim, int killed);
  // Adds the line to the combat log (the shown battle's view).
  void AddLogLine(const std::string& text);
  // The end of an exchange: the pending ability spells, the deaths (war
  // machines taken from their heroes) and the per-exchange marks.
  void PlayReactions(int effect, bool clearMarks);
  // The ability spells the exchange left pending, each cast on its stack
  // while it still has creatures.
  void CastPendingAbilitySpells();
  // Plays the involved stacks' groups to their end (the dying stay on
  // their last frame).
  void SettleAnimations();
  // Takes the stacks that died this action without a corpse off the field.
  void DissolveDeadStacks();
  void ClearStackMarks();
  // What the target's fire shield would answer to the damage (the
  // computer player's estimate).
  int EstimateFireShieldDamage(int damage, const combatStack& attacker, const combatStack& target,
                               int targetHitPoints);

  // --- The end of the battle ---
  // A side fled or surrendered, or has no fighting stack left.
  bool IsBattleOver() const;
  // The side has a fighting stack that is not summoned, and the other side
  // fled, surrendered or has no fighting stack.
  bool HasSideWon(int side) const;
  // Settles a hidden battle in one step from the armies it started with.
  void ResolveRemainingBattle();
  // Everything that happens when the battle has ended with the outcome.
  void FinishBattle(int result);
  int ComputeBattleExperience(int side);
  int GetSideLossValue(int side) const;
  // Asks the player whether to pay GetSurrenderCost(controllingSide).
  bool OfferSurrender();
  void ShowLearnedSpells(int side, int timeout);
  void ShowCapturedArtifacts(const std::vector<artifactEntry>& list, int timeout);

  // --- The winner's spoils (only for a side with a hero) ---
  void RaiseUndead(int side);
  void LearnSeenSpells(int side);
  void TakeArtifacts(int side, std::vector<artifactEntry>* list);

  CNetMsgHandlerPause* pauseScope = nullptr;
  combatAction action;
  uint8_t shadowMarks[kBattleHexes] = {};
  combatHex hexes[kBattleHexes];
  int32_t terrain = 0;
  int32_t backgroundIndex = -1;
  int32_t backgroundDirty = 0;
  int32_t largeObstacleIndex = -1;
  int32_t gateState = 0;
  uint8_t hasMoat = 0;
  uint8_t hasOuterMoat = 0;
  mapCell* battleCell = nullptr;
  uint8_t magicGround = 0;
  uint8_t cursedGround = 0;
  uint8_t specialGround33 = 0;
  uint8_t surroundBattle = 0;
  uint8_t shipBattle = 0;
  uint8_t beachBattle = 0;
  struct town* town = nullptr;
  hero* heroes[kCombatSides] = {};
  int32_t spellPower[kCombatSides] = {};
  uint8_t roundFlags[4][kCombatSides] = {};
  std::set<int> spoilSets[kCombatSides];
  uint8_t spellMarks[kCombatSides][kCreatureStacksPerSide] = {};
  uint8_t isHuman[kCombatSides] = {};
  uint8_t isLocalHuman[kCombatSides] = {};
  int32_t owner[kCombatSides] = {-1, -1};
  int32_t heroCastThisRound[kCombatSides] = {};
  int32_t stackCount[kCombatSides] = {};
  armyGroup* armies[kCombatSides] = {};
  combatStack stacks[kCombatSides][kStacksPerSide];
  uint8_t nativeTerrainSide[kCombatSides] = {};
  int32_t summonedElemental[kCombatSides] = {-1, -1};
  uint8_t retreated[kCombatSides] = {};
  uint8_t surrendered[kCombatSides] = {};
  int32_t thisMachineActs = 0;
  // Told of every action this machine carries out with a fresh seed (the
  // whole-battle records of the tests and benchmarks); none in a game.
  std::unique_ptr<battleActionRecorder> actionRecorder;
  int32_t activeSide = 1;
  int32_t activeStackIndex = 0;
  int32_t controllingSide = 1;
  int32_t autoCombat = 0;
  int32_t hoveredHex = -1;
  int32_t approachHex = -1;
  int32_t hoverAction = 0;
  uint8_t towersFired = 0;
  int32_t fortLevel = 0;
  int32_t battleOver = 0;
  TCombatWindow* combatWindow = nullptr;
  int32_t windowReady = 0;
  int32_t approachHexes[12] = {};
  uint8_t diedThisRound[kCombatSides][kCreatureStacksPerSide] = {};
  uint8_t someoneDied = 0;
  std::string backgroundName;
  int16_t neighbours[kBattleHexes][6] = {};
  int32_t outcome = 3;
  int32_t raisedCount = 0;
  int32_t raisedType = -1;
  std::vector<obstacleEntry> obstacles;
  uint8_t placementPhase = 0;
  int32_t roundCounter = 0;
  int32_t extraPlacementColumns = 0;
  arrowTower towers[kArrowTowers];
  uint8_t waitingPass = 0;
  int32_t savedDefender[4] = {};
  int32_t wallHitPoints[kSiegePieces] = {};
  int32_t wallPictureState[kSiegePieces] = {};
  mapPoint battlePosition;
  uint8_t askBeforeFleeing = 1;
  uint8_t actionTakenThisRound = 0;
  // Set while an action is being carried out: the idle animations keep
  // still.
  uint8_t busy = 0;
  // The automatic war machine's action was filled in this call of Main.
  uint8_t automaticAction = 0;
  // The price of the last surrender offered.
  int32_t surrenderPrice = 0;
  // The aiming loops: the hex last evaluated and the hex a click would
  // accept (-1 none), and the teleport's phase (1 while the destination
  // is chosen).
  int32_t aimLastHex = -1;
  int32_t aimAcceptedHex = -1;
  uint8_t teleportPhase = 0;

 private:
  friend class shownBattleView;

  // The steps of ExecuteAction: this machine's action seeded afresh (the
  // seed recorded, and sent to the other machine of a two-human network
  // battle); the busy state left and the pointer set once the battle has
  // ended; the active stack's action of the kind carried out (true when
  // its turn ends), among them the defence, and the controlling side's
  // retreat or surrender (refused while either hero wears the artifact
  // that forbids it; a surrender pays the action's price).
  void SeedActionRolls();
  void StopAtBattleEnd();
  bool CarryOutAction(combatStack& stack, int kind, uiEvent* event);
  void Defend(combatStack& stack);
  void LeaveBattle(bool surrender);

  // The parts of ending the placement phase every way shares.
  void LeavePlacementPhase();
  void SendEndOfPlacement();
  // Formats the general text with the stack's singular or plural name.
  std::string StackText(int entry, const combatStack& stack) const;

  // What the shown battle's view shows of the rules' steps: the opening
  // (its sound and fades, then the pointer, the music and the placement
  // phase's explanation), the waiting pointer, a stack's notice (the
  // sample, the status line's text and the effect over the stack, waited
  // for), the archer's return after a tower's shot, the exchange's
  // reactions, and the dead faded off the field (measured first, into
  // rect; false when nothing is to be faded).
  void StartOpeningScreen();
  void FinishOpeningScreen();
  void ExplainTacticsPlacement();
  void ShowWaitPointer();
  void PlayStackNotice(const char* sampleName, const std::string& status, int effect, combatStack& stack);
  void FinishTowerShot(int tower, SampleHandle sound);
  void AnimateReactions(int effect, bool clearMarks);
  bool MeasureDeadStacks(int32_t (&rect)[4]);
  void FadeDeadStacks(const int32_t (&rect)[4]);

  // The view of the battle while it is shown, and its drawing state.
  std::unique_ptr<shownBattleView> shownView_;
  battleDrawing* drawing_ = nullptr;
  // The sample of a shown battle's opening, kept until it ends.
  SampleHandle openingSample_;
  // The display option switched off while the battle opens.
  int32_t savedDisplayOption_ = 0;
};

// The program's shown battle (start-up's); the rules never read it.
extern combatManager* gCombatManager;
