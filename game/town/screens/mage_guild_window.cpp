// The mage guild window: its shelves and scrolls, its status bar and the
// spells' descriptions, and the town manager's visit of the guild with the
// spell book offered first.
#include "game/town/screens/mage_guild_window.h"

#include "game/heroes/artifact_rules.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/termination.h"
#include "game/state/game.h"
#include "game/state/resource_kinds.h"
#include "game/state/turn_state.h"
#include "game/town/screens/town_manager.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/resource_display.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

namespace {

constexpr int kGuildType = 2;  // its building 22 adds a place on every level
constexpr int kTextNoGoldForBook = 214;
constexpr int kTextBuyBook = 215;
constexpr int kTextCloseGuild = 594;
constexpr int kShelfEmptyFrame = 1;

// Both tables are read as [level][index]. The last used column of a row is the bonus place, so
// level 2 has 3 + 1 = 4 coordinates; the zeros that follow are padding which placeExists keeps
// from being used.
constexpr int kPlaceX[5][6] = {{222, 312, 402, 520, 610, 700},
                               {48, 48, 48, 48, 48, 0},
                               {570, 672, 570, 672, 0, 0},
                               {183, 183, 183, 0, 0, 0},
                               {491, 591, 0, 0, 0, 0}};
constexpr int kPlaceY[5][6] = {{445, 445, 445, 445, 445, 445},
                               {53, 147, 241, 335, 429, 0},
                               {82, 82, 157, 157, 0, 0},
                               {42, 148, 253, 0, 0, 0},
                               {325, 325, 0, 0, 0, 0}};
// Indexed by the town's type modulo 8, so the order of the names has to match the numbering of the
// types.
constexpr const char* kBuildingPictures[8] = {"TPMageCs.pcx", "TPMageRm.pcx", "TPMageTw.pcx", "TPMageIn.pcx",
                                              "TPMageNc.pcx", "TPMageDn.pcx", "TPMageSt.pcx", "TPMageFr.pcx"};

// Every place a widget exists for: the largest guild's.
bool placeExists(int level, int index) { return index < kGuildSpellsPerLevel[level] + 1; }

// The place of a shelf's or scroll's item; -1 for other items.
int placeOfItem(int itemId) {
  // The two id ranges adjoin without overlapping: shelves take 10-39 and scrolls 40-69. Shelf 23
  // and scroll 53 both give place 13, so the two widgets of a place lead to the same spell.
  if (itemId >= kGuildFirstShelf && itemId < kGuildFirstShelf + kGuildPlaces) return itemId - kGuildFirstShelf;
  if (itemId >= kGuildFirstScroll && itemId < kGuildFirstScroll + kGuildPlaces) return itemId - kGuildFirstScroll;
  return -1;
}

}  // namespace

// The level number doubles as the building id asked of the town. An index outside the levels gives
// 0, as does a level the town may not build.
int GuildShelvesOnLevel(const town& t, int level) {
  if (level < 0 || level >= town::kGuildLevels || !t.IsBuildingAllowed(level)) return 0;
  // The extra shelf depends on the building standing now, unlike the level itself, which merely
  // has to be allowed.
  const bool bonus = t.type == kGuildType && t.IsBuilt(kBuildingSpecial3);
  return kGuildSpellsPerLevel[level] + (bonus ? 1 : 0);
}

