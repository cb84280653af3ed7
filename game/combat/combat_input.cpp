// The human's side of a battle: the pointer over the battlefield with the
// action a click would take, the melee approach under the pointer, the
// keys, the combat window's buttons, left and right clicks on hexes, the
// display options and the towers' information; and the panel's buttons
// at the start of every turn.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_options_window.h"
#include "game/combat/combat_window.h"
#include "game/combat/siege_tables.h"
#include "game/combat/siege_targets.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_globals.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/shell/seam.h"
#include "game/state/game.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/town/building_ids.h"
#include "game/town/town_record.h"
#include "game/ui/button.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kKeyF5 = 286;
// F6 to F8 are the run 287 to 289, and HandleHumanInput uses key - kKeyF6 as the index of the
// option to flip.
constexpr int kKeyF6 = 287;
constexpr int kKeyF8 = 289;
constexpr int kKeyStackInfo = 't';
constexpr int kOutsidePointerFrame = 6;
constexpr int kInfoPointerFrame = 5;
constexpr int kRetreatText = 29;
constexpr int kNoGoldText = 30;
constexpr int kNoHeroText = 128;
constexpr int kCastAlreadyText = 129;
constexpr int kSiegePieceText = 156;
constexpr int kSiegePieceDownText = 155;
constexpr int kMoatTowerHex = 183;
constexpr int kLowerTowerPiece = 13;
constexpr int kUpperTowerPiece = 5;
constexpr int kTownTypeWithEscape = 6;
// Twelve sectors around the target hex, two for each neighbour direction, so sector / 2 is the
// direction.
constexpr int kSectors = 12;
// A melee approach's pointer: frames 7-12 by direction, 13 and 14 for a
// two-hex stack striking from beside the neighbour.
constexpr int kApproachFrameFirst = 7;
constexpr int kApproachFrameBelow = 13;
constexpr int kApproachFrameOther = 14;

void setPointer(int frame, int set) {
  if (gMouseManager) gMouseManager->SetPointer(frame, set);
}

// A button of the panel that the turn's rules have disabled: a command
// that still reaches it (sent to its id) is let go here.
bool isDisabledButton(const heroWindow* window, int itemId) {
  // Either flag is enough to count as disabled. Without a window or such a widget the answer is
  // false, and the command goes through.
  const widget* w = window ? window->FindWidget(itemId) : nullptr;
  return w && (w->flags & (kWidgetNoHitTest | kWidgetShaded));
}

// A disabled button shows its shaded frame and takes neither its key nor
// a click, so that the player sees it cannot be used. A cast shades the
// button until the side may cast again.
constexpr int kDisabledButton = kWidgetNoHitTest | kWidgetShaded;

}  // namespace

// --- The hover action ---

