// The spell book window, its remembered state and its texts.
#include "game/popups/spellbook_window.h"

#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/resources/video.h"
#include "game/shell/base_manager.h"
#include "game/shell/format.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/state/game.h"
#include "game/ui/border.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Shows a hero's castable spells in pages of up to twelve, filtered by school and by battle or
// adventure use, and returns the one picked. RunSpellbook runs the window and reads the answer
// from the window manager's modalResult. The constructor builds the widgets once; ShowPage refills
// them at each change of tab, kind or page and notes in slotSpell which spell a slot holds, and
// HandleMessage uses that for clicks and hints. gRemembered carries page, filter and kind over to
// the same hero's next opening.
constexpr int kWindowX = 90, kWindowY = 2, kWindowWidth = 620, kWindowHeight = 595;
constexpr int kHotSpotStyle = 1;
constexpr int kTextLevelFirst = 172;  // + spell level 1-5
constexpr int kTextCost = 388, kTextTooFewPoints = 207, kTextDamage = 344;
constexpr int kHelpSection = 10;
constexpr int kHelpRows = 11;
constexpr int kVideoTurnLeft = 22, kVideoTurnRight = 23;

constexpr int kColumnX[4] = {117, 203, 333, 419};
// The tab hot spots top to bottom, and the tab index each stands for.
constexpr int kTabSpotY[5] = {87, 145, 205, 268, 329};
constexpr int kTabOfSpot[5] = {0, 3, 1, 2, 4};
// The visual order of the tabs from the top.
constexpr int kTabOrder[5] = {0, 3, 1, 2, 4};

// What the book remembers between openings.
struct rememberedBook {
  int page = -1;
  int filter = 0;
  // Holds kBookFromBattle or kBookFromMap, or -1 when nothing is remembered. kBookToLook is not
  // stored: a book opened to look follows the kind found here.
  int kind = -1;
  int heroId = -1;
};
rememberedBook gRemembered;

// Slots run left to right and then down, six to each side of the book. Slot 7 is in column (7 / 6)
// * 2 + 7 % 2 = 3, at x 419, and in row (7 % 6) / 2 = 0, at y 89.
int slotX(int slot) { return kColumnX[(slot / 6) * 2 + slot % 2]; }
int slotY(int slot) { return 89 + 96 * ((slot % 6) / 2); }

// Expects a single school bit; a mask of several, such as 3, would fall through to the default.
const char* badgeSprite(int school) {
  switch (school) {
    case 1: return "SPLEVA.def";
    case 2: return "SPLEVF.def";
    case 4: return "SPLEVW.def";
    default: return "SPLEVE.def";
  }
}

// The help row of an item, -1 when it has none.
int helpRow(int item) {
  switch (item) {
    case kBookPreviousPage: return 0;
    case kBookNextPage: return 1;
    case kBookAdventureKind: return 2;
    case kBookBattleKind: return 3;
    case 226: return 4;
    case 227: return 5;
    case 228: return 6;
    case 229: return 7;
    case 230: return 8;
    case kBookSpellPoints: return 9;
    case kBookClose: return 10;
    default: return -1;
  }
}

// Null for an item without a help row and for a table shorter than the row asks, so callers test
// the result. The section number counts from 1, the table from 0.
const HelpTextPair* helpOf(int item) {
  const int row = helpRow(item);
  const std::vector<HelpTextPair>& block = gHelpText[kHelpSection - 1];
  return row >= 0 && row < kHelpRows && static_cast<size_t>(row) < block.size() ? &block[static_cast<size_t>(row)]
                                                                                 : nullptr;
}

// A candidate for a slot in ShowPage, with level, school and name as its sort keys. The name is
// borrowed from the spell table.
struct entry {
  int spell;
  int level;
  uint32_t school;
  const char* name;
};

}  // namespace

// The hero is forgotten too, so the next opening starts on page 0 with all schools.
void ResetSpellbookState() { gRemembered = rememberedBook(); }

// The five texts are copied at the first call and kept, so the general texts must be loaded by
// then. The strings are static and do not change again, so the returned pointers stay valid. An
// unknown spell or a level outside 1-5 gives an empty text.
const char* GetSpellLevelText(int spell) {
  static std::array<std::string, 5> levels;
  static bool copied = false;
  if (!copied) {
    for (int i = 0; i < 5; ++i) levels[static_cast<size_t>(i)] = GeneralTextOrEmpty(kTextLevelFirst + 1 + i);
    copied = true;
  }
  const spellTraits* traits = GetSpellTraits(spell);
  if (!traits || traits->level < 1 || traits->level > 5) return "";
  return levels[static_cast<size_t>(traits->level - 1)].c_str();
}