// Builds widgets for the largest guild whatever the town has; SetupMageGuildWindow later decides
// which of them show and with what frame. The town is kept by pointer, so it must outlive the
// window.
TMageGuildWindow::TMageGuildWindow(const town& shown) : CAdvPopup(0, 0, 800, 600, 0), shownTown(&shown) {
  // An upper bound: 20 places exist, so 40 shelves and scrolls plus five other widgets make 45,
  // below the 68 reserved.
  ownedWidgets.reserve(2 * kGuildPlaces + 8);
  Own(new bitmapBorder(0, 0, 800, 600, kGuildBackground, "TPMage.pcx", 0));
  Own(new bitmapBorder(332, 76, 141, 217, kGuildBuilding, kBuildingPictures[shown.type % 8], 0));
  for (int first : {kGuildFirstShelf, kGuildFirstScroll}) {
    const char* sprite = first == kGuildFirstShelf ? "TPMageS.def" : "spellScr.def";
    for (int level = 0; level < town::kGuildLevels; ++level) {
      for (int index = 0; index < town::kGuildSlots; ++index) {
        if (!placeExists(level, index)) continue;
        // Ids leave room for six places on each level, so level 2, index 1 is place 13 even though
        // level 0 or 1 may show fewer. SpellAt undoes this sum, and the two must change together.
        Own(new iconWidget(kPlaceX[level][index], kPlaceY[level][index], 83, 61, first + 6 * level + index, sprite, 0,
                           0, false, 0, kIconStyleSprite));
      }
    }
  }
  Own(new bitmapBorder(9, 556, 734, 18, kGuildStatusBar, "TStatBar.pcx", 0));
  Own(new textWidget(8, 556, 736, 18, "", "smalfont.fnt", 1, kGuildStatusText, kAlignCentre, 0));
  Own(new button(747, 556, 48, 40, kGuildClose, "TPMage1.def", 0, 1, kButtonCloses, 13, 0));
  // The button created just above is the last owned widget, so nothing may be added between the
  // two lines. The list holds a more general widget type, hence the cast before a second key can
  // be added.
  if (auto* close = dynamic_cast<button*>(ownedWidgets.back())) close->AddHotKey(27);
  AddOwnedWidgets();
}

TMageGuildWindow::~TMageGuildWindow() { DeleteOwnedWidgets(); }

// The -1 that placeOfItem gives for other items is accepted and answered with -1, so callers can
// chain the two without a test of their own.
int TMageGuildWindow::SpellAt(int place) const {
  if (!shownTown || place < 0 || place >= kGuildPlaces) return -1;
  // Place 13 splits into level 2, index 1. The index is then held against the number of spells the
  // level really has, not against its shelves.
  const int level = place / 6, index = place % 6;
  if (index >= shownTown->guildSpellCount[level]) return -1;
  return shownTown->guildSpells[level][index];
}

// An item with neither a spell nor a text of its own leaves the string empty, which wipes the
// previous status when the pointer moves off a scroll.
void TMageGuildWindow::ShowStatus(int itemId) {
  std::string text;
  if (const int spell = SpellAt(placeOfItem(itemId)); spell >= 0) {
    const char* name = SpellName(spell);
    text = name ? name : "";
  } else if (itemId == kGuildClose) {
    text = GeneralTextOrEmpty(kTextCloseGuild);
  }
  SendCommand(kEventCommand, kCommandSetText, kGuildStatusText, reinterpret_cast<intptr_t>(text.c_str()));
  Redraw(false, kGuildStatusBar, kGuildStatusText);
  // Only the text's strip is brought to the screen. The widget coordinates are relative to the
  // window, so the window's own position is added.
  if (gWindowManager) gWindowManager->UpdateScreenRect(x + 8, y + 556, 736, 18);
}

int TMageGuildWindow::HandleMessage(uiEvent* event) {
  // The base window goes first, and a nonzero answer from it ends the handling here.
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type == kEventMouseMove) {
    const int hovered = WidgetIdAt(event->x, event->y);
    // Mouse moves arrive far more often than the item under the pointer changes, so the status is
    // redrawn on a change alone.
    if (hovered != lastHovered_) {
      lastHovered_ = hovered;
      ShowStatus(hovered);
    }
    return kEventTaken;
  }
  if (event->type != kEventCommand) return kEventTaken;
  // A right click arrives as a help command, while a press may still carry the right-button flag;
  // that combination counts as neither and is ignored.
  const bool right = event->subtype == kCommandHelp;
  const bool left = event->subtype == kCommandPressed && !(event->flags & kEventFromRightButton);
  if (!left && !right) return kEventTaken;
  const int spell = SpellAt(placeOfItem(event->itemId));
  if (spell < 0) return kEventTaken;
  const char* description = SpellDescription(spell);
  // Both buttons show the same description and spell picture; the right one uses the popup form,
  // the left one a requester with an OK button.
  ShowRequester(description ? description : "", right ? kRequesterPopup : kRequesterOk, -1, -1, kPictureSpell, spell);
  return kEventTaken;
}