int combatManager::GetHexAction(int hex) {
  // The answer serves twice: HoverAt picks the pointer from it and ClickHex carries it out, with 0
  // for nothing to do. Asking has side effects: it writes the active stack's targetHex, targetSide
  // and targetIndex, and may have the path finder mark the field anew.
  if (hex < 0) return 0;
  // While the other machine acts in a network game, only information is offered: 5 over a stack, 6
  // elsewhere.
  if (!thisMachineActs && gNetGameActive) {
    return IsValidHex(hex) && hexes[hex].GetStack() ? 5 : 6;
  }
  if (hex == kHexSideZeroHero || hex == kHexSideOneHero) {
    const int side = hex - kHexSideZeroHero;
    if (!heroes[side]) return 0;
    // The controlling side's own hero offers the spell choice (4). The other hero gives 21, which
    // shows the information pointer and has no case in ClickHex.
    return side == controllingSide ? 4 : 21;
  }
  combatStack* active = GetActiveStack();
  // The keep and upper tower codes lie outside the grid, so they must be answered before the
  // IsValidHex test below turns them away.
  if ((hex == kHexUpperTowerArea && fortLevel == 3) || (hex == kHexKeepArea && fortLevel >= 2)) {
    const int target = hex == kHexUpperTowerArea ? kUpperTowerTarget : kKeepTarget;
    if (active && active->TestFlags(kStackAttacksWalls) && controllingSide == 0 && !placementPhase &&
        IsSiegeTargetStanding(target)) {
      active->targetHex = hex;
      return 16;
    }
    return 22;
  }
  if (!IsValidHex(hex) || IsEdgeColumnHex(hex) || !active) return 0;
  // Forget the last target first. Only the enemy branch at the end fills it in again, so the other
  // answers leave no old target behind.
  active->targetSide = active->targetIndex = -1;
  combatStack* other = hexes[hex].GetStack();
  // An active catapult takes this branch even over an occupied hex, because a wall piece there
  // matters more to it than the stack. The branch returns on its own, so the code below can rely
  // on a stack being there.
  if (!other || active->creatureType == kCreatureCatapult) {
    if (active->TestFlags(kStackAttacksWalls) && fortLevel > 0 && controllingSide == 0 && !placementPhase) {
      for (int target = 0; target < kSiegeTargetCount; ++target) {
        if (SiegeTargetHex(target) != hex || !IsSiegeTargetStanding(target)) continue;
        active->targetHex = hex;
        return 16;
      }
    }
    if (!placementPhase && active->CanRaiseOnHex(hex)) return 20;
    // During placement a hex beyond the side's zone offers no move; only the lower tower's hex
    // still gives its information.
    if (placementPhase && IsBeyondPlacementZone(active->side, hex)) {
      return hex == kMoatTowerHex && fortLevel == 3 ? 22 : 0;
    }
    // The reachable marks belong to whichever stack was marked last, so they are renewed for the
    // active stack before they are read.
    if (gPathFinder) gPathFinder->MarkCombatReachable(*active, controllingSide, active->GetSpeed(), placementPhase, -1);
    const bool twoHex = active->TestFlags(kStackTwoHex);
    // A two-hex stack may also fit with just its front cell on this hex; ClickHex then shifts the
    // move to the stack's own hex.
    if (hexes[hex].reachable || (twoHex && hexes[hex].reachableFront)) {
      return active->TestFlags(kStackFlies) ? 2 : 1;
    }
    return hex == kMoatTowerHex && fortLevel == 3 ? 22 : 0;
  }
  if (placementPhase || other == active) return 5;
  // Friend or foe goes by who commands the stack now, while the target stored below uses the
  // stack's own side and index, which is how the battle looks it up.
  if (other->GetControllingSide() == controllingSide) {
    if (active->CanUseSpecialAbility(hex)) return 20;
    // The tent's offer needs a damaged stack under its side's command, and leaves out war machines
    // with a speed of 0.
    if (active->creatureType == kCreatureFirstAidTent && other->damageOnTop > 0 &&
        !(other->TestFlags(kStackWarMachine) && other->creature.speed == 0)) {
      return 17;
    }
    return 5;
  }
  active->targetSide = other->side;
  active->targetIndex = other->index;
  // Shooting is tried before melee, so a stack that can shoot this target is not offered an
  // approach here. 3 is a full shot, 15 one with a wall or range penalty.
  if (active->CanShoot(other)) {
    const bool penalty = HasWallPenalty(active->side, active->hex, other->hex) || HasRangePenalty(*active, *other);
    return penalty ? 15 : 3;
  }
  if (active->SetMoveTarget(hex)) return active->creatureType == kCreatureBallista ? 3 : 7;
  // Neither a shot nor an approach is possible, so the target set above is taken back.
  active->targetSide = active->targetIndex = -1;
  return 0;
}

// --- Melee approaches ---

