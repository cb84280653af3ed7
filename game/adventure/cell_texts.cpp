// Cell texts and quick views: the description rules by object type, the
// roll-over line, the right-click pop-up, and the quick views of heroes,
// towns, garrisons and monsters.
#include "game/adventure/cell_texts.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_screens.h"
#include "game/adventure/adventure_chat_line.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/adventure_texts.h"
#include "game/adventure/map_view.h"
#include "game/adventure/object_phrases.h"
#include "game/adventure/objects/map_monsters.h"
#include "game/heroes/army_size_text.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/skill_ids.h"
#include "game/popups/quick_views.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/seam.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"
#include "game/ui/text_entry_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Turns a map cell into words and opens the matching pop-ups. DescribeCell switches on the cell's
// kind and appends parts to a cellText, whose viewer supplies the player, the current hero and the
// choice between the one-line and the pop-up form. ShowCellRollOver and ShowCellInfo fill in that
// viewer and let a CellOccupantGuard pick the cell to describe. The quick views work separately:
// they weigh alliance, the visions level and taverns into a detail level, then hand over to the
// methods that draw the view.
constexpr int kTextSpecialGround = 331;
constexpr int kTextNotSeen = 62;
constexpr int kTextOffMap = 111;
constexpr int kAbandonedMine = 7;
constexpr int kLastNamedType = 164;
constexpr int kPopupRight = 600;
constexpr int kPopupBottom = 552;
constexpr int kPopupMargin = 8;

// Builds one description: the parts joined by the roll-over's or the
// pop-up's separators.
class cellText {
 public:
  // Only references are kept, so the cell and the viewer must outlive the builder.
  cellText(const mapCell& cell, const cellTextViewer& viewer) : cell_(cell), viewer_(viewer) {}

  std::string text;

  // An object can cover several cells. Notes and visit states ask for the entrance cell, so the
  // object's other cells give just its name.
  bool anchor() const { return cell_.HasFlag(kCellEntrance); }
  void name() { text += ObjectName(cell_.kind); }
  // Kind note k of the viewer's kind record.
  void kindNote(int k) {
    if (!anchor() || !gGame || viewer_.playerIndex < 0 || viewer_.playerIndex >= kPlayerCount) return;
    if (k < 0 || k >= static_cast<int>(std::size(gGame->objectKindFlags))) return;
    // Each kind has one word with a bit per player: a value of 5 has bits 0 and 2 set, so players
    // 0 and 2 see the note and the others do not.
    if ((gGame->objectKindFlags[k] >> viewer_.playerIndex) & 1) appendNote(XtraInfoText(k));
  }
  void appendNote(const char* note) { text += FormatString(viewer_.popup ? "\n%s" : " %s", note); }
  // 353 when the test holds, else 354; only with a current hero unless
  // none is needed.
  void visitState(bool holds, bool heroNeeded = true) {
    if (!anchor() || (heroNeeded && !viewer_.currentHero)) return;
    text += FormatString(viewer_.popup ? "\n\n%s" : " %s",
                         GeneralTextOrEmpty(holds ? kTextVisited : kTextNotVisited).c_str());
  }
  bool heroMask(int word) const {
    // The hero keeps 14 words of 32 bits, one word per group of objects; the cell's value picks
    // the bit. Without a current hero the answer is false.
    return viewer_.currentHero && word >= 0 && word < 14 && ((viewer_.currentHero->visitedMasks[word] >> bit()) & 1);
  }
  bool heroFlag(std::initializer_list<int> bits) const {
    if (!viewer_.currentHero) return false;
    // One set bit is enough: the list 5, 27, 28, 29 counts as visited when the hero carries any of
    // the four flags.
    for (int b : bits) {
      if ((viewer_.currentHero->flags >> b) & 1) return true;
    }
    return false;
  }
  bool playerMask(int which) const {
    // The index is not checked here; the callers pass 0 to 3.
    return viewer_.maskPlayer && ((viewer_.maskPlayer->visitedSubtypes[which] >> bit()) & 1);
  }
  const char* sep(const char* rollOver, const char* popup) const { return viewer_.popup ? popup : rollOver; }
  // The value is reduced to a bit position within a 32-bit word, so value 37 uses bit 5, the same
  // as value 5.
  uint32_t bit() const { return cell_.value % 32; }

