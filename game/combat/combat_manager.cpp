// The combat manager's record: construction, setting a battle up from the
// adventure map (seed, sides, fort, terrain, background), Open and Close,
// and the small battlefield operations every combat rule uses.
#include "game/combat/combat_manager.h"

#include "game/combat/shown_battle_view.h"
#include "game/heroes/hero_record.h"
#include "game/net/chat_log.h"
#include "game/net/net_msg_handler.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/input_manager.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/shell/timing.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/object_kinds.h"
#include "game/town/town_record.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/widget_palettes.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstdlib>

combatManager* gCombatManager = nullptr;
// Both marks outlive the battle: CheckBattleEnd sets them, and they keep their value until
// ResetBattleState clears them for the next one.
uint8_t gLastBattleRetreat = 0;
uint8_t gLastBattleSurrender = 0;

namespace {

// Hex geometry.
constexpr int kGridRight = 747;
// Measured from kGridTop, not from the top of the screen; HexFromScreenPoint subtracts the grid's
// origin before comparing. Both limits are inclusive.
constexpr int kGridBottom = 471;

// The hint shown before a human's first placement, and how long.
constexpr int kTacticsHintText = 373;
constexpr int kTacticsHintMs = 10000;

// Town types the set-up reads.
constexpr int kTownTypeNoMoatA = 2;
constexpr int kTownTypeNoMoatB = 6;
constexpr int kTownTypeOuterMoat = 7;

// Map objects and ground that decide the battlefield.
constexpr int kObjectShipA = 85;
constexpr int kObjectShipB = 24;
constexpr uint16_t kCellShore = kCellCoast;
constexpr uint16_t kCellVisitedAtEntrance = kCellEntrance;

// War machines' places.
constexpr int kCatapultHex = 119;
constexpr int kBallistaHex[kCombatSides] = {51, 67};
constexpr int kFirstAidTentHex[kCombatSides] = {153, 169};
constexpr int kAmmoCartHex[kCombatSides] = {18, 32};

// Army layout.
constexpr int kColumnHexes[kCombatSides][7] = {{1, 35, 69, 86, 103, 137, 171}, {15, 49, 83, 100, 117, 151, 185}};
// Read by order of placement, not through the position tables below, so formation has no effect on
// a surrounding battle.
constexpr int kSurroundHexes[kCombatSides][7] = {{57, 61, 90, 93, 96, 125, 129}, {15, 185, 172, 2, 100, 87, 8}};
// Positions by the number of occupied slots (row n - 1).
constexpr int kSpreadPositions[7][7] = {{3},          {1, 5},          {1, 3, 5},          {0, 2, 4, 6},
                                        {0, 1, 3, 5, 6}, {0, 1, 2, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}};
// Three stacks stand at positions 2, 3, 4 here and at 1, 3, 5 when spread. For side 0 that is
// hexes 69, 86, 103 against 35, 86, 137. From six stacks on the two tables are equal.
constexpr int kTightPositions[7][7] = {{3},          {2, 4},          {2, 3, 4},          {1, 2, 4, 5},
                                       {1, 2, 3, 4, 5}, {0, 1, 2, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}};

// Backgrounds.
constexpr const char* kSiegeBackgrounds[kTownTypes] = {"SgCsBack.pcx", "SgRmBack.pcx", "SgTwBack.pcx",
                                                       "SgInBack.pcx", "SgNcBack.pcx", "SgDnBack.pcx",
                                                       "SgStBack.pcx", "SgFrBack.pcx"};
// Rows go by terrain, columns by site variant. A terrain with a single picture repeats it, so
// every variant finds a name.
constexpr const char* kTerrainBackgrounds[8][3] = {
    {"CmBkDrDd.pcx", "CmBkDrMt.pcx", "CmBkDrTr.pcx"}, {"CmBkDes.pcx", "CmBkDes.pcx", "CmBkDes.pcx"},
    {"CmBkGrTr.pcx", "CmBkGrMt.pcx", "CmBkGrTr.pcx"}, {"CmBkSnTr.pcx", "CmBkSnMt.pcx", "CmBkSnTr.pcx"},
    {"CmBkSwmp.pcx", "CmBkSwmp.pcx", "CmBkSwmp.pcx"}, {"CmBkRgh.pcx", "CmBkRgh.pcx", "CmBkRgh.pcx"},
    {"CmBkSub.pcx", "CmBkSub.pcx", "CmBkSub.pcx"},    {"CmBkLava.pcx", "CmBkLava.pcx", "CmBkLava.pcx"}};
constexpr const char* kFlagSprites[kCombatSides] = {"CmFlagL.def", "CmFlagR.def"};

// The town bonuses a defending hero gets in its town.
constexpr int kSpellPointBonusTown = 2;
constexpr int kSpellPowerBonusTownA = 3;
constexpr int kSpellPowerBonusTownB = 5;
constexpr int kAttackBonusTown = 6;
constexpr int kFortressTown = 7;

}  // namespace

