// The mage guild: the spells a town's guild offers, as scrolls on the
// shelves of five levels, an empty shelf for every place the guild can
// still fill and nothing where the town can never have a shelf. Pointing at
// a scroll names the spell, pressing it shows the spell's description.
// Before the guild opens, a hero in town without a spell book is offered
// one.
#pragma once

#include "game/popups/adv_popup.h"

#include <string>

class townManager;
struct town;

// Item ids of the window: shelves 10 + place, scrolls 40 + place, where a
// place is 6 × level + index.
enum : int {
  kGuildBackground = 0,
  kGuildBuilding = 1,
  kGuildStatusBar = 2,
  kGuildStatusText = 3,
  kGuildFirstShelf = 10,
  kGuildFirstScroll = 40,
  kGuildClose = 30720,
};
inline constexpr int kGuildPlaces = 30;
// What the spell book costs in gold.
inline constexpr int kSpellBookPrice = 500;

// The shelves a level of the town's guild can ever hold: 5, 4, 3, 2, 1 by
// level, one more on each in a town of type 2 with building 22, none where
// the level's building is not allowed.
int GuildShelvesOnLevel(const town& t, int level);

class TMageGuildWindow : public CAdvPopup {
 public:
  // The guild building's picture follows the town's type.
  explicit TMageGuildWindow(const town& shown);
  ~TMageGuildWindow() override;

  int HandleMessage(uiEvent* event) override;
  // The status text of the item, drawn at once.
  void ShowStatus(int itemId);
  // The spell at a place, or -1 when the place holds none.
  int SpellAt(int place) const;

  const town* shownTown = nullptr;

 private:
  int lastHovered_ = -1;
};