// The hero's skill level for the spell picks the description, level 0 without a hero. The short
// form, used for the status line, is the first line with the spell level in brackets; the long
// form adds the damage of a damage spell. A null book means no forced expert level.
std::string BuildSpellDescription(const TSpellbookWindow* book, int spell, const hero* h, bool shortForm) {
  const spellTraits* traits = GetSpellTraits(spell);
  if (!traits) return "";
  const int level = h ? h->GetSpellLevel(spell, book && book->IsForceExpert()) : 0;
  std::string text = traits->description[std::clamp(level, 0, 3)] ? traits->description[std::clamp(level, 0, 3)] : "";
  if (shortForm) {
    const size_t lineEnd = text.find('\n');
    if (lineEnd != std::string::npos) text.resize(lineEnd);
    return text + " (" + GetSpellLevelText(spell) + ")";
  }
  if (h && (traits->flags & kSpellDamage)) {
    // Power is held to 1-99. With a power of 5, a traits power of 10 and an effect of 20 at this
    // level, GetSpellDamage is given 5 * 10 + 20 = 70.
    const int power = std::clamp<int>(h->primarySkills[2], 1, 99);
    const int damage = h->GetSpellDamage(spell, power * traits->power + traits->effect[level], -1);
    const char* pattern = GetGeneralText(kTextDamage);
    text += FormatString(pattern ? pattern : "%d", damage);
  }
  return text;
}

// The full mask is tested first, since it contains bit 1 and would come out as tab 0. Otherwise
// the lowest bit decides: 2 gives tab 1, 4 gives tab 2, and the rest gives tab 3.
int TSpellbookWindow::FilterToTab(int filter) {
  if (filter == kAllSchools) return 4;
  if (filter & 1) return 0;
  if (filter & 2) return 1;
  if (filter & 4) return 2;
  return 3;
}

// Opens the book where it was left when the same hero opens the same kind again; another hero or
// kind starts with all schools on page 0. A book opened to look takes the kind remembered last, or
// adventure spells when there is none.
TSpellbookWindow::TSpellbookWindow(hero& h, const armyGroup* enemy, int kind, bool expert)
    : CAdvPopup(kWindowX, kWindowY, kWindowWidth, kWindowHeight, kWindowFlags),
      bookKind(kind),
      owner(h),
      enemyArmy(enemy),
      forceExpert(expert ? 1 : 0) {
  std::fill(std::begin(slotSpell), std::end(slotSpell), -1);
  // The reset sets the remembered kind to -1, which leads to a fresh start for each kind of book
  // below.
  if (gRemembered.heroId != h.id) {
    gRemembered = rememberedBook();
    gRemembered.heroId = h.id;
  }
  // The widgets must exist before the tab frame is set and ShowPage looks them up by id.
  build();
  int tab = -1;
  if (bookKind == kBookToLook) {
    if (gRemembered.kind == -1) {
      spellKind = kShowAdventureSpells;
      gRemembered.kind = kBookFromMap;
      SetSchoolFilter(kAllSchools);
      tab = 4;
      gRemembered.page = 0;
    } else {
      spellKind = gRemembered.kind == kBookFromMap ? kShowAdventureSpells : kShowBattleSpells;
      schoolFilter = gRemembered.filter;
    }
  } else if (bookKind != gRemembered.kind) {
    spellKind = bookKind == kBookFromMap ? kShowAdventureSpells : kShowBattleSpells;
    gRemembered.kind = bookKind;
    SetSchoolFilter(kAllSchools);
    tab = 4;
    gRemembered.page = 0;
  } else {
    spellKind = gRemembered.kind == kBookFromMap ? kShowAdventureSpells : kShowBattleSpells;
    schoolFilter = gRemembered.filter;
  }
  // A filter of 0 would match no school and leave the book empty.
  if (schoolFilter == 0) SetSchoolFilter(kAllSchools);
  if (tab < 0) tab = FilterToTab(schoolFilter);
  if (auto* tabs = static_cast<iconWidget*>(FindWidget(kBookTabs))) tabs->SetFrame(tab);
  // ShowPage ignores a negative page, so an unset page becomes 0.
  ShowPage(std::max(gRemembered.page, 0));
}

TSpellbookWindow::~TSpellbookWindow() { DeleteOwnedWidgets(); }