// Both indexes are clamped, so a terrain past the table reads its last row and a negative one its
// first.
const char* TerrainBackgroundName(int terrain, int variant) {
  return kTerrainBackgrounds[std::clamp(terrain, 0, 7)][std::clamp(variant, 0, 2)];
}

namespace {

bool heroInBoat(const hero* h) { return h && (h->flags & kHeroInBoat) != 0; }

int tacticsLevel(const hero* h) { return h ? h->skillLevel[kSecondarySkillTactics] : 0; }

// The mine under a battle position counts as underground when it is a
// gold or a gem mine, or an abandoned one.
bool isUndergroundMine(const mapPoint position) {
  // Without a game, or with no mine found at the position, the answer is no and the battle keeps
  // the terrain of its cell.
  if (!gGame) return false;
  const int index = gGame->FindMineAt(position.x(), position.y(), position.level());
  if (index < 0 || static_cast<size_t>(index) >= gGame->mines.size()) return false;
  const mine& place = gGame->mines[static_cast<size_t>(index)];
  return place.resource == 6 || place.resource == 4 || place.abandoned != 0;
}

// The map the battle is fought on: the game's, once it has cells.
const mapData* battleMap() { return gGame && !gGame->map.cells.empty() ? &gGame->map : nullptr; }

// The cell of the battle's position, as the adventure map reads a cell: a
// position outside the map reads the map's first cell.
mapCell* battleMapCell(mapPoint position) {
  // Null comes back only when no map is loaded, which is why ChooseBattleTerrain still tests the
  // cell.
  if (!battleMap()) return nullptr;
  mapData& map = gGame->map;
  if (mapCell* cell = map.CellAt(position.x(), position.y(), position.level())) return cell;
  return &map.cells.front();
}

}  // namespace

// drawing_ points into the object shownView_ owns. Members are initialised in the order the class
// declares them, not in the order written here, so shownView_ has to be declared first.
combatManager::combatManager()
    : shownView_(std::make_unique<shownBattleView>(*this)), drawing_(&shownView_->Drawing()) {
  // The hexes and stacks belong to this battle for its whole life: every
  // query through them reads it.
  for (combatHex& cell : hexes) cell.battle = this;
  for (auto& side : stacks) {
    for (combatStack& stack : side) stack.battle_ = this;
  }
  // The table is the same for every battle; building it now lets the hex
  // queries answer before the first battle (the computer player's trials).
  BuildNeighbourTable();
}

// Close deletes the pause and sets the pointer to null; this covers a manager destroyed while
// still open, and deleting null does nothing.
combatManager::~combatManager() { delete pauseScope; }

// The arithmetic is unsigned, so large or negative coordinates wrap around instead of overflowing.
// For x 1 and y 2 the seed is 110291 + 335602 + 81569 = 527462.
uint32_t combatManager::BattleSeed(int x, int y) {
  return static_cast<uint32_t>(x) * 110291u + static_cast<uint32_t>(y) * 167801u + 81569u;
}

// Records who fights and where. It has to run before Open, whose steps read the heroes, armies,
// owners, town and background chosen here.
void combatManager::SetupBattle(mapPoint position, hero* attackerHero, armyGroup* attackerArmy, int defenderOwner,
                                struct town* t, hero* defenderHero, armyGroup* defenderArmy, int x, int y,
                                bool surround) {
  // The seed depends on the coordinates alone, so the same x and y start the generator from the
  // same point. Anything drawn from it before this line has no influence on the battle.
  SeedRandom(static_cast<int>(BattleSeed(x, y)));
  battlePosition = position;
  battleCell = battleMapCell(position);
  askBeforeFleeing = 1;
  owner[0] = attackerHero ? attackerHero->owner : -1;
  // Owner -1 stands for no player. Numbers outside 0 to 7 become -1, so a side without a player is
  // neither human nor local human below.
  owner[1] = defenderOwner >= 0 && defenderOwner < 8 ? defenderOwner : -1;
  heroes[0] = attackerHero;
  armies[0] = attackerArmy;
  heroes[1] = defenderHero;
  armies[1] = defenderArmy;
  for (int side = 0; side < kCombatSides; ++side) {
    const bool owned = owner[side] >= 0 && gGame;
    isHuman[side] = owned && gGame->IsHumanPlayer(owner[side]);
    isLocalHuman[side] = owned && gGame->IsLocalHumanPlayer(owner[side]);
    heroCastThisRound[side] = 0;
  }
  fortLevel = 0;
  hasMoat = 0;
  hasOuterMoat = 0;
  town = t;
  if (t) {
    // The chain stops at the first building found standing, so a castle gives level 3 only when
    // neither the fort nor the citadel answers as standing.
    if (t->IsStanding(kBuildingFort)) {
      fortLevel = 1;
    } else if (t->IsStanding(kBuildingCitadel)) {
      fortLevel = 2;
    } else if (t->IsStanding(kBuildingCastle)) {
      fortLevel = 3;
    }
    if (fortLevel >= 2) {
      // A moat needs level 2 or more. Town types 2 and 6 have none at any level, and type 7 has
      // the outer one as well.
      hasMoat = t->type != kTownTypeNoMoatA && t->type != kTownTypeNoMoatB;
      hasOuterMoat = t->type == kTownTypeOuterMoat;
    }
    gateState = kGateRaised;
  }
  // Terrain comes before the background, which reads the terrain and the ground marks set by this
  // call. Both need the town, heroes, position and cell stored above.
  ChooseBattleTerrain();
  surroundBattle = surround;
  ChooseBackground();
}