 private:
  const mapCell& cell_;
  const cellTextViewer& viewer_;
};

void describeGround(cellText& out, const mapCell& cell, bool popup) {
  const int ground = cell.GetSpecialGroundKind();
  // These three kinds of ground are named in both forms. Any other ground gets its terrain name in
  // the pop-up alone, so the roll-over line stays empty over plain land.
  if (ground == 21 || ground == 33 || ground == 46) {
    out.text += ObjectName(ground);
  } else if (popup && cell.terrain >= 0 && cell.terrain < 10 && gTerrainNames[cell.terrain]) {
    out.text += gTerrainNames[cell.terrain];
  }
  if (popup && cell.IsFreeLand()) {
    out.text += "\n";
    out.text += GeneralTextOrEmpty(kTextSpecialGround);
  }
}

void describeDwelling(cellText& out, const mapCell& cell, bool popup) {
  // The cell's value is an index into the dwelling list; a cell pointing beyond it adds no text at
  // all, not even a name.
  if (!gGame || cell.value >= gGame->dwellings.size()) return;
  const dwelling& record = gGame->dwellings[cell.value];
  // Both kinds of dwelling share one table of names: kind 17 uses its subtype directly, and the
  // other kind's names begin at kOneCreatureDwellingTexts.
  const int index = cell.kind == 17 ? record.subtype : kOneCreatureDwellingTexts + record.subtype;
  const char* name = CreatureGeneratorText(index);
  if (record.owner >= 0 && record.owner < kPlayerCount) {
    out.text += FormatString(popup ? "%s\n\n%s" : "%s - %s", name, OwnerColourName(record.owner));
  } else {
    out.text += name;
  }
}

void describeMine(cellText& out, const mapCell& cell, const cellTextViewer& viewer) {
  if (!gGame || cell.value >= gGame->mines.size()) return;
  const mine& record = gGame->mines[cell.value];
  // An abandoned mine takes the name at index 7 instead of the one for its resource, so its name
  // does not tell what it yields.
  const int nameIndex = record.abandoned ? kAbandonedMine : record.resource;
  const char* name = nameIndex < 8 && gMineNames[nameIndex] ? gMineNames[nameIndex] : "";
  out.text += name;
  if (!out.anchor()) return;
  // Guards take precedence over the owner: while any are left, the line gives their rough number
  // and their creature, and the owner's colour is not shown.
  if (record.guard != -1 && record.guardCount > 0) {
    out.text += FormatString(viewer.popup ? "\n\n%s %s %s" : " - %s %s %s", GeneralTextOrEmpty(kTextGuardedBy).c_str(),
                             GetArmySizeText(record.guardCount, 2), CreatureNameOrEmpty(record.guard, true));
  } else if (record.owner >= 0) {
    out.text += FormatString(" - %s", OwnerColourName(record.owner));
  }
  // The resource is added for the owner's allies only, after the guard or owner part, so an allied
  // mine's roll-over can read name, owner, then the resource in brackets.
  if (record.owner >= 0 && gGame->AreAllies(record.owner, viewer.playerIndex)) {
    const char* resource = record.resource < 8 && gResourceNames[record.resource] ? gResourceNames[record.resource] : "";
    out.text += FormatString(viewer.popup ? "\n\n(%s)" : " - (%s)", resource);
  }
}

}  // namespace