// Creates the widgets by layers: badges, then icons, then texts, with the school picture after
// them because it lies over the first slots. Badges and icons start hidden and texts empty until
// ShowPage fills them.
void TSpellbookWindow::build() {
  auto* background = Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kBookBackground, "Spelback.pcx",
                                          kTintedPicture));
  // The colour of the hero's owner, for a hero without one the local player's, and 0 when there is
  // no game.
  background->SetPlayerColor(owner.owner >= 0 ? owner.owner : gGame ? gGame->GetLocalPlayerIndex() : 0);
  for (int slot = 0; slot < kSpellbookSlots; ++slot) {
    auto* badge = Own(new iconWidget(slotX(slot), slotY(slot), 78, 65, kBookFirstBadge + slot, nullptr, 0, 0, false, 0,
                                     kIconStyleSprite));
    badge->flags &= ~kWidgetVisible;
  }
  for (int slot = 0; slot < kSpellbookSlots; ++slot) {
    auto* icon = Own(new iconWidget(slotX(slot), slotY(slot), 78, 65, kBookFirstIcon + slot, "spells.def", 0, 0,
                                    false, 0, kIconStyleSprite));
    icon->flags &= ~kWidgetVisible;
  }
  for (int slot = 0; slot < kSpellbookSlots; ++slot) {
    Own(new textWidget(slotX(slot) - 4, slotY(slot) + 65, 86, 36, "", "tiny.fnt", 1, kBookFirstText + slot,
                       kAlignCentre, 0));
  }
  // The school picture lies over slots 0 and 1 and takes no clicks.
  auto* picture =
      Own(new iconWidget(117, 74, 160, 96, kBookSchoolPicture, "schools.def", 0, 0, false, 0, kIconStyleSprite));
  picture->flags &= ~kWidgetMouseSensitive;
  Own(new iconWidget(524, 88, 83, 294, kBookTabs, "SpelTab.def", 4, 0, false, 0, kIconStyleSprite));
  for (int spot = 0; spot < 5; ++spot) {
    // The id follows the tab index, not the place on screen: spot 1, at y 145, gets the id of tab
    // 3. HandleMessage can so take the tab straight from the id.
    Own(new border(523, kTabSpotY[spot], 83, 43, kBookFirstTabSpot + kTabOfSpot[spot], kHotSpotStyle));
  }
  Own(new bitmapBorder(97, 77, 33, 39, kBookPreviousPage, "SpelTrnL.pcx", 0));
  Own(new bitmapBorder(487, 74, 29, 32, kBookNextPage, "SpelTrnR.pcx", 0));
  Own(new border(219, 404, 37, 47, kBookBattleKind, kHotSpotStyle));
  Own(new border(353, 405, 35, 41, kBookAdventureKind, kHotSpotStyle));
  Own(new textWidget(417, 405, 36, 45, FormatString("%d", owner.spellPoints).c_str(), "smalfont.fnt", 7,
                     kBookSpellPoints, kAlignCentre | kAlignMiddle, 0));
  Own(new border(478, 407, 35, 42, kBookClose, kHotSpotStyle));
  Own(new bitmapBackedTextWidget(8, 569, 605, 19, "", "smalfont.fnt", "spelroll.pcx", 1, kBookStatus, kAlignCentre));
  AddOwnedWidgets();
}

// An answer other than 0 from the base class is reported as kWindowAlreadyOpen.
int TSpellbookWindow::Open(int priority, bool updateScreen) {
  const int answer = CAdvPopup::Open(priority, updateScreen);
  return answer == 0 ? 0 : kWindowAlreadyOpen;
}

void TSpellbookWindow::SetSchoolFilter(int filter) {
  schoolFilter = filter;
  gRemembered.filter = filter;
}

// Used both for the price shown and for the test in clickSpell, so the two agree.
int TSpellbookWindow::cost(int spell) const { return owner.GetSpellCost(spell, enemyArmy, forceExpert != 0); }

