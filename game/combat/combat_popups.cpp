// The battle's side pop-ups: a hero's skills, morale, luck and spell
// points, and a stack's values with its last three spells (or its spells
// alone); shown over the battlefield and taken away again.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/ui/border.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"

#include <algorithm>
#include <string>

namespace {

// Draws two kinds of side pop-up over the battlefield, one for a hero and one for a stack. Their
// constructors lay out widgets that start hidden; Fill writes the current values into them, and
// Show and Hide of the shared base class switch them on and off together. Show saves the picture
// underneath first, and Hide puts it back. Fill requests no redraw itself, so it belongs before
// Show. The base class owns the widgets, and the pointers kept by the derived classes only borrow
// them.
constexpr uint16_t kShownFlags = kWidgetVisible | kWidgetMouseSensitive;
constexpr int kLabelColour = 4;
// The four value rows lie 12 apart, which is the height of the label and value widgets.
constexpr int kValueRows[4] = {75, 87, 99, 111};
constexpr int kMoraleRow = 131;
constexpr int kLuckRow = 143;
constexpr int kMoraleText = 385;
constexpr int kLuckText = 386;
constexpr int kHeroLabels[4] = {381, 382, 383, 384};
constexpr int kCreatureLabels[4] = {381, 382, 387, 390};
constexpr int kSpellPointsText = 388;
constexpr int kNoSpellsText = 675;
// A value icon's frame: the value held to -3..+3, + 3.
int valueFrame(int value) { return std::clamp(value, -3, 3) + 3; }

textWidget* label(int y, int text, int itemId) {
  const std::string shown = FormatString("%s:", GeneralTextOrEmpty(text).c_str());
  return new textWidget(9, y, 60, 12, shown.c_str(), "tiny.fnt", kLabelColour, itemId, 0, 0);
}
// Covers the same rectangle as the label of its row. The label stands at the left and the value is
// aligned right, so the two share one line. The text stays empty until Fill sets it.
textWidget* value(int y, int itemId) {
  return new textWidget(9, y, 60, 12, nullptr, "tiny.fnt", kLabelColour, itemId, kAlignRight, 0);
}
iconWidget* valueIcon(int y, const char* sprite, int itemId) {
  return new iconWidget(47, y, 22, 12, itemId, sprite, 3, 0, false, 0, kIconStyleSprite);
}

int localPlayer() { return gGame ? gGame->GetLocalPlayerIndex() : 0; }

}  // namespace

// --- Both pop-ups ---

TCombatPopupSubWindow::TCombatPopupSubWindow(int x, int y, int width, int height, heroWindow* parent)
    : TSubWindow(x, y, width, height, parent) {}

// Each widget is taken out of the window before it is deleted, so that the window isn't left with
// a pointer to freed memory.
TCombatPopupSubWindow::~TCombatPopupSubWindow() {
  for (widget* w : owned_) {
    RemoveWidget(w);
    delete w;
  }
}

// Takes ownership of the widget. The shown flags are cleared before it joins the window, so it
// stays invisible and deaf to the mouse until Show.
void TCombatPopupSubWindow::AddOwned(widget* added) {
  added->flags &= static_cast<uint16_t>(~kShownFlags);
  owned_.push_back(added);
  AddWidget(added);
}

void TCombatPopupSubWindow::Show() {
  // A second Show must do nothing: it would save the pop-up itself as the background, and Hide
  // would then restore that picture.
  if (shown) return;
  // Has to come before the redraw, while the battlefield is still what lies on the screen there.
  SaveBackground();
  for (widget* w : owned_) w->flags |= kShownFlags;
  Redraw(true);
  shown = 1;
}

void TCombatPopupSubWindow::Hide() {
  if (!shown) return;
  for (widget* w : owned_) w->flags &= static_cast<uint16_t>(~kShownFlags);
  RestoreBackground();
  shown = 0;
}

// --- The hero's ---

TCombatHeroSubWindow::TCombatHeroSubWindow(int x, int y, int width, int height, heroWindow* parent)
    : TCombatPopupSubWindow(x, y, width, height, parent) {
  background = Add(new bitmapBorder(0, 0, 78, 202, 2100, "CHrPop.pcx", kTintedPicture));
  portrait = Add(new bitmapBorder(10, 6, 58, 64, 2101, nullptr, 0));
  for (int i = 0; i < 4; ++i) {
    // Labels take the even ids and values the odd ones: row 0 has 2102 and 2103, row 3 has 2108
    // and 2109, and morale goes on at 2110.
    Add(label(kValueRows[i], kHeroLabels[i], 2102 + 2 * i));
    values[i] = Add(value(kValueRows[i], 2103 + 2 * i));
  }
  Add(label(kMoraleRow, kMoraleText, 2110));
  morale = Add(valueIcon(kMoraleRow, "imrls.def", 2111));
  Add(label(kLuckRow, kLuckText, 2112));
  luck = Add(valueIcon(kLuckRow, "ilcks.def", 2113));
  spellPoints = Add(new textWidget(7, 165, 64, 30, nullptr, "tiny.fnt", kLabelColour, 2114, kAlignCentre, 0));
}