// A kind's case decides which parts apply and in what order: name first, then the kind note, then
// the visit state. The result may be empty, as for a monster or a town in the pop-up form.
std::string DescribeCell(const mapCell& cell, const cellTextViewer& viewer) {
  cellText out(cell, viewer);
  const hero* h = viewer.currentHero;
  const bool popup = viewer.popup;
  switch (cell.kind) {
    case 0: case 3: case 26: case 36: describeGround(out, cell, popup); break;
    case 4: out.name(); out.visitState(out.heroMask(7)); break;
    case 9:
    case 10: {
      out.text += FormatString("%s %s", KeyColourName(cell.subtype), ObjectName(cell.kind));
      if (cell.kind == 10 && gGame && cell.subtype >= 0 && cell.subtype < 8) {
        // The visit is recorded per player and subtype, not per hero, so the state is shown
        // without a current hero too.
        out.visitState((gGame->subtypeVisitBits[cell.subtype] >> viewer.playerIndex) & 1, false);
      }
      break;
    }
    case 11: out.name(); out.kindNote(0); out.visitState(out.heroFlag({2})); break;
    case 14: out.name(); out.kindNote(1); out.visitState(out.heroFlag({3})); break;
    case 16: case 24: case 25: case 84: case 85: {
      // Kind 16 carries its bank number in the subtype, while the other four kinds each stand for
      // one fixed bank: 24 gives 8, 25 gives 10, 84 gives 9 and 85 gives 7.
      const int bank = cell.kind == 16 ? cell.subtype : cell.kind == 24 ? 8 : cell.kind == 25 ? 10 : cell.kind == 84 ? 9 : 7;
      CreatureBankPhrase(out.text, cell, bank, gTurn.viewPlayerIndex, popup ? (cell.kind == 16 ? "\n" : "\n\n") : " ", popup);
      break;
    }
    case 17: case 20: describeDwelling(out, cell, popup); break;
    case 22: out.name(); out.visitState(out.playerMask(0)); break;
    case 23: out.name(); out.kindNote(7); out.visitState(out.heroMask(1)); break;
    case 28: out.name(); out.kindNote(2); out.visitState(out.heroFlag({13})); break;
    case 30:
      out.name();
      if (out.anchor() && gTurn.viewPlayerIndex >= 0 && gTurn.viewPlayerIndex < kPlayerCount &&
          BitsOf(cell.value, 5 + gTurn.viewPlayerIndex, 1)) {
        out.appendNote(XtraInfoText(3));
      }
      out.visitState(out.heroFlag({5, 27, 28, 29}));
      break;
    case 31: out.name(); out.kindNote(13); out.visitState(out.heroFlag({14})); break;
    case 32: out.name(); out.kindNote(4); out.visitState(out.heroMask(2)); break;
    case 34: HeroPhrase(out.text, cell); break;
    case 35: out.name(); out.kindNote(14); break;
    case 38: out.name(); out.kindNote(22); out.visitState(out.heroFlag({4, 25})); break;
    case 39:
      out.name();
      if (out.anchor() && h) {
        out.text += FormatString(" %s", GeneralTextOrEmpty(out.playerMask(1) ? kTextVisited : kTextNotVisited).c_str());
      }
      break;
    case 41: out.name(); out.kindNote(6); out.visitState(out.heroMask(6)); break;
    case 42:
      out.name();
      // This kind looks up its owner in the mine list as well, through the cell's value, and the
      // bounds test must come before that lookup. With owner -1 only the name is shown.
      if (out.anchor() && gGame && cell.value < gGame->mines.size() && gGame->mines[cell.value].owner != -1) {
        out.text += FormatString(popup ? "\n\n%s" : " - %s", OwnerColourName(gGame->mines[cell.value].owner));
      }
      break;
    case 47: out.name(); out.kindNote(9); out.visitState(out.heroMask(8)); break;
    case 48: out.name(); out.kindNote(15); out.visitState(out.playerMask(2)); break;
    case 49: out.name(); out.kindNote(25); out.visitState(out.heroFlag({0})); break;
    case 51: out.name(); out.kindNote(8); out.visitState(out.heroMask(3)); break;
    case 52: out.name(); out.kindNote(16); out.visitState(out.heroFlag({15})); break;
    case kObjectMine: describeMine(out, cell, viewer); break;
    case 54:
      // Only the roll-over describes the monster, by a size word and the creature's name; the
      // pop-up form adds nothing here.
      if (!popup) {
        out.text += FormatString("%s %s", GetArmySizeText(MonsterCount(cell), 1), CreatureNameOrEmpty(cell.subtype, true));
      }
      break;
    case 55: out.name(); out.visitState(out.playerMask(3), false); break;
    case 56: out.name(); out.kindNote(26); out.visitState(out.heroFlag({7})); break;
    case 57:
      out.name();
      // The value indexes the obelisk table, so it is checked against the table's limit first. The
      // marks are per player, hence no hero is needed.
      if (gGame && cell.value < kMaxObelisks) out.visitState((gGame->obeliskVisits[cell.value] >> viewer.playerIndex) & 1, false);
      break;
    case 61: out.name(); out.kindNote(11); out.visitState(out.heroMask(4)); break;
    case 63: VisitedObjectPhrase63(out.text, cell, h, out.sep(" ", "\n\n")); break;
    case 64: out.name(); out.kindNote(17); out.visitState(out.heroFlag({16})); break;
    case 79:
      out.text += cell.subtype >= 0 && cell.subtype < 8 && gResourceNames[cell.subtype] ? gResourceNames[cell.subtype] : "";
      break;
    case 88: case 89: case 90:
      // Maps kinds 88, 89 and 90 to the consecutive numbers 19, 20 and 21.
      ShrinePhrase(out.text, h, cell, 19 + cell.kind - 88, out.sep(" ", "\n"), out.sep(" ", "\n\n"));
      break;
    case 92: out.name(); out.visitState(out.heroFlag({20})); break;
    case 94: out.name(); out.visitState(out.heroFlag({1})); break;
    case 96: out.name(); out.kindNote(23); out.visitState(out.heroFlag({8, 26})); break;
    case kObjectTown:
      if (!popup) TownPhrase(out.text, cell);
      break;
    case 100: out.name(); out.kindNote(5); out.visitState(out.heroMask(0)); break;
    case 102: ObjectPhrase102(out.text, h, cell, out.sep(" ", "\n"), out.sep(" ", "\n\n")); break;
    case 113: SkillObjectPhrase(out.text, h, cell, out.sep(" ", "\n"), out.sep(" ", "\n\n")); break;
    case 105: case 108: VisitedObjectPhrase(out.text, cell, out.sep(" ", "\n\n")); break;
    case 109: ObjectPhrase109(out.text, cell, out.sep(" ", "\n\n")); break;
    case 112: ObjectPhrase112(out.text, cell, out.sep(" ", "\n\n")); break;
    case 104: out.name(); out.kindNote(24); break;
    case 107: out.name(); out.kindNote(10); out.visitState(out.heroMask(9)); break;
    case 110: out.name(); out.kindNote(27); out.visitState(out.heroFlag({6})); break;
    default:
      // The roll-over names kinds up to 164 and stays empty for higher ones, while the pop-up
      // names them all.
      if (popup || cell.kind <= kLastNamedType) out.name();
      break;
  }
  return out.text;
}