void combatManager::ChooseBattleTerrain() {
  shipBattle = 0;
  beachBattle = 0;
  magicGround = 0;
  cursedGround = 0;
  specialGround33 = 0;
  const mapCell* cell = battleCell;
  const int visiting = cell ? cell->GetVisitingObjectType() : kObjectNone;
  const bool atEntrance = cell && cell->HasFlag(kCellVisitedAtEntrance);
  // The first match wins: town, ship, underground, shore, then the cell's own terrain. A town on
  // the coast therefore fights on its native terrain and never sets beachBattle.
  if (town) {
    terrain = town->GetNativeTerrain();
  } else if (heroInBoat(heroes[0]) || heroInBoat(heroes[1]) ||
             ((visiting == kObjectShipA || visiting == kObjectShipB) && atEntrance)) {
    terrain = kBattleTerrainShip;
    shipBattle = 1;
  } else if (battlePosition.level() >= 1 ||
             (visiting == kObjectMine && atEntrance && isUndergroundMine(battlePosition))) {
    terrain = kBattleTerrainUnderground;
  } else if (cell && cell->HasFlag(kCellShore)) {
    terrain = kBattleTerrainShore;
    beachBattle = 1;
  } else {
    terrain = cell ? cell->terrain : 0;
  }
  // The special ground is read from the game's map objects.
  const int ground = cell && gGame ? cell->GetSpecialGroundKind() : 0;
  if (ground == kObjectExpertGround) magicGround = 1;
  if (ground == kObjectCursedGround) cursedGround = 1;
  // Only the low sixteen bits of the object's value are compared, so whatever the higher bits hold
  // does not matter. These marks are set apart from the terrain and can accompany any of the
  // branches above.
  if (ground == kObjectGarrison && (cell->GetVisitingObjectValue() & 0xFFFF) == 1) specialGround33 = 1;
}

void combatManager::ChooseBackground() {
  backgroundDirty = 1;
  backgroundIndex = -1;
  // A town without fortifications has no siege picture and goes on through the tests below like a
  // battle in the open, with the town's native terrain.
  if (fortLevel > 0 && town && town->type < kTownTypes) {
    backgroundName = kSiegeBackgrounds[town->type];
  } else if (magicGround) {
    backgroundName = "CmBkMag.pcx";
  } else if (cursedGround) {
    backgroundName = "CmBkCur.pcx";
  } else if (heroes[0] && heroes[1] && heroInBoat(heroes[0]) && heroInBoat(heroes[1])) {
    backgroundName = "CmBkBoat.pcx";
  } else if (shipBattle) {
    backgroundName = "CmBkDeck.pcx";
  } else if (beachBattle) {
    backgroundName = "CmBkBch.pcx";
  } else {
    const mapData* map = battleMap();
    // The variant depends on the map around the position; without a map the first column of the
    // background table is used.
    const int variant = map ? BattleSiteVariant(*map, battlePosition) : 0;
    backgroundName = TerrainBackgroundName(terrain, variant);
  }
}

// --- Open and Close ---