void combatManager::ComputeAttackApproaches(int target) {
  // Fills the striking hex and the pointer frame for twelve sectors around the target. A sector
  // first tries its own neighbour hex, then, for a two-hex stack, the hex behind it, and last
  // borrows from a usable sector. ChooseAttackApproach reads the result.
  battleDrawing& canvas = Drawn();
  combatStack* active = GetActiveStack();
  bool usable[kSectors] = {};
  for (int i = 0; i < kSectors; ++i) {
    approachHexes[i] = -1;
    // The pointer is turned half round from the direction of the neighbour: sectors 0 and 1 get 7
    // + 3 = 10, sectors 6 and 7 get 7 + 6 % 6 = 7.
    canvas.approachCursor[i] = kApproachFrameFirst + (i / 2 + 3) % 6;
  }
  // The defaults are already written, so an early return leaves -1 in every sector rather than the
  // approaches of an earlier target.
  if (!active || !IsValidHex(target)) return;
  if (gPathFinder) gPathFinder->MarkCombatReachable(*active, controllingSide, active->GetSpeed(), false, -1);
  const bool twoHex = active->TestFlags(kStackTwoHex);
  // A two-hex stack's own hex lies behind its front cell.
  const int frontOffset = active->FacesRight() ? 1 : -1;
  // The stack's present hex counts even when it is not marked reachable, so that it can strike a
  // neighbour without moving.
  auto canStrikeFrom = [&](int h) {
    return IsValidHex(h) && (hexes[h].reachable || h == active->hex) && active->CanOccupyHex(h, false, nullptr);
  };
  for (int i = 0; i < kSectors; ++i) {
    const int d = i / 2;
    const int neighbour = GetNeighbourHex(target, d);
    if (canStrikeFrom(neighbour)) {
      approachHexes[i] = neighbour;
      usable[i] = true;
      continue;
    }
    if (!twoHex || !IsValidHex(neighbour)) continue;
    // The front cell is to stand on the neighbour, which puts the stack's own hex one column
    // behind: neighbour - 1 when it faces right, neighbour + 1 when it faces left.
    const int beside = neighbour - frontOffset;
    // Hex numbers run on from row to row, so one step past a row's end lands in another row.
    // Facing right with the neighbour in column 0, beside would be the last column of the row
    // above, and that column plus 1 is not 0.
    if (ColumnOfHex(beside) + frontOffset != ColumnOfHex(neighbour)) continue;
    if (!canStrikeFrom(beside)) continue;
    approachHexes[i] = beside;
    canvas.approachCursor[i] = (d == 2 || d == 3) ? kApproachFrameBelow : kApproachFrameOther;
    usable[i] = true;
  }
  // Sectors without a striking hex borrow the nearest usable sector's.
  int borrowedHex[kSectors];
  int borrowedCursor[kSectors];
  for (int i = 0; i < kSectors; ++i) {
    borrowedHex[i] = approachHexes[i];
    borrowedCursor[i] = canvas.approachCursor[i];
    if (usable[i]) continue;
    // Looks outward one step at a time on both sides; six steps go right round the ring. On a tie
    // the sector before wins: with 2 and 4 usable, sector 3 takes from 2. When no sector is
    // usable, -1 stays in all of them.
    for (int k = 1; k <= kSectors / 2; ++k) {
      const int before = (i - k + kSectors) % kSectors;
      const int after = (i + k) % kSectors;
      const int from = usable[before] ? before : (usable[after] ? after : -1);
      if (from < 0) continue;
      borrowedHex[i] = approachHexes[from];
      borrowedCursor[i] = canvas.approachCursor[from];
      break;
    }
  }
  std::copy(std::begin(borrowedHex), std::end(borrowedHex), approachHexes);
  std::copy(std::begin(borrowedCursor), std::end(borrowedCursor), canvas.approachCursor);
}

int combatManager::ApproachSector(int dx, int dy) {
  // Screen y grows downwards, so the sectors run clockwise from straight up: 0-2 upper right, 3-5
  // lower right, 6-8 lower left, 9-11 upper left.
  const int first = dx >= 0 ? (dy < 0 ? 0 : 3) : (dy >= 0 ? 6 : 9);
  // The limits 0.58 and 1.73 are about the tangents of 30 and 60 degrees, which cuts a quarter
  // into three equal parts. A dy of 0 cannot be divided by, so 100 stands for level: straight
  // right gives sector 3, straight left sector 8.
  const double ratio = dy == 0 ? 100.0 : std::abs(dx) / static_cast<double>(std::abs(dy));
  // In these two quarters the ratio falls as the sectors go clockwise, so the steps count the
  // other way. An offset of (10, 10) has ratio 1 and gives 3 + 1 = 4.
  if (first == 3 || first == 9) return first + (ratio < 0.58 ? 2 : ratio < 1.73 ? 1 : 0);
  return first + (ratio > 1.73 ? 2 : ratio > 0.58 ? 1 : 0);
}