// Collects the spells that fit, sorts them and fills the slots from where page p begins. The
// widgets are reused from page to page, so a slot is either filled or cleared. It also remembers
// the page and sets the page corners.
void TSpellbookWindow::ShowPage(int p) {
  if (p < 0) return;
  std::vector<entry> entries;
  for (int spell = 0; spell < kHeroSpellCount; ++spell) {
    const spellTraits* traits = GetSpellTraits(spell);
    if (!owner.castable[spell] || !(traits->schools & static_cast<uint32_t>(schoolFilter)) ||
        !(traits->flags & static_cast<uint32_t>(spellKind))) {
      continue;
    }
    const uint32_t best = owner.GetBestSchool(traits->schools);
    // With all schools shown, a spell counts under the hero's best school for it, otherwise under
    // the tab's school. This decides both the order and the badge.
    entries.push_back({spell, traits->level, schoolFilter == kAllSchools ? best : static_cast<uint32_t>(schoolFilter),
                       traits->name ? traits->name : ""});
  }
  // The stable sort leaves spells that tie in the order of their numbers.
  std::stable_sort(entries.begin(), entries.end(), [](const entry& a, const entry& b) {
    if (a.level != b.level) return a.level < b.level;
    if (a.school != b.school) return a.school < b.school;
    return std::strcmp(a.name, b.name) < 0;
  });
  const bool single = schoolFilter != kAllSchools;
  // The school picture takes two slots on a single school's first page, which so holds 10 spells,
  // and later pages begin two earlier. Pages start at 0, 10 and 22 there, against 0, 12 and 24
  // with all schools.
  size_t next = static_cast<size_t>(12 * p - (p > 0 && single ? 2 : 0));
  int firstSlot = 0;
  auto* picture = static_cast<iconWidget*>(FindWidget(kBookSchoolPicture));
  if (p == 0 && single) {
    if (picture) picture->SetFrame(FilterToTab(schoolFilter));
    ChangeWidgetFlags(kBookSchoolPicture, kWidgetVisible, true);
    firstSlot = 2;
  } else {
    ChangeWidgetFlags(kBookSchoolPicture, kWidgetVisible, false);
  }
  for (int slot = 0; slot < kSpellbookSlots; ++slot) {
    auto* badge = static_cast<iconWidget*>(FindWidget(kBookFirstBadge + slot));
    auto* icon = static_cast<iconWidget*>(FindWidget(kBookFirstIcon + slot));
    auto* text = static_cast<textWidget*>(FindWidget(kBookFirstText + slot));
    // Clears the slots under the picture and those past the last spell. The -1 makes HandleMessage
    // ignore them; a number left from the previous page would no longer match what is shown.
    if (slot < firstSlot || next >= entries.size()) {
      ChangeWidgetFlags(kBookFirstBadge + slot, kWidgetVisible, false);
      ChangeWidgetFlags(kBookFirstIcon + slot, kWidgetVisible, false);
      if (text) text->SetText("");
      slotSpell[slot] = -1;
      continue;
    }
    const entry& shown = entries[next++];
    // The level it is cast and priced at: the hero's best school for it,
    // whichever school's tab shows it.
    const int level = owner.GetSpellLevel(shown.spell, forceExpert != 0);
    if (badge) {
      badge->SetSprite(badgeSprite(static_cast<int>(shown.school)));
      badge->SetFrame(level);
    }
    ChangeWidgetFlags(kBookFirstBadge + slot, kWidgetVisible, true);
    if (icon) icon->SetFrame(shown.spell);
    ChangeWidgetFlags(kBookFirstIcon + slot, kWidgetVisible, true);
    const int price = cost(shown.spell);
    const std::string costText = GeneralTextOrEmpty(kTextCost);
    std::string line;
    if (level > 0) {
      const char* levelName = gSkillLevelNames[level + 2] ? gSkillLevelNames[level + 2] : "";
      line = FormatString("{%s}\n%s/%s\n%s: %d", shown.name, GetSpellLevelText(shown.spell), levelName,
                          costText.c_str(), price);
    } else {
      line = FormatString("{%s}\n%s\n%s: %d", shown.name, GetSpellLevelText(shown.spell), costText.c_str(), price);
    }
    if (text) {
      text->SetText(line.c_str());
      // A spell that costs too much stays listed and only looks different; clickSpell tests the
      // price again. The flag is also cleared, because the widget may have been shaded on another
      // page.
      if (owner.spellPoints < price) text->flags |= kWidgetShaded;
      else text->flags &= ~kWidgetShaded;
    }
    slotSpell[slot] = shown.spell;
  }
  page = p;
  gRemembered.page = p;
  previousShown_ = p > 0;
  // next is now the first spell not shown. With 23 spells and all schools, page 0 leaves it at 12
  // and the corner appears; page 1 leaves it at 23 and the corner goes.
  nextShown_ = next < entries.size();
  ChangeWidgetFlags(kBookPreviousPage, kWidgetVisible, previousShown_);
  ChangeWidgetFlags(kBookNextPage, kWidgetVisible, nextShown_);
  if (auto* previous = FindWidget(kBookPreviousPage)) {
    // A hidden corner also leaves hit testing, so it does not answer the pointer.
    if (previousShown_) previous->flags &= ~kWidgetNoHitTest;
    else previous->flags |= kWidgetNoHitTest;
  }
  if (auto* following = FindWidget(kBookNextPage)) {
    if (nextShown_) following->flags &= ~kWidgetNoHitTest;
    else following->flags |= kWidgetNoHitTest;
  }
}