void CellInfoOrigin(int viewColumn, int viewRow, int width, int height, int* x, int* y) {
  int left = kCellPixels * viewColumn;
  int top = kCellPixels * viewRow;
  // A pop-up in the first column or row is moved in to the margin of 8 instead of touching the
  // edge.
  if (left < 1) left = kPopupMargin;
  if (top < 1) top = kPopupMargin;
  // The right and bottom limits come last and so override the margin: a left of 500 with a width
  // of 200 would end at 700, and is moved back to 400.
  if (left + width > kPopupRight) left = kPopupRight - width;
  if (top + height > kPopupBottom) top = kPopupBottom - height;
  *x = left;
  *y = top;
}

int QuickViewOrigin(int centre, int size, int screenSize) {
  // Holds the centre at least half a size from either edge, then turns it into the near edge. For
  // size 200 on a screen of 800, a centre of 50 gives 0, and a centre of 790 is held to 699 and
  // gives 599, so the view ends inside the screen.
  return std::min(std::max(centre, size / 2), screenSize - size / 2 - 1) - size / 2;
}

int MonsterReaction(const hero& h, const mapCell& cell) {
  switch (DecideMonsterEncounter(h, cell, h.skillLevel[kSecondarySkillDiplomacy]).offer) {
    case monsterOffer::attack: return 1;
    case monsterOffer::join: return 2;
    case monsterOffer::joinForGold: return 3;
    case monsterOffer::none: break;
  }
  // With no offer, monsters that never flee are reported like attackers, as 1. A result of 0 is
  // left for those without an offer that may flee.
  return MonsterNeverFlees(cell) ? 1 : 0;
}