int combatManager::Open(int argument) {
  // The lock holds while the screen is built. FinishOpeningScreen lifts it, and Close lifts it
  // again whatever happened in between.
  if (gMouseManager) gMouseManager->pointerLock = 1;
  // The shadow preference belongs to the player and is only borrowed: it is off while the screen
  // is built and put back before FinishOpening. An early return added in between would lose the
  // player's setting.
  savedDisplayOption_ = gPreferences.showCursorShadow;
  gPreferences.showCursorShadow = 0;
  windowReady = 0;
  if (gSoundManager) gSoundManager->StopAllSamples(false);
  View().BeginOpening();
  LoadBattleGraphics();
  // ResetBattleState clears every hex's obstacle and features and then places the armies, so the
  // steps that furnish the field have to follow it.
  ResetBattleState();
  SetupBattlefield();
  SetupTowers();
  Drawn().OpenField();
  std::fill(std::begin(shadowMarks), std::end(shadowMarks), 0);
  // The phase is settled before the window opens, and its result decides near the end of this
  // method whether placement is explained.
  DecidePlacementPhase();
  roundCounter = 0;
  // The chat's lines do not age while the battle screen is being built.
  gChatLog.Freeze();
  windowReady = 1;
  View().OpenWindow();
  ApplyLuckAndMorale();
  waitingPass = 0;
  SelectNextStack(false);
  gPreferences.showCursorShadow = savedDisplayOption_;
  View().FinishOpening();
  gChatLog.Unfreeze();
  if (gInputManager) gInputManager->Flush();
  hoverAction = 0;
  MarkOpen(kManagerCombat, argument, "combatManager");
  if (placementPhase) View().ExplainPlacement();
  // This object lives as long as the battle is open; Close deletes it.
  pauseScope = new CNetMsgHandlerPause;
  return 0;
}

void combatManager::StartOpeningScreen() {
  // The draw is lowered by one because the file numbers start at 00: a draw of 1 plays
  // battle00.wav.
  openingSample_ = PlayNamedSample(FormatString("battle%02d.wav", LocalRandomInRange(1, 8) - 1).c_str());
  if (gWindowManager) gWindowManager->SetFade(1, 4, 1);
}

void combatManager::FinishOpeningScreen() {
  if (gMouseManager) {
    gMouseManager->pointerLock = 0;
    gMouseManager->SetPointer(6, 2);
    gMouseManager->ShowPointer(false);
  }
  if (gWindowManager) gWindowManager->SetFade(0, 4, 0);
  // The music below starts only after this call returns. The handle is then emptied, so Close does
  // not release the same sample a second time.
  WaitAndReleaseSample(openingSample_, 10000);
  openingSample_ = SampleHandle{};
  if (gSoundManager) {
    gSoundManager->PlayMusic(FormatString("combat%02d", LocalRandomInRange(1, 4)).c_str(), -1, false);
  }
}

void combatManager::ExplainTacticsPlacement() {
  if (!gGame) return;
  // The sign of the column difference names the placing side. A difference of 0 would point to
  // side 1, so this is meant for a battle that has a placement phase.
  const int placing = extraPlacementColumns > 0 ? 0 : 1;
  if (isLocalHuman[placing] && owner[placing] >= 0 && owner[placing] < 8) {
    player& placer = gGame->players[owner[placing]];
    // The mark is kept per player and cleared after the message, so the hint appears once for
    // each. The owner's range is tested first because it indexes the players.
    if (placer.firstBattleNotice) {
      ShowRequesterEx(GeneralTextOrEmpty(kTacticsHintText).c_str(), kRequesterOk, kTacticsHintMs);
      placer.firstBattleNotice = 0;
    }
  }
}

void combatManager::DecidePlacementPhase() {
  const int t0 = tacticsLevel(heroes[0]);
  const int t1 = tacticsLevel(heroes[1]);
  // The difference is signed: positive favours side 0, negative side 1. Levels 3 and 1 give 2,
  // levels 0 and 2 give -2. It stays stored even when the phase is then refused.
  extraPlacementColumns = t0 - t1;
  placementPhase = t0 != t1 && !surroundBattle;
  // A hidden battle keeps the phase without looking at the option below.
  if (!placementPhase || IsBattleHidden()) return;
  const int placing = t0 > t1 ? 0 : 1;
  const hero* placer = heroes[placing];
  // Only a human side can lose the phase here, when its hero has the placement option off. A
  // computer side keeps it.
  if (isHuman[placing] && !(placer && (placer->armyOptions & kHeroTacticsPlacement))) placementPhase = 0;
}

// Undoes Open: the screen goes first, then the stacks' media and the battle's pictures. Pointers
// and handles are emptied after release, so a later Close or the destructor finds nothing left to
// free.
void combatManager::Close() {
  View().BeginClosing();
  CloseCombatScreen();
  ReleaseStackResources();
  ReleaseBattleGraphics();
  StopAndReleaseSample(openingSample_);
  openingSample_ = SampleHandle{};
  delete pauseScope;
  pauseScope = nullptr;
  if (gMouseManager) gMouseManager->pointerLock = 0;
  state = kManagerClosed;
  windowReady = 0;
}