void combatManager::ChooseAttackApproach(int x, int y, int target) {
  battleDrawing& canvas = Drawn();
  if (!IsValidHex(target)) return;
  // The sector tables must already hold this target's approaches; HoverAt fills them when the
  // pointer enters the hex.
  const int row = RowOfHex(target);
  // The middle of the hex picture, which the pointer's sector is read
  // around; the stacks' foot point lies lower.
  const int centreX = (IsOddRow(row) ? kOddRowLeft : kEvenRowLeft) + kHexWidth * ColumnOfHex(target) + kHexWidth / 2;
  const int centreY = kGridTop + kHexRowHeight * row + kHexPictureHeight / 2;
  const int sector = ApproachSector(x - centreX, y - centreY);
  // ClickHex passes this hex on as the place to strike from, so it has to follow the pointer even
  // while the frame stays the same.
  approachHex = approachHexes[sector];
  // Neighbouring sectors often share a frame, so the pointer is only set on a change. HoverAt
  // resets the remembered frame to 6, which no approach uses, so a new hex sets it at least once.
  if (canvas.approachCursor[sector] != canvas.lastApproachCursor) {
    canvas.lastApproachCursor = canvas.approachCursor[sector];
    setPointer(canvas.lastApproachCursor, kPointerCombat);
  }
}

// --- Clicks ---

void combatManager::ClickHex(int code) {
  // Turns a code from GetHexAction into the battle's pending action, or opens a window for the
  // information and spell codes. Nothing moves or strikes here. Codes without a case, such as 0, 6
  // and 21, do nothing.
  combatStack* active = GetActiveStack();
  switch (code) {
    case 1:
    case 2: {
      int b = hoveredHex;
      // Only the front cell fits on the clicked hex, so the move goes to the hex behind it, where
      // the stack's own hex will be: a click on 50 becomes 49 when facing right and 51 when facing
      // left.
      if (active && active->TestFlags(kStackTwoHex) && IsValidHex(b) && !hexes[b].reachable &&
          hexes[b].reachableFront) {
        b += active->FacesRight() ? -1 : 1;
      }
      action.Set(kActionMove, -1, b);
      break;
    }
    case 3:
    case 15: action.Set(kActionShoot, -1, hoveredHex); break;
    case 4:
      if (placementPhase) break;
      ChooseAndAimSpell();
      break;
    case 5:
      if (IsValidHex(hoveredHex)) ShowStackInfo(hexes[hoveredHex].GetStack(), false);
      break;
    case 7: action.Set(kActionMoveAndMelee, approachHex, hoveredHex); break;
    case 16: action.Set(kActionWallAttack, -1, hoveredHex); break;
    case 17: action.Set(kActionFirstAid, -1, hoveredHex); break;
    case 20: action.Set(kActionSpecialAbility, -1, hoveredHex); break;
    case 22: ShowTowerInfo(false); break;
    default: break;
  }
}

void combatManager::ChooseAndAimSpell() {
  // The choice comes before the once-a-round check, so a hero who has already cast can still open
  // it and is refused only after picking a spell. -1 means none was picked.
  const int spell = ChooseSpell();
  if (spell == -1) return;
  // The clamp keeps the index inside the array should no side be in control.
  if (heroCastThisRound[std::clamp(controllingSide, 0, kCombatSides - 1)]) {
    ShowRequester(GetGeneralText(kCastAlreadyText), kRequesterOk);
    return;
  }
  HidePopups();
  ChooseSpellTarget(spell);
}