void TSpellbookWindow::redrawAll() {
  if (open) Redraw(true);
}

// Plays over the page still on screen, so callers run it before they fill the new page and redraw.
void TSpellbookWindow::playTurn(bool left) {
  if (gPreferences.animatedSpellBook) {
    PlayVideoUntilKey(left ? kVideoTurnLeft : kVideoTurnRight, x + 13, y + 14, 0, 0);
  }
}

// Starts at page 0, because the old page number belongs to another school's list. The tab already
// shown returns early, without a video.
void TSpellbookWindow::ChangeTab(int tab) {
  const int filter = TabToFilter(tab);
  if (filter == schoolFilter) return;
  playTurn(false);
  SetSchoolFilter(filter);
  ShowPage(0);
  if (auto* tabs = static_cast<iconWidget*>(FindWidget(kBookTabs))) tabs->SetFrame(tab);
  redrawAll();
}

void TSpellbookWindow::ChangeKind(int kind) {
  if (spellKind == kind) return;
  playTurn(kind == kShowBattleSpells);
  spellKind = kind;
  // Stored in the numbering of the kBook constants, which the constructor compares with. This
  // relies on the kShow values being one higher.
  gRemembered.kind = kind - 1;
  ShowPage(0);
  redrawAll();
}

// Draws the status widget alone and then updates just its rectangle on screen, and that only while
// the book is open.
void TSpellbookWindow::setStatus(const std::string& text) {
  auto* status = static_cast<textWidget*>(FindWidget(kBookStatus));
  if (!status) return;
  status->SetText(text.c_str());
  Redraw(false, kBookStatus, kBookStatus);
  if (gWindowManager && open) gWindowManager->UpdateScreenRect(x + status->x, y + status->y, status->width,
                                                              status->height);
}

// Reports an accepted spell through modalResult, which HandleMessage compares after the call. A
// spell is accepted only when the kind shown matches where the book was opened: battle spells from
// battle, adventure spells from the map. Otherwise, and in a book opened to look, the click shows
// the description.
void TSpellbookWindow::clickSpell(int spell) {
  const bool casting = (bookKind == kBookFromBattle && spellKind == kShowBattleSpells) ||
                       (bookKind == kBookFromMap && spellKind == kShowAdventureSpells);
  if (!casting) {
    ShowRequester(BuildSpellDescription(this, spell, &owner, false).c_str(), kRequesterOk, -1, -1, kPictureSpell,
                  spell);
    return;
  }
  const int price = cost(spell);
  // Exactly enough will do: a price of 10 passes with 10 points and is refused with 9.
  if (owner.spellPoints < price) {
    const char* pattern = GetGeneralText(kTextTooFewPoints);
    ShowRequester(FormatString(pattern ? pattern : "%d %d", price, owner.spellPoints).c_str(), kRequesterOk);
    return;
  }
  if (gWindowManager) gWindowManager->modalResult = spell;
}