void combatManager::LoadBattleGraphics() {
  battleDrawing& canvas = Drawn();
  canvas.gridPicture = ResourceManager::GetBitmap8("ccellgrd.pcx");
  canvas.shadowPicture = ResourceManager::GetBitmap8("ccellshd.pcx");
  canvas.countBoxPicture = ResourceManager::GetBitmap8("CmNumWin.pcx");
  LoadSiegePiecePictures();
  for (int side = 0; side < kCombatSides; ++side) {
    heroFigure& figure = canvas.heroDrawing[side];
    // Emptied before the hero test, so a side without a hero holds no sprites from an earlier
    // battle. A hero without a combat sprite record still gets a flag.
    figure.sprite = nullptr;
    figure.flagSprite = nullptr;
    if (!heroes[side]) continue;
    if (const heroCombatSprite* record = GetHeroCombatSprite(*heroes[side])) {
      figure.sprite = ResourceManager::GetSprite(record->spriteName);
    }
    figure.flagSprite = ResourceManager::GetSprite(kFlagSprites[side]);
    SetSpritePlayerColors(figure.flagSprite, owner[side]);
  }
}

void combatManager::ReleaseBattleGraphics() {
  battleDrawing& canvas = Drawn();
  ReleaseSiegePiecePictures();
  ReleaseTowers();
  for (obstacleEntry& entry : obstacles) {
    ResourceManager::ReleaseSprite(entry.sprite);
    entry.sprite = nullptr;
    entry.inPlace = 0;
  }
  // Hexes may still hold the numbers of entries dropped here. GetHexObstacle checks them against
  // the list's size, and SetupHexGeometry sets them to -1 at the next opening.
  obstacles.clear();
  for (heroFigure& figure : canvas.heroDrawing) {
    ResourceManager::ReleaseSprite(figure.sprite);
    ResourceManager::ReleaseSprite(figure.flagSprite);
    figure.sprite = nullptr;
    figure.flagSprite = nullptr;
  }
  ResourceManager::ReleaseSprite(canvas.effectSprite);
  canvas.effectSprite = nullptr;
  canvas.effectIndex = -1;
  // The loop goes over the addresses of the three fields, so that setting null changes the fields
  // themselves and not copies.
  for (Bitmap816** picture : {&canvas.gridPicture, &canvas.shadowPicture, &canvas.countBoxPicture}) {
    ResourceManager::Release(*picture);
    *picture = nullptr;
  }
}

void combatManager::ResetBattleState() {
  autoCombat = 0;
  battleOver = 0;
  actionTakenThisRound = 0;
  towersFired = 0;
  std::fill(std::begin(savedDefender), std::end(savedDefender), 0);
  if (hero* defender = heroes[1]) {
    // Kept as they are, so that the end of the battle gives back an attack
    // above 99 or a spell power of 0 unchanged.
    for (int skill = 0; skill < 3; ++skill) savedDefender[skill] = defender->primarySkills[skill];
    // The four values must be saved before the town bonuses are added, or the saved figures would
    // include them. Without a defending hero they stay 0.
    savedDefender[3] = defender->spellPoints;
    if (town) ApplyTownBonuses(*defender);
  }
  for (int side = 0; side < kCombatSides; ++side) {
    // Read after the town bonuses, so the defender casts with them. The hero's own skill is
    // untouched: a power of 0 counts as 1, and 95 raised by 12 to 107 counts as 99. A side without
    // a hero has 0.
    spellPower[side] = heroes[side] ? std::clamp<int>(heroes[side]->primarySkills[2], 1, 99) : 0;
  }
  for (auto& flags : roundFlags) std::fill(std::begin(flags), std::end(flags), 0);
  for (std::set<int>& spoils : spoilSets) spoils.clear();
  action = combatAction{};
  busy = automaticAction = 0;
  summonedElemental[0] = summonedElemental[1] = -1;
  hoveredHex = -1;
  controllingSide = 1;
  activeSide = 1;
  gLastBattleRetreat = 0;
  gLastBattleSurrender = 0;
  gBattleLoserFled = false;
  gBattleLoserKeptArmy = false;
  std::fill(std::begin(retreated), std::end(retreated), 0);
  std::fill(std::begin(surrendered), std::end(surrendered), 0);
  // CheckBattleEnd writes -1, 0 or 1 here, so 3 marks a battle that has not been decided.
  outcome = 3;
  Drawn().StartBattle();
  ClearHoverHighlight(false);
  BuildNeighbourTable();
  // The geometry step also empties the hexes of occupants, so it must run before PlaceArmies.
  // MarkNativeTerrainSides comes last because it reads the stacks just placed.
  SetupHexGeometry();
  PlaceArmies(surroundBattle != 0);
  MarkNativeTerrainSides();
}