void combatManager::ShowHexInfo(int hex) {
  if (hex == kHexSideZeroHero || hex == kHexSideOneHero) {
    const int side = hex - kHexSideZeroHero;
    TCombatHeroSubWindow* popup = combatWindow && heroes[side] ? combatWindow->heroPopups[side] : nullptr;
    if (popup) {
      popup->Fill(heroes[side], heroes[1 - side], cursedGround != 0);
      popup->Show();
    }
    // The wait takes place even without a popup to show.
    if (gWindowManager) gWindowManager->WaitForClick(nullptr);
    // At an information level above 0 hovering shows the same popup, so it is left up and
    // HidePopups takes it down later.
    if (popup && gPreferences.combatInfoLevel <= 0) popup->Hide();
    return;
  }
  // The keep's area is passed on at any fort level, since ShowTowerInfo itself turns away a level
  // below 2.
  if (hex == kHexKeepArea || ((hex == kHexUpperTowerArea || hex == kMoatTowerHex) && fortLevel == 3)) {
    ShowTowerInfo(true);
    return;
  }
  if (IsValidHex(hex)) {
    if (combatStack* stack = hexes[hex].GetStack()) ShowStackInfo(stack, true);
  }
}

std::string combatManager::FormatSiegePieceText(int piece, int shots, int attack) const {
  const char* name = SiegePieceName(piece);
  if (!name) name = "";
  // A piece number outside the table is treated like a fallen piece, which keeps wallHitPoints
  // from being read out of range.
  if (piece >= 0 && piece < kSiegePieces && wallHitPoints[piece] > 0) {
    // The last two numbers are a range that grows with the shots: 5 shots give 10 and 15.
    return FormatString(GetGeneralText(kSiegePieceText), name, attack, shots * 2, shots * 3);
  }
  return FormatString(GetGeneralText(kSiegePieceDownText), name);
}

void combatManager::ShowTowerInfo(bool rightClick) {
  if (fortLevel < 2 || !town) return;
  int shots = 0;
  int attack = 0;
  town->CountBuiltBuildings(&shots, &attack);
  std::string text = FormatSiegePieceText(kPieceKeep, shots, attack);
  if (fortLevel == 3) {
    // The two towers get half the keep's count, rounded up: 5 becomes 3, 4 becomes 2.
    text += "\n" + FormatSiegePieceText(kLowerTowerPiece, (shots + 1) / 2, attack);
    text += "\n" + FormatSiegePieceText(kUpperTowerPiece, (shots + 1) / 2, attack);
  }
  ShowRequester(text.c_str(), rightClick ? kRequesterPopup : kRequesterOk);
}

// --- Display options ---

void combatManager::SetDisplayOptions(int grid, int cursorShadow, int moveShadow, bool redraw) {
  // With nothing changed, both the redraw and the saving of the preferences are skipped.
  if (grid == gPreferences.showHexGrid && cursorShadow == gPreferences.showCursorShadow &&
      moveShadow == gPreferences.showMoveShadow) {
    return;
  }
  // The hovered shading is taken off while the old options still hold, before they are
  // overwritten.
  ShadeHoveredHexes(-1, {});
  gPreferences.showHexGrid = grid;
  gPreferences.showCursorShadow = cursorShadow;
  gPreferences.showMoveShadow = moveShadow;
  Drawn().Recompose();
  // The move shadow has to be worked out before the drawing below so that it can appear at once.
  if (moveShadow) {
    if (combatStack* active = GetActiveStack()) ComputeMoveShadow(*active);
  }
  if (redraw) DrawBattlefield(true, false, false, 0, true, false);
  UpdatePointerForTurn();
  SavePreferences();
}

void combatManager::SetInfoOption(int value) {
  gPreferences.combatInfoLevel = value;
  DrawBattlefield(true, false, false, 0, true, false);
  SavePreferences();
}

void combatManager::OpenCombatOptions() {
  {
    // The inner block ends the window's life before the battlefield is composed and drawn again.
    TCombatOptionsWindow window(this);
    window.Run();
  }
  Drawn().Recompose();
  if (combatStack* active = GetActiveStack(); active && gPreferences.showMoveShadow) ComputeMoveShadow(*active);
  DrawBattlefield(true, false, false, 0, true, false);
}