void advManager::ShowCellRollOver(mapCell* cell, int viewColumn, int viewRow) {
  if (!cell || !gGame) return;
  // While the player is typing in the chat line, the roll-over text is not changed.
  if (window && window->chatLine && window->chatLine->IsActive()) return;
  player& local = gGame->GetLocalPlayer();
  CellOccupantGuard guard;
  // The cell to describe may differ from the one passed in, so the text must be made from the
  // returned cell, and before Restore. It is held in a string of its own and can be shown after
  // that.
  const mapCell* described = guard.Prepare(cell, viewColumn, viewRow);
  cellTextViewer viewer;
  viewer.playerIndex = gGame->GetLocalPlayerIndex();
  viewer.currentHero = gGame->GetLocalHero();
  viewer.maskPlayer = &local;
  const std::string text = DescribeCell(*described, viewer);
  guard.Restore();
  SetRolloverText(text.c_str());
}

int advManager::ShowCellInfo(int viewColumn, int viewRow, int level) {
  if (!gGame || !mapData) return kRequesterAnswerNone;
  // The column and row count from the view's corner; adding the view position gives the map
  // coordinates. The pop-up further down is placed by the view's own numbers again.
  const int x = viewPos.x() + viewColumn, y = viewPos.y() + viewRow;
  std::string text;
  mapCell* cell = mapData->CellAt(x, y, level);
  const int local = gGame->GetLocalPlayerIndex();
  if (!cell) {
    text = GeneralTextOrEmpty(kTextOffMap);
  } else if (!((GetShroudBits(x, y, level) >> local) & 1)) {
    text = GeneralTextOrEmpty(kTextNotSeen);
  } else {
    player& localPlayer = gGame->GetLocalPlayer();
    CellOccupantGuard guard;
    const mapCell* described = guard.Prepare(cell, viewColumn, viewRow);
    cellTextViewer viewer;
    viewer.playerIndex = local;
    viewer.currentHero = gGame->GetLocalHero();
    // Visits are read from the player on turn if there is one and from the local player otherwise,
    // whereas the roll-over uses the local player throughout.
    viewer.maskPlayer = gTurn.currentPlayer ? gTurn.currentPlayer : &localPlayer;
    viewer.popup = true;
    text = DescribeCell(*described, viewer);
  }
  // The text must be complete before it is measured, because the pop-up's size decides how far it
  // is moved to stay within the limits.
  const auto [width, height] = MeasureRequester(text.c_str());
  int left = 0, top = 0;
  CellInfoOrigin(viewColumn, viewRow, width, height, &left, &top);
  ShowRequester(text.c_str(), kRequesterPopup, left, top);
  return gWindowManager ? gWindowManager->modalResult : kRequesterAnswerNone;
}

namespace {

// 2, 1 or 0 by the player's towns with a tavern.
int townDetailByTaverns(int playerIndex) {
  // Three or more taverns still give 2, so the highest detail, 3, comes only from an alliance or
  // the visions level. gGame is used unchecked, so callers must test it first.
  const int taverns = gGame->CountTownsWithBuilding5(playerIndex);
  return taverns >= 2 ? 2 : taverns == 1 ? 1 : 0;
}

}  // namespace