// Needs a town; the caller tests for it. The bonuses change the hero's record itself, which is why
// ResetBattleState saves the old values first.
void combatManager::ApplyTownBonuses(hero& defender) {
  auto addSkill = [&defender](int which, int amount) {
    // The sum is made as an int and limited to what the signed byte can hold: 120 + 12 gives 127
    // instead of wrapping to a negative skill.
    defender.primarySkills[which] = static_cast<int8_t>(std::clamp(defender.primarySkills[which] + amount, -128, 127));
  };
  switch (town->type) {
    case kSpellPointBonusTown:
      if (town->IsStanding(kBuildingGrail)) {
        // Limited to the field's range in the same way: 32700 + 150 becomes 32767.
        defender.spellPoints = static_cast<int16_t>(std::min(defender.spellPoints + 150, 32767));
      }
      break;
    case kSpellPowerBonusTownA:
      if (town->IsBuilt(kBuildingSpecial2)) addSkill(2, 2);
      break;
    case kSpellPowerBonusTownB:
      if (town->IsStanding(kBuildingGrail)) addSkill(2, 12);
      break;
    case kAttackBonusTown:
      if (town->IsStanding(kBuildingGrail)) addSkill(0, 20);
      break;
    case kFortressTown:
      if (town->IsBuilt(kBuildingSpecial2)) addSkill(0, 2);
      if (town->IsBuilt(kBuildingSpecial3)) addSkill(1, 2);
      // These add to the two bonuses above: with all three buildings, skills 0 and 1 each rise by
      // 12.
      if (town->IsBuilt(kBuildingGrail)) {
        addSkill(0, 10);
        addSkill(1, 10);
      }
      break;
    default: break;
  }
}

void combatManager::MarkNativeTerrainSides() {
  for (int side = 0; side < kCombatSides; ++side) {
    nativeTerrainSide[side] = 0;
    // One stack on its native terrain is enough to mark the side. Only the first stackCount
    // records are in use, and war machines are among them.
    for (int i = 0; i < stackCount[side]; ++i) {
      if (stacks[side][i].onNativeTerrain) nativeTerrainSide[side] = 1;
    }
  }
}

// --- The grid ---

void combatManager::BuildNeighbourTable() {
  // Stores the six neighbours of each hex, so later queries read the table instead of computing
  // them.
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    for (int direction = 0; direction < 6; ++direction) {
      neighbours[hex][direction] = static_cast<int16_t>(ComputeNeighbourHex(hex, direction));
    }
  }
}

void combatManager::SetupHexGeometry() {
  for (int row = 0; row < kBattleRows; ++row) {
    for (int column = 0; column < kBattleColumns; ++column) {
      combatHex& cell = hexes[HexFromColumnRow(column, row)];
      // Odd and even rows start at different left edges; HexFromScreenPoint uses the same two
      // constants, so drawing and picking agree only while both do.
      const int left = (IsOddRow(row) ? kOddRowLeft : kEvenRowLeft) + kHexWidth * column;
      const int top = kGridTop + kHexRowHeight * row;
      cell.x = static_cast<int16_t>(left + kHexWidth / 2);
      cell.y = static_cast<int16_t>(top + kHexRowHeight);
      cell.left = static_cast<int16_t>(left);
      cell.top = static_cast<int16_t>(top);
      cell.right = static_cast<int16_t>(left + kHexWidth);
      // The middle is also the top of the next row, while the bottom is measured by the picture's
      // height rather than the row's.
      cell.middle = static_cast<int16_t>(top + kHexRowHeight);
      cell.bottom = static_cast<int16_t>(top + kHexPictureHeight);
      cell.ClearOccupant();
      cell.obstacleIndex = -1;
      cell.features = 0;
      cell.corpseCount = 0;
      cell.reachable = 0;
      cell.reachableFront = 255;
    }
  }
}