// The base class answers first, and the rest runs only when it returns 0. Closing means turning
// the event into the close command, with the result stored in modalResult for RunSpellbook to read
// after the loop.
int TSpellbookWindow::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  PumpIdle();
  auto close = [event](int result) {
    if (gWindowManager) gWindowManager->modalResult = result;
    event->type = kEventCommand;
    event->subtype = kCommandClose;
    event->itemId = kDialogClosedByCommand;
    return kEventAct;
  };
  // Handled and returned before the left-button code, so a right press explains an item and does
  // not cast it.
  if ((event->flags & kEventFromRightButton) &&
      (IsCommand(*event, kCommandPressed) || IsCommand(*event, kCommandHelp))) {
    const int item = event->itemId;
    if (item >= kBookFirstIcon && item < kBookFirstIcon + kSpellbookSlots) {
      const int spell = slotSpell[item - kBookFirstIcon];
      if (spell >= 0) {
        ShowRequester(BuildSpellDescription(this, spell, &owner, false).c_str(), kRequesterPopup, -1, -1,
                      kPictureSpell, spell);
      }
    } else if (const HelpTextPair* help = helpOf(item)) {
      ShowRequester(help->text, kRequesterPopup);
    }
    return kEventTaken;
  }
  if (event->type == kEventMouseMove) {
    const int item = WidgetIdAt(event->x, event->y);
    // Moves inside one item leave pointer and status line as they are, which avoids needless
    // redrawing.
    if (item == hovered_) return kEventTaken;
    hovered_ = item;
    if (item < 0) {
      if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
      setStatus("");
      return kEventTaken;
    }
    if (gMouseManager) gMouseManager->SetPointer(1, kPointerDefault);
    std::string text;
    if (item >= kBookFirstIcon && item < kBookFirstIcon + kSpellbookSlots) {
      const int spell = slotSpell[item - kBookFirstIcon];
      if (spell >= 0) text = BuildSpellDescription(this, spell, &owner, true);
    } else if (const HelpTextPair* help = helpOf(item)) {
      text = help->name ? help->name : "";
    }
    setStatus(text);
    return kEventTaken;
  }
  if (event->type == kEventKeyDown) {
    switch (event->keySymbol()) {
      case kKeyReturn:
      case kKeyEscape: return close(kBookCancelled);
      case 'a': ChangeKind(kShowAdventureSpells); break;
      case 'c': ChangeKind(kShowBattleSpells); break;
      case kKeyUp:
      case kKeyDown: {
        const int tab = FilterToTab(schoolFilter);
        // The keys follow the tabs as they stand on screen. A step of 4 modulo 5 is one up: from
        // tab 3, at place 1, Up leads to place 0, tab 0, and Down to place 2, tab 1. From the top,
        // Up wraps to tab 4 at the bottom.
        const int at = static_cast<int>(std::find(std::begin(kTabOrder), std::end(kTabOrder), tab) - kTabOrder);
        const int step = event->keySymbol() == kKeyUp ? 4 : 1;
        ChangeTab(kTabOrder[(at + step) % 5]);
        break;
      }
      case kKeyRight:
        // Keys do not pass through the corner widgets, so they test the same flag to stay within
        // the list.
        if (nextShown_) {
          playTurn(false);
          ShowPage(page + 1);
          redrawAll();
        }
        break;
      case kKeyLeft:
        if (previousShown_) {
          playTurn(true);
          ShowPage(page - 1);
          redrawAll();
        }
        break;
      default: break;
    }
    return kEventTaken;
  }
  if (event->type == kEventCommand && event->subtype == kCommandPressed) {
    const int item = event->itemId;
    if (item >= kBookFirstIcon && item < kBookFirstIcon + kSpellbookSlots) {
      const int spell = slotSpell[item - kBookFirstIcon];
      if (spell < 0) return kEventTaken;
      // Cleared first, so that a value left from earlier is not taken for this spell when
      // clickSpell refuses it.
      if (gWindowManager) gWindowManager->modalResult = -1;
      clickSpell(spell);
      if (gWindowManager && gWindowManager->modalResult == spell) return close(spell);
      return kEventTaken;
    }
    if (item >= kBookFirstTabSpot && item <= kBookFirstTabSpot + 4) {
      ChangeTab(item - kBookFirstTabSpot);
    } else if (item == kBookBattleKind) {
      ChangeKind(kShowBattleSpells);
    } else if (item == kBookAdventureKind) {
      ChangeKind(kShowAdventureSpells);
    } else if (item == kBookPreviousPage && previousShown_) {
      playTurn(true);
      ShowPage(page - 1);
      redrawAll();
    } else if (item == kBookNextPage && nextShown_) {
      playTurn(false);
      ShowPage(page + 1);
      redrawAll();
    } else if (item == kBookClose) {
      return close(kBookCancelled);
    }
    return kEventTaken;
  }
  return kEventTaken;
}

// The answer is preset to cancelled in case the window ends without setting one, and it is
// cancelled too without a window manager. The book itself is gone on return, but the remembered
// state stays for the next opening.
int RunSpellbook(hero& h, const armyGroup* enemyArmy, int bookKind, bool forceExpert) {
  TSpellbookWindow book(h, enemyArmy, bookKind, forceExpert);
  if (gWindowManager) gWindowManager->modalResult = kBookCancelled;
  book.RunModal(false);
  const int result = gWindowManager ? gWindowManager->modalResult : kBookCancelled;
  // Only spells the book lists come back; anything else is a cancel.
  return result >= 0 && result < kHeroSpellCount && result != kBookCancelled ? result : kBookCancelled;
}