void combatManager::ShowHoverPopups(int hex) {
  if (!combatWindow || gPreferences.combatInfoLevel <= 0) return;
  if (hex == kHexSideZeroHero || hex == kHexSideOneHero) {
    const int side = hex - kHexSideZeroHero;
    if (!heroes[side]) return;
    TCombatHeroSubWindow* popup = combatWindow->heroPopups[side];
    popup->Fill(heroes[side], heroes[1 - side], cursedGround != 0);
    popup->Show();
    return;
  }
  if (!IsValidHex(hex)) return;
  const combatStack* stack = hexes[hex].GetStack();
  if (!stack || stack->side < 0 || stack->side > 1) return;
  // The popups lie in pairs by side: level 1 uses entries 0 and 1, a higher level entries 2 and 3.
  // Level 2 with a stack of side 1 picks entry 3.
  const int kind = gPreferences.combatInfoLevel == 1 ? 0 : 2;
  TCombatCreatureSubWindow* popup = combatWindow->creaturePopups[kind + stack->side];
  popup->Fill(*stack, heroes[stack->side]);
  popup->Show();
}

void combatManager::HidePopups() {
  if (!combatWindow) return;
  for (auto* popup : combatWindow->heroPopups) popup->Hide();
  for (auto* popup : combatWindow->creaturePopups) popup->Hide();
}

// --- Events ---

void combatManager::HoverAt(int x, int y) {
  battleDrawing& canvas = Drawn();
  if (!IsPointInCombatView(x, y)) {
    UnhighlightHoveredStack();
    HidePopups();
    setPointer(kOutsidePointerFrame, kPointerCombat);
    hoveredHex = -1;
    // -99 is no action code, so the hover text is written afresh once the pointer is back over the
    // field.
    canvas.cursorKind = -99;
    if (combatWindow) combatWindow->HoverPanelAt(x, y);
    return;
  }
  if (combatWindow) combatWindow->LeavePanel();
  const int hex = HexFromScreenPoint(x, y);
  const bool newHex = hex != hoveredHex;
  // The costly work, with its popups, highlight and path finding, is done only when the pointer
  // enters another hex, not on each movement inside one.
  if (newHex) {
    HidePopups();
    ShowHoverPopups(hex);
    HighlightHoveredStack(hex);
    hoveredHex = hex;
    hoverAction = GetHexAction(hex);
    ShadeHoveredHex(IsValidHex(hex) && hoverAction != 0 ? hex : -1, false);
    // Makes the first approach on this hex set its pointer even if the last hex ended on the same
    // frame.
    canvas.lastApproachCursor = kOutsidePointerFrame;
    if (hoverAction == 7) {
      // The approaches must be computed before one is chosen; otherwise the sectors would still
      // describe the previous target.
      ComputeAttackApproaches(hex);
      ChooseAttackApproach(x, y, hex);
    } else if (hoverAction == 20) {
      setPointer(0, kPointerSpell);
    } else {
      // Codes 21 and 22 have no frame of their own here and share the information pointer; the
      // remaining codes are used as frame numbers directly.
      setPointer(hoverAction == 21 || hoverAction == 22 ? kInfoPointerFrame : hoverAction, kPointerCombat);
    }
  } else if (hoverAction == 7) {
    // Inside one hex the action stays the same, but the side to strike from still changes with the
    // pointer's sector.
    ChooseAttackApproach(x, y, hex);
  }
  // The text names the stack under the pointer: a new hex gets its own
  // even when a click there would do the same kind of thing (a shot at
  // one enemy, then at the next).
  if (hoverAction != canvas.cursorKind || newHex) {
    canvas.cursorKind = hoverAction;
    ShowHoverText(hoverAction);
  }
}