void combatManager::PlaceArmies(bool surround) {
  for (int side = 0; side < kCombatSides; ++side) {
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      combatStack& stack = stacks[side][i];
      stack.count = 0;
      // Type -1 marks a free record, which is what AddStack looks for. Every record is emptied,
      // since the last battle may have used more of them than this one will.
      stack.creatureType = -1;
      stack.Reset();
    }
    stackCount[side] = 0;
    hero* h = heroes[side];
    // The tight formation is honoured for human players only; a computer's army always uses the
    // spread table.
    const bool tight = h && (h->armyOptions & kHeroTightFormation) && isHuman[side];
    int placed = 0;
    if (const armyGroup* army = armies[side]) {
      const int n = std::clamp(army->CountStacks(), 0, armyGroup::kSlots);
      // Empty army slots are skipped and stacks are numbered without gaps: slots 0, 3 and 5 become
      // stacks 0, 1 and 2. The slot is passed along as the last argument because the stack number
      // no longer tells it.
      for (int slot = 0; slot < armyGroup::kSlots && placed < n; ++slot) {
        if (army->type[slot] < 0) continue;
        const int position = tight ? kTightPositions[n - 1][placed] : kSpreadPositions[n - 1][placed];
        const int hex = surround ? kSurroundHexes[side][placed] : kColumnHexes[side][position];
        combatStack& stack = stacks[side][placed];
        stack.SetupOnField(army->type[slot], army->count[slot], h, side, placed, hex, slot);
        stack.LoadMedia();
        ++placed;
      }
    }
    // Machines take the numbers after the creatures and pass -1 as their army slot, having none. A
    // side without a hero, or a surrounding battle, gets no machines.
    if (h && !surround) {
      auto addMachine = [&](int creature, int hex) {
        combatStack& stack = stacks[side][placed];
        stack.SetupOnField(creature, 1, h, side, placed, hex, -1);
        stack.LoadMedia();
        ++placed;
      };
      // The catapult comes with the siege and needs no artifact. A defender behind fortifications
      // goes without the ballista even when the hero wears it.
      if (side == 0 && fortLevel > 0) addMachine(kCreatureCatapult, kCatapultHex);
      if (h->IsWearingArtifact(kArtifactBallista) && !(side == 1 && fortLevel > 0)) {
        addMachine(kCreatureBallista, kBallistaHex[side]);
      }
      if (h->IsWearingArtifact(kArtifactFirstAidTent)) addMachine(kCreatureFirstAidTent, kFirstAidTentHex[side]);
      if (h->IsWearingArtifact(kArtifactAmmoCart)) addMachine(kCreatureAmmoCart, kAmmoCartHex[side]);
    }
    stackCount[side] = placed;
  }
}

// Returns a hex number, one of the four area codes, or -1 for nowhere, so callers must check the
// result before using it as a hex. The areas are tested first and win over any hex beneath them.
int combatManager::HexFromScreenPoint(int x, int y) const {
  const int width = BattlefieldWidth();
  auto inside = [x, y](int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
  };
  if (inside(0, 16, 57, 127)) return kHexSideZeroHero;
  if (inside(width - 59, 16, width - 1, 127)) return kHexSideOneHero;
  if (inside(width - 58, 160, width - 1, 337)) return kHexKeepArea;
  if (inside(564, 0, 651, 85)) return kHexUpperTowerArea;
  const int ry = y - kGridTop;
  // Tested before the division, which rounds toward zero: a point just above the grid would
  // otherwise fall into row 0.
  if (ry < 0 || ry > kGridBottom) return -1;
  int row = ry / kHexRowHeight;
  const int rx = x - (IsOddRow(row) ? kOddRowLeft : kEvenRowLeft);
  if (rx < 0 || rx > kGridRight) return -1;
  int column = rx / kHexWidth;
  const int dy = ry - kHexRowHeight * row;
  if (dy <= 9) {
    const int dx = rx - kHexWidth * column;
    // The top corners of the band belong to the row above.
    if (dy < std::abs(dx - 22) / 2) {
      --row;
      // The parity tested is that of the row above, since row has already been lowered. From row
      // 5, column 3, dx 4 leads to row 4, column 2; from row 4, column 3, dx 40 leads to row 3,
      // column 4.
      if (dx <= 21 && !IsOddRow(row)) --column;
      if (dx > 21 && IsOddRow(row)) ++column;
    }
  }
  // The corner step can leave the grid, for example from row 0 to row -1, so the limits are
  // checked after it.
  if (row < 0 || row >= kBattleRows || column < 0 || column >= kBattleColumns) return -1;
  return HexFromColumnRow(column, row);
}

combatHex* combatManager::GetHexAt(int column, int row) {
  if (column < 0 || column >= kBattleColumns || row < 0 || row >= kBattleRows) return nullptr;
  return &hexes[HexFromColumnRow(column, row)];
}

obstacleEntry* combatManager::GetHexObstacle(int hex) {
  if (!IsValidHex(hex)) return nullptr;
  // The entry is -1 for a hex without an obstacle, and both ends of the range are checked before
  // it is used.
  const int entry = hexes[hex].obstacleIndex;
  if (entry < 0 || static_cast<size_t>(entry) >= obstacles.size()) return nullptr;
  return &obstacles[static_cast<size_t>(entry)];
}

combatStack* combatManager::GetStack(int side, int index) {
  if (!IsSide(side) || index < 0 || index >= kStacksPerSide) return nullptr;
  return &stacks[side][index];
}

// Null when the active side or index names no record, so callers have to test the result.
combatStack* combatManager::GetActiveStack() { return GetStack(activeSide, activeStackIndex); }

void combatManager::MarkStack(int side, int index) {
  // Numbers out of range are ignored, which lets a stack pass its own side and index unchecked.
  if (IsSide(side) && index >= 0 && index < kCreatureStacksPerSide) Drawn().stackMarks[side][index] = 1;
}

