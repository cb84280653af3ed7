// The spell book: the spells a hero can cast now, twelve to a two-page
// spread, by school tab (four schools and all) and by kind (battle or
// adventure). It remembers its kind, tab and page for the same hero between
// openings; a click on a castable spell closes it with that spell.
#pragma once

#include "game/popups/adv_popup.h"
#include "game/popups/spellbook.h"

#include <string>

class iconWidget;
class textWidget;

inline constexpr int kSpellbookSlots = 12;
inline constexpr int kAllSchools = 15;
// Spell-kind filters: battle spells (flag 0x1) and adventure spells (0x2).
inline constexpr int kShowBattleSpells = 1;
inline constexpr int kShowAdventureSpells = 2;

// Item ids of the book.
enum : int {
  kBookBackground = 200,
  kBookFirstBadge = 201,   // 201-212
  kBookFirstIcon = 213,    // 213-224
  kBookTabs = 225,
  kBookFirstTabSpot = 226,  // 226-230: tab index 0-4
  kBookBattleKind = 231,
  kBookAdventureKind = 232,
  kBookSpellPoints = 233,
  kBookPreviousPage = 234,
  kBookNextPage = 235,
  kBookSchoolPicture = 236,
  kBookFirstText = 237,  // 237-248
  kBookStatus = 249,
  kBookClose = 30721,
};

class TSpellbookWindow : public CAdvPopup {
 public:
  TSpellbookWindow(hero& h, const armyGroup* enemyArmy, int bookKind, bool forceExpert);
  ~TSpellbookWindow() override;

  int Open(int priority, bool updateScreen) override;
  int HandleMessage(uiEvent* event) override;

  // Shows spread p (a negative page does nothing).
  void ShowPage(int p);
  // Tab 0-3 (schools 1, 2, 4, 8) or 4 (all); nothing when already shown.
  void ChangeTab(int tab);
  // Battle (1) or adventure (2) spells from page 0.
  void ChangeKind(int kind);

  void SetSchoolFilter(int filter);
  int GetSchoolFilter() const { return schoolFilter; }
  int GetSpellKind() const { return spellKind; }
  int GetPage() const { return page; }
  int GetSlotSpell(int slot) const { return slot >= 0 && slot < kSpellbookSlots ? slotSpell[slot] : -1; }
  bool HasNextPage() const { return nextShown_; }
  bool IsForceExpert() const { return forceExpert != 0; }

  static int TabToFilter(int tab) { return tab > 3 ? kAllSchools : 1 << tab; }
  static int FilterToTab(int filter);

  int bookKind;
  hero& owner;
  const armyGroup* enemyArmy;
  uint8_t forceExpert;
  int schoolFilter = kAllSchools;
  int spellKind = kShowBattleSpells;
  int page = 0;
  int slotSpell[kSpellbookSlots];

 private:
  void build();
  void playTurn(bool left);
  void redrawAll();
  void clickSpell(int spell);
  int cost(int spell) const;
  void setStatus(const std::string& text);
  int hovered_ = -2;
  bool previousShown_ = false;
  bool nextShown_ = false;
};

// Forgets the remembered kind, tab, page and hero (a new game).
void ResetSpellbookState();
// The text of the spell's level 1-5 (general texts 173-177); "" outside.
const char* GetSpellLevelText(int spell);
// The spell's description at the hero's school level (0 without a hero):
// short, its first line and its level text; long, with the damage of a
// damage spell for the hero.
std::string BuildSpellDescription(const TSpellbookWindow* book, int spell, const hero* h, bool shortForm);