int GetVisionsLevelAt(mapPoint position) {
  if (!gGame || gTurn.viewPlayerIndex < 0 || gTurn.viewPlayerIndex >= kPlayerCount) return -1;
  const player& viewer = gGame->players[gTurn.viewPlayerIndex];
  // Starts at -1, which is returned when no hero of the view player has the position in range.
  // Otherwise the strongest counts: heroes with levels 1 and 3 in range give 3.
  int best = -1;
  for (int i = 0; i < viewer.heroCount && i < kMaxPlayerHeroes; ++i) {
    if (!IsValidHeroId(viewer.heroes[i])) continue;
    const hero& h = gGame->heroes[viewer.heroes[i]];
    if (h.IsWithinVisionsRange(position)) best = std::max(best, static_cast<int>(h.visionsLevel));
  }
  return best;
}

void advManager::ShowQuickHero(int heroId, int x, int y, bool shadow) {
  if (!gGame || !IsValidHeroId(heroId)) return;
  const hero& h = gGame->heroes[heroId];
  // A hero is shown in full to allies, or from visions level 2 on. Towns and garrisons ask for
  // level 3.
  const bool full = gGame->AreAllies(h.owner, gGame->GetLocalPlayerIndex()) ||
                    GetVisionsLevelAt(mapPoint::Pack(h.placement.x, h.placement.y, h.placement.level)) > 1;
  ShowQuickHeroAt(h, full ? 2 : 1, x, y, shadow);
}

void advManager::ShowQuickTown(int townIndex, int x, int y, bool shadow) {
  if (!gGame || townIndex < 0 || static_cast<size_t>(townIndex) >= gGame->towns.size()) return;
  const town& t = gGame->towns[townIndex];
  const int local = gGame->GetLocalPlayerIndex();
  // Full detail needs an alliance or visions level 3. A lower level adds nothing by itself; the
  // detail then depends on the player's taverns and lies between 0 and 2.
  const int detail = gGame->AreAllies(t.owner, local) || GetVisionsLevelAt(mapPoint::Pack(t.x, t.y, t.level)) == 3
                         ? 3
                         : townDetailByTaverns(local);
  ShowQuickTownAt(t, detail, x, y, shadow);
}

void advManager::ShowQuickGarrison(int garrisonIndex, int x, int y) {
  if (!gGame || garrisonIndex < 0 || static_cast<size_t>(garrisonIndex) >= gGame->garrisons.size()) return;
  const garrison& g = gGame->garrisons[garrisonIndex];
  // Follows the same rule as for towns, but the alliance and the taverns are those of the view
  // player, not of the local player.
  const int detail = gGame->AreAllies(g.owner, gTurn.viewPlayerIndex) || GetVisionsLevelAt(mapPoint::Pack(g.x, g.y, g.level)) == 3
                         ? 3
                         : townDetailByTaverns(gTurn.viewPlayerIndex);
  ShowQuickGarrisonAt(g, detail, x, y);
}

void advManager::ShowQuickMonster(const mapCell& cell, int viewColumn, int viewRow) {
  if (!gGame) return;
  const int type = cell.subtype;
  const int count = MonsterCount(cell);
  // The range test needs map coordinates, so the view position is added in; the x and y used for
  // drawing stay relative to the view.
  const mapPoint position = mapPoint::Pack(viewPos.x() + viewColumn, viewPos.y() + viewRow, viewPos.level());
  const hero* h = gGame->GetLocalHero();
  const int x = kCellPixels * viewColumn, y = kCellPixels * viewRow;
  // Only the local hero's own visions count here, unlike GetVisionsLevelAt, which looks through
  // all the player's heroes. A level of -1 means that there is none, even when the range test
  // holds.
  if (h && h->IsWithinVisionsRange(position) && h->visionsLevel != -1) {
    const creatureTraits* traits = GetCreatureTraits(type);
    // The price is for the whole stack: 20 creatures at 100 gold each give 2000. A type missing
    // from the creature table gives 0.
    const int price = traits ? traits->cost[kResourceGold] * count : 0;
    ShowQuickCreatureAt(true, type, count, MonsterReaction(*h, cell), price, x, y);
  } else {
    // Without visions the reaction and the price are passed as 0, and the leading false tells the
    // view that they are not known.
    ShowQuickCreatureAt(false, type, count, 0, 0, x, y);
  }
}