void combatManager::HandleCombatButton(int itemId) {
  switch (itemId) {
    case kCombatItemSurrender:
      if (OfferSurrender()) {
        const int holder = owner[controllingSide];
        // An owner outside 0-7 counts as having no gold, which also keeps the players' array from
        // being read out of range.
        const int gold = gGame && holder >= 0 && holder < 8 ? gGame->players[holder].resources[kResourceGold] : 0;
        if (gold >= surrenderPrice) {
          // The price travels in the action; no gold is taken at this point.
          action.Set(kActionSurrender, surrenderPrice, -1);
        } else {
          ShowRequester(GetGeneralText(kNoGoldText), kRequesterOk);
        }
      }
      UpdatePointerForTurn();
      break;
    case kCombatItemRetreat:
      ShowRequester(GetGeneralText(kRetreatText), kRequesterOkCancel);
      // The answer is read straight after the requester, before another window can replace
      // modalResult.
      if (gWindowManager && gWindowManager->modalResult == kRequesterAnswerOk) action.Set(kActionRetreat, -1, -1);
      UpdatePointerForTurn();
      break;
    case kCombatItemOptions: OpenCombatOptions(); break;
    case kCombatItemAutoCombat:
      autoCombat = !autoCombat;
      if (autoCombat) {
        // Switching automatic combat on begins the active stack's turn again, so that it applies
        // to this stack and not just the next. The panel is disabled only if the stack is then
        // automatic. Switching it off merely clears the flag.
        BeginStackTurn();
        if (IsActiveStackAutomatic() && combatWindow && combatWindow->panel) combatWindow->panel->Disable();
      }
      break;
    case kCombatItemCast:
      if (!heroes[std::clamp(controllingSide, 0, kCombatSides - 1)]) {
        ShowRequester(GetGeneralText(kNoHeroText), kRequesterOk);
      } else {
        ChooseAndAimSpell();
      }
      UpdatePointerForTurn();
      break;
    case kCombatItemWait:
    case kCombatItemPlacementWait: action.Set(kActionWait, -1, -1); break;
    case kCombatItemDefend: action.Set(kActionDefend, -1, -1); break;
    // Unlike waiting or defending, this ends the phase directly and leaves no action behind.
    case kCombatItemPlacementDone: EndPlacementPhase(); break;
    default: break;
  }
}

int combatManager::HandleHumanInput(uiEvent* event) {
  switch (event->type) {
    case kEventMouseMove: {
      // The pointer is not followed while the active stack plays by itself.
      if ((autoCombat || gTurn.soloPlay) && IsActiveStackAutomatic()) break;
      // Another movement is already waiting, so this one is dropped and only the newest position
      // is worked out. Without this, slow hover work would lag behind the mouse.
      if (gInputManager && gInputManager->PeekEvent().type == kEventMouseMove) break;
      HoverAt(event->pointerX(), event->pointerY());
      break;
    }
    case kEventKeyDown: {
      const int key = event->keySymbol();
      if (key == kKeyF5) {
        // Steps through the three information levels: 0, 1, 2 and back to 0.
        SetInfoOption((gPreferences.combatInfoLevel + 1) % 3);
      } else if (key >= kKeyF6 && key <= kKeyF8) {
        int options[3] = {gPreferences.showHexGrid, gPreferences.showCursorShadow, gPreferences.showMoveShadow};
        // Flips one option and passes the other two unchanged: F7 is 288 - 287 = 1, the cursor
        // shadow.
        options[key - kKeyF6] = !options[key - kKeyF6];
        SetDisplayOptions(options[0], options[1], options[2], true);
      } else if (key == kKeyUp || key == kKeyDown) {
        if (combatWindow) combatWindow->ScrollLog(key == kKeyUp ? -1 : 1);
      } else if (key == kKeyStackInfo && !placementPhase) {
        HidePopups();
        ShowStackInfo(GetActiveStack(), false);
      }
      break;
    }
    case kEventCommand: {
      const bool right = (event->flags & kEventFromRightButton) != 0;
      // A click on the chat display counts as one on the battlefield.
      const bool onField = event->itemId == kCombatItemField || event->itemId == kCombatItemChatDisplay;
      if ((event->subtype == kCommandPressed || event->subtype == kCommandHelp) && right) {
        if (onField) {
          // Right clicks are tested before the left ones and do not ask whether this machine acts,
          // so information can be had during the other side's turn too.
          ShowHexInfo(hoveredHex);
        } else if (combatWindow) {
          combatWindow->ShowButtonHelp(*event);
        }
      } else if (event->subtype == kCommandPressed && onField && thisMachineActs) {
        HidePopups();
        // The click uses the action and hex of the last hover, not the event's own position, so
        // both must be current when it arrives.
        ClickHex(hoverAction);
      } else if (event->subtype == kCommandClicked && thisMachineActs &&
                 !isDisabledButton(combatWindow, event->itemId)) {
        // Buttons answer to the completed click, while the battlefield already answers to the
        // press.
        HandleCombatButton(event->itemId);
      }
      break;
    }
    default: break;
  }
  // The event is reported as taken even when no case did anything with it.
  return kEventTaken;
}

