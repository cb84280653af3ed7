// The tavern: two heroes offered for hire at the one price, the week's
// rumour, the chosen hero's description and the way to the thieves
// guild's comparison of the players, with the tavern's film playing while
// the window is up. A town's tavern hires into the town's gate, the map's
// tavern at the place of the visit.
#pragma once

#include "game/popups/adv_popup.h"

#include <string>

struct hero;

// Item ids of the window.
enum : int {
  kTavernBackground = 0,
  kTavernTitle = 1,
  kTavernRumour = 2,
  kTavernHeading = 3,
  kTavernPrice = 4,
  kTavernFirstPortrait = 5,  // 5 and 6
  kTavernDescription = 7,
  kTavernFirstFrame = 8,  // 8 and 9
  kTavernDescriptionPanel = 10,
  kTavernThievesGuild = 11,
  kTavernHire = 12,
  kTavernStatusBar = 13,
  kTavernStatusText = 14,
  kTavernPriceArea = 15,
  kTavernLeave = 30720,
};
// Where the window stands, and the film in it.
inline constexpr int kTavernX = 202, kTavernY = 48;
inline constexpr int kTavernVideo = 6;
inline constexpr int kTavernVideoX = 272, kTavernVideoY = 104;

class TTavernWindow : public CAdvPopup {
 public:
  // The offers are the map's tavern's (fromMap) or, from a town, the
  // viewing player's.
  TTavernWindow(bool fromMap, int x, int y);
  ~TTavernWindow() override;

  // The film starts with the window and stops with it.
  int Open(int priority, bool updateScreen) override;
  void Close(bool updateScreen) override;
  int HandleMessage(uiEvent* event) override;
  // The status text of the item, drawn at once.
  void ShowItemHelp(int itemId);

  // The hero of offer 0 or 1; null for an empty offer.
  hero* Offer(int index) const;
  // Makes offer 0 or 1 the chosen one: its frame, its description, and
  // the hire button shaded while the offer is empty.
  void Select(int index);
  // Whether the player this machine shows may hire the chosen offer here:
  // the gold, fewer than 8 heroes, nobody in the town's gate (a town's
  // tavern) and an offer to hire.
  bool HireAllowed() const;

  // Opened from the map rather than in a town.
  bool fromMap = false;
  int selected = 0;
  // The chosen offer's hero.
  hero* chosen = nullptr;
  int offers[2] = {-1, -1};
  int lastHoveredItem = -1;
  int lastHoveredModifiers = -1;
};

// Set while the castle or the tavern window is open: a creature viewed
// from the town's army rows then cannot be dismissed.
extern int gTownDialogOpen;

// Runs the window, opened from the map or in a town; the chosen offer's
// hero when the player hired it, which the caller then places, else null.
hero* RunTavernWindow(bool fromMap);
// The offer's description: its name, level, class and artifacts, in the
// singular for one artifact.
std::string TavernHeroDescription(const hero& offered);