void combatManager::ClearHitMarkers() {
  for (auto& side : stacks) {
    for (int i = 0; i < kCreatureStacksPerSide; ++i) side[i].inArea = 0;
  }
}

void combatManager::ClearHoverHighlight(bool) {
  battleDrawing& canvas = Drawn();
  // The stack under the old highlight is marked for redrawing before the hex is forgotten;
  // afterwards nothing would tell which one it was.
  if (canvas.hoverHighlightOn && IsValidHex(canvas.hoverHighlightHex)) {
    if (const combatStack* old = hexes[canvas.hoverHighlightHex].GetStack()) MarkStack(old->side, old->index);
  }
  canvas.hoverHighlightOn = 0;
  canvas.hoverHighlightHex = -1;
}

bool IsPointInCombatView(int x, int y) { return x >= 0 && x < BattlefieldWidth() && y >= 0 && y <= kFieldBottom; }

// Until the screen layer has a width, 800 is assumed, so the areas measured from the right edge
// still have a place.
int BattlefieldWidth() { return gScreenLayer.screenWidth > 0 ? gScreenLayer.screenWidth : 800; }

bool combatManager::IsBeyondPlacementZone(int side, int hex) const {
  const int column = ColumnOfHex(hex);
  // With a difference of 2, side 0 may use columns up to 5. With -2, side 1 may use column 11 and
  // those to its right.
  if (side == 0) return column > 2 * extraPlacementColumns + 1;
  return column < 2 * extraPlacementColumns + 15;
}

// --- Stacks in and out of the battle ---

void combatManager::WriteBackArmy(int side) {
  if (!IsSide(side) || !armies[side]) return;
  armyGroup& army = *armies[side];
  // All slots are cleared first, so a stack that fails any test below is simply gone from the
  // army.
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) army.ClearSlot(slot);
  const int used = std::clamp(stackCount[side], 0, kStacksPerSide);
  for (int i = 0; i < used; ++i) {
    const combatStack& stack = stacks[side][i];
    if (stack.count <= 0 || stack.TestFlags(kStackDead) || stack.TestFlags(kStackClone)) continue;
    // An owned side does not keep summoned creatures. A side without an owner passes this test but
    // still needs a valid army slot below.
    if (stack.TestFlags(kStackSummoned) && owner[side] >= 0) continue;
    if (stack.TestFlags(kStackWarMachine)) continue;
    if (stack.armySlot < 0 || stack.armySlot >= armyGroup::kSlots) continue;
    army.type[stack.armySlot] = stack.creatureType;
    army.count[stack.armySlot] = stack.count;
  }
}

// Returns null and changes nothing when the side, hex or creature is invalid, the hex is occupied
// or no record is free. The stack belongs to the manager, so the caller must not delete it.
combatStack* combatManager::AddStack(int side, int creature, int count, int hex, uint32_t extraFlags, bool animate) {
  if (!IsSide(side) || !IsValidHex(hex) || !GetCreatureTraits(creature)) return nullptr;
  if (hexes[hex].GetStack()) return nullptr;
  int found = -1;
  for (int i = 0; i < kCreatureStacksPerSide; ++i) {
    const combatStack& stack = stacks[side][i];
    // A summoned stack that died with count 0 gives up its record, so repeated summoning does not
    // run out of records as quickly.
    const bool deadSummoned = stack.TestFlags(kStackDead) && stack.TestFlags(kStackSummoned) && stack.count == 0;
    if (stack.creatureType == -1 || deadSummoned) {
      found = i;
      break;
    }
  }
  if (found < 0) return nullptr;
  combatStack& stack = stacks[side][found];
  // Must be read before SetupOnField overwrites the type. A fresh record raises the count, while a
  // reused one was counted already: with records 0 to 6 in use, the new stack takes 7 and the
  // count becomes 8.
  if (stack.creatureType == -1) ++stackCount[side];
  // The dead summoned stack whose record is taken leaves no corpse behind
  // to be drawn or raised as the new one.
  if (stack.creatureType != -1) RemoveCorpsesOf(stack);
  stack.SetupOnField(creature, count, heroes[side], side, found, hex, -1);
  stack.LoadMedia();
  // The extra flags are joined to those the record has after set-up, and before the stack is
  // shown.
  stack.creature.flags |= extraFlags;
  if (animate) View().RevealAddedStack(stack);
  return &stack;
}

void combatManager::ReleaseStackResources() {
  // Sounds are stopped before the stacks release their media, so that none is still playing from
  // it.
  if (gSoundManager) gSoundManager->StopAllSamples(false);
  for (auto& side : stacks) {
    for (combatStack& stack : side) stack.ReleaseMedia();
  }
}