// Puts each place into one of three states: shelf with scroll, empty shelf, or nothing. With no
// spells on an allowed level 4 and no bonus, index 0 shows an empty shelf and index 1 hides both
// widgets.
void townManager::SetupMageGuildWindow(TMageGuildWindow& dialog) {
  if (!currentTown) return;
  const town& shown = *currentTown;
  for (int level = 0; level < town::kGuildLevels; ++level) {
    const int places = GuildShelvesOnLevel(shown, level);
    for (int index = 0; index < town::kGuildSlots; ++index) {
      // The same filter as in the constructor, so no command goes to an id that has no widget.
      if (!placeExists(level, index)) continue;
      const int place = 6 * level + index;
      // A spell the town holds is shown even past the number of shelves computed above; that
      // number matters just for the empty ones.
      const bool holdsSpell = index < shown.guildSpellCount[level];
      const bool empty = !holdsSpell && index < places;
      if (holdsSpell || empty) {
        dialog.SendCommand(kEventCommand, kCommandSetFlags, kGuildFirstShelf + place, kWidgetVisible);
      } else {
        dialog.SendCommand(kEventCommand, kCommandClearFlags, kGuildFirstShelf + place, kWidgetVisible);
      }
      // A shelf with a scroll keeps the frame it was built with.
      if (empty) dialog.SendCommand(kEventCommand, kCommandSetFrame, kGuildFirstShelf + place, kShelfEmptyFrame);
      if (holdsSpell) {
        dialog.SendCommand(kEventCommand, kCommandSetFrame, kGuildFirstScroll + place, shown.guildSpells[level][index]);
        dialog.SendCommand(kEventCommand, kCommandSetFlags, kGuildFirstScroll + place, kWidgetVisible);
      } else {
        dialog.SendCommand(kEventCommand, kCommandClearFlags, kGuildFirstScroll + place, kWidgetVisible);
      }
    }
  }
}

// True means the guild may open, whether a book was bought, was not needed or there is no hero to
// offer it to. Lack of gold and a refusal both give false, and OpenMageGuild then opens nothing.
bool townManager::OfferSpellBook() {
  if (!currentTown || !gGame) return false;
  const town& shown = *currentTown;
  // The visiting hero comes before the garrison hero, and a single hero is asked: if the visitor
  // has a book, the garrison hero gets no offer.
  const int heroId = shown.visitingHero >= 0 ? shown.visitingHero : shown.garrisonHero;
  if (!IsValidHeroId(heroId)) return true;
  hero& visitor = gGame->heroes[heroId];
  if (visitor.HasArtifact(kSpellBookArtifact) || !gTurn.IsLocalHumanTurn()) return true;
  // Exactly 500 gold is enough.
  if (gTurn.currentPlayer->resources[kResourceGold] < kSpellBookPrice) {
    ShowRequester(GeneralTextOrEmpty(kTextNoGoldForBook).c_str(), kRequesterOk, -1, -1, kPictureArtifact,
                  kSpellBookArtifact);
    return false;
  }
  ShowRequester(GeneralTextOrEmpty(kTextBuyBook).c_str(), kRequesterOkCancelPair, -1, -1, kPictureArtifact,
                kSpellBookArtifact);
  // The requester leaves its answer in the window manager, so it has to be read before another
  // modal window runs.
  if (!gWindowManager || gWindowManager->modalResult != kRequesterAnswerPairOk) return false;
  visitor.GiveArtifact(artifactEntry{kSpellBookArtifact, -1}, true);
  gTurn.currentPlayer->resources[kResourceGold] -= kSpellBookPrice;
  return true;
}

// Runs the whole visit: the book offer, the window's set-up, its modal loop and the clean-up. The
// scrolls are filled before the first Redraw.
void townManager::OpenMageGuild() {
  if (!currentTown || !OfferSpellBook()) return;
  auto* dialog = new TMageGuildWindow(*currentTown);
  openDialog = dialog;
  SetupMageGuildWindow(*dialog);
  AttachResourceBar(dialog);
  // While the dialog runs, resourceBar points to the dialog's own bar, so updates through that
  // pointer reach the visible one. The screen's bar is put back before the dialog's is deleted, or
  // the pointer would dangle.
  TResourceDisplay* screenBar = resourceBar;
  resourceBar = dialogResourceBar;
  dialog->Redraw(false);
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, 800, 600);
  dialog->RunModal(false);
  resourceBar = screenBar;
  delete dialogResourceBar;
  dialogResourceBar = nullptr;
  openDialog = nullptr;
  delete dialog;
}