void TCombatHeroSubWindow::Fill(const hero* h, const hero* enemy, bool cursedGround) {
  // Without a hero the pop-up keeps whatever it held before.
  if (!h) return;
  background->SetPlayerColor(h->owner >= 0 && h->owner < 8 ? h->owner : localPlayer());
  const std::string picture = HeroPortraitName(h->portrait, false);
  portrait->SetBitmap(picture.empty() ? nullptr : picture.c_str());
  for (int i = 0; i < 4; ++i) {
    // The first two skills may show 0, the last two show at least 1, and 99 is the ceiling. A
    // stored 0 in the third skill is shown as 1; the hero's record is not altered.
    const int lowest = i < 2 ? 0 : 1;
    values[i]->SetText(FormatString("%d", std::clamp<int>(h->primarySkills[i], lowest, 99)).c_str());
  }
  morale->frame = valueFrame(h->GetMorale(enemy, cursedGround, true));
  luck->frame = valueFrame(h->GetLuck(enemy, cursedGround, true));
  spellPoints->SetText(FormatString("%s\n%d/%d", GeneralTextOrEmpty(kSpellPointsText).c_str(),
                                    static_cast<int>(h->spellPoints), h->GetMaxSpellPoints())
                           .c_str());
}

// --- The stack's ---

TCombatCreatureSubWindow::TCombatCreatureSubWindow(int x, int y, int width, int height, heroWindow* parent,
                                                   int kind)
    : TCombatPopupSubWindow(x, y, width, height, parent), popupKind(kind) {
  // Kind 1 is the full pop-up with portrait, values and spells; any other kind has the spells
  // alone. The portrait, value, morale, luck and count widgets are created for kind 1 only, so
  // Fill tests the kind before touching them.
  const bool full = kind == 1;
  background = Add(new bitmapBorder(0, 0, width, height, 2200, full ? "CCrPop.pcx" : "SpellInf.pcx", kTintedPicture));
  if (full) {
    portrait = Add(new iconWidget(10, 6, 58, 64, 2201, "TwCrPort.def", 0, 0, false, 0, kIconStyleSprite));
    for (int i = 0; i < 4; ++i) {
      Add(label(kValueRows[i], kCreatureLabels[i], 2202 + 2 * i));
      values[i] = Add(value(kValueRows[i], 2203 + 2 * i));
    }
    Add(label(kMoraleRow, kMoraleText, 2210));
    morale = Add(valueIcon(kMoraleRow, "imrls.def", 2211));
    Add(label(kLuckRow, kLuckText, 2212));
    luck = Add(valueIcon(kLuckRow, "ilcks.def", 2213));
    count = Add(new textWidget(10, 8, 58, 64, nullptr, "Verd10B.fnt", kLabelColour, 2214, kAlignRight | kAlignBottom,
                               0));
  }
  // The icons are 36 high and 38 apart: they start at 169, 207 and 245 below the values, or at 7,
  // 45 and 83 in the pop-up with spells alone.
  const int firstRow = full ? 169 : 7;
  constexpr int rowStep = 38;
  for (int i = 0; i < 3; ++i) {
    spells[i] = Add(new iconWidget(15, firstRow + rowStep * i, 48, 36, 2215 + i, "spellint.def", 0, 0, false, 0,
                                   kIconStyleSprite));
  }
  // Given an id after the icons' so that the pop-up's own redraw reaches it.
  noSpells = Add(new textWidget(15, firstRow, 48, 36, nullptr, "tiny.fnt", 1, 2218, kAlignCentre | kAlignMiddle, 0));
}

void TCombatCreatureSubWindow::Fill(const combatStack& stack, const hero* h) {
  // Uses the owner's colour if there is a hero with an owner from 0 to 7, else the local player's.
  background->SetPlayerColor(h && h->owner >= 0 && h->owner < 8 ? h->owner : localPlayer());
  if (popupKind == 1) {
    portrait->frame = stack.creatureType + 2;
    const creatureTraits* base = GetCreatureTraits(stack.creatureType);
    const int melee = stack.GetAttack(nullptr, false);
    // A stack able to shoot shows the better of its two attacks. With base 10, melee 12 and
    // shooting 14 the row reads 10(14); once it can't shoot, it reads 10(12).
    const int attack = stack.CanShoot() ? std::max(stack.GetAttack(nullptr, true), melee) : melee;
    values[0]->SetText(FormatString("%d(%d)", base ? base->attack : 0, attack).c_str());
    values[1]->SetText(FormatString("%d(%d)", base ? base->defence : 0, stack.GetDefense(nullptr, true)).c_str());
    const int low = stack.creature.minDamage;
    const int high = stack.creature.maxDamage;
    // Equal bounds print as one number, so 5 and 5 give 5, while 2 and 3 give 2-3.
    values[2]->SetText((low == high ? FormatString("%d", low) : FormatString("%d-%d", low, high)).c_str());
    values[3]->SetText(FormatString("%d", stack.creature.hitPoints).c_str());
    morale->frame = valueFrame(stack.morale);
    luck->frame = valueFrame(stack.luck);
    const int shown = stack.ShownFigure().shownCount;
    // A negative shown count means the figure supplies none, and the stack's own count is used.
    count->SetText(FormatString("%d", shown >= 0 ? shown : stack.count).c_str());
  }
  // The three effects put on last, in the order they came.
  const size_t effects = stack.activeSpells.size();
  // With five effects, first is 2 and the icons take entries 2, 3 and 4. With two effects, first
  // is 0 and the third icon finds no entry.
  const size_t first = effects > 3 ? effects - 3 : 0;
  for (size_t i = 0; i < 3; ++i) {
    const size_t at = first + i;
    // Frame 0 is kept for an empty slot, which is why spell numbers are moved up by one.
    spells[i]->frame = at < effects ? stack.activeSpells[at] + 1 : 0;
  }
  // This text lies over the first icon's place, so it is blanked as soon as there is an effect to
  // show.
  noSpells->SetText(effects == 0 ? GeneralTextOrEmpty(kNoSpellsText).c_str() : "");
}