// --- The panel and the pointer at a turn's start ---

void combatManager::UpdatePointerForTurn() {
  if (!combatWindow || !combatWindow->panel) return;
  RefreshMoveShadow();
  TCombatWindow& window = *combatWindow;
  const int side = std::clamp(controllingSide, 0, 1);
  if ((autoCombat || gTurn.soloPlay) && IsActiveStackAutomatic()) {
    window.panel->Disable();
    // Disabling the panel takes the automatic combat button with it, so it is given back to a
    // human side; otherwise the player could not take over again.
    if (autoCombat && isHuman[side]) window.SetItemFlags(kCombatItemAutoCombat, kDisabledButton, false);
    return;
  }
  // The button rules below are worked out only for a human at this machine.
  if (!isLocalHuman[side]) return;
  const hero* h = heroes[side];
  // Surrender needs a hero on both sides, and a town's defender cannot surrender.
  window.SetItemFlags(kCombatItemSurrender, kDisabledButton, !heroes[0] || !heroes[1] || (town && side == 1));
  const bool escape = town && town->type == kTownTypeWithEscape &&
                      (town->builtBuildings & (uint64_t{1} << kBuildingSpecial)) != 0;
  // Retreat needs a hero. The attacker may always go, the defender only outside a town or from a
  // town of the one type whose special building is built.
  window.SetItemFlags(kCombatItemRetreat, kDisabledButton, !(h && (side == 0 || !town || escape)));
  window.SetItemFlags(kCombatItemOptions, kDisabledButton, false);
  // With two human sides neither may hand its stacks to automatic combat.
  window.SetItemFlags(kCombatItemAutoCombat, kDisabledButton, isHuman[0] && isHuman[1]);
  if (placementPhase) {
    window.SetItemFlags(kCombatItemPlacementWait, kDisabledButton, false);
    window.SetItemFlags(kCombatItemPlacementDone, kDisabledButton, false);
  }
  // Casting takes a hero who wears the spell book and has not cast this round, and it is closed
  // during placement.
  const bool canCast = h && !heroCastThisRound[side] && h->IsWearingArtifact(kSpellBookArtifact) && !placementPhase;
  window.SetItemFlags(kCombatItemCast, kDisabledButton, !canCast);
  // A stack already in the waiting pass cannot wait again, and placement has a wait button of its
  // own.
  window.SetItemFlags(kCombatItemWait, kDisabledButton, waitingPass || placementPhase);
  window.SetItemFlags(kCombatItemDefend, kDisabledButton, placementPhase);
  window.Redraw(false);
  if (gWindowManager && window.IsOpen()) {
    // Only the strip from the panel's top to the bottom of the screen was redrawn, so only that is
    // brought to the screen.
    gWindowManager->UpdateScreenRect(0, kCombatPanelTop, gScreenLayer.screenWidth,
                                     gScreenLayer.screenHeight - kCombatPanelTop);
  }
  // The pointer may rest on one hex while the turn passes to another stack. HoverAt would not ask
  // again for an unchanged hex, so the action is worked out here; otherwise a click would still
  // carry out what suited the previous stack. The test takes in the hero and tower areas, whose
  // codes start at 252.
  if (IsValidHex(hoveredHex) || hoveredHex >= kHexSideZeroHero) {
    hoverAction = GetHexAction(hoveredHex);
    Drawn().cursorKind = hoverAction;
  }
}
