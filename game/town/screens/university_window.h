// The university on the map: a visiting hero learns one of the four
// secondary skills it teaches for gold. The window lists the four with what
// each means for the hero (known, learnable, not learnable) and, once a
// learnable one is picked, shows a purchase page with the price and Buy
// and Cancel; the hero may learn several, one at a time.
#pragma once

#include "game/popups/adv_popup.h"
#include "game/ui/icon_widget.h"

#include <vector>

class textWidget;
class type_func_button;
struct hero;

// Item ids of the list page, the purchase page and the status line shared
// by both: the k-th skill's icon 104 + 3k, its name's state 105 + 3k, its
// level's state 106 + 3k.
enum : int {
  kUniversityBackground = 100,
  kUniversityTitle = 101,
  kUniversityBuilding = 102,
  kUniversityText = 103,
  kUniversityFirstIcon = 104,
  kUniversityOk = 116,
  kUniversityPurchaseBackground = 117,
  kUniversityPurchaseTitle = 118,
  kUniversityPurchaseIcon = 119,
  kUniversityPurchaseLevel = 120,
  kUniversityDescription = 121,
  kUniversityGold = 122,
  kUniversityPrice = 123,
  kUniversityBuy = 124,
  kUniversityCancel = 125,
  kUniversityStatus = 126,
};
// What a skill costs in gold.
inline constexpr int kUniversitySkillPrice = 2000;
// "Univcolr.def"'s frames: a skill known, learnable, not learnable.
inline constexpr int kUniversityKnownFrame = 0;
inline constexpr int kUniversityLearnableFrame = 1;
inline constexpr int kUniversityRefusedFrame = 2;

class type_university_window;

// A skill's icon; a locked one (on the purchase page) does nothing when
// pressed with the left button.
class type_university_skill_button : public iconWidget {
 public:
  type_university_skill_button(int x, int y, int width, int height, int itemId, const char* spriteName, int skill);
  ~type_university_skill_button() override;

  // Right: the skill's first level described; left, unlocked: the
  // purchase page.
  bool OnClick(bool pressed, bool rightButton) override;

  int skill = 0;
  uint8_t locked = 0;
};

class type_university_window : public CAdvPopup {
 public:
  struct skillEntry {
    type_university_skill_button* icon = nullptr;
    iconWidget* nameState = nullptr;
    iconWidget* levelState = nullptr;
    textWidget* title = nullptr;
    int skill = -1;
  };

  type_university_window(hero& visitor, const int (&skills)[4]);
  ~type_university_window() override;

  void OnWidgetHover(widget* hovered) override;
  // The list page first.
  int RunModal(bool fadeIn = false) override;
  int HandleMessage(uiEvent* event) override;
  int CloseForNetwork(uiEvent* event) override;

  // The entry's state for the hero: its text, its backgrounds' frame and
  // its icon.
  void SetupSkillEntry(skillEntry& entry);
  void ShowSkillList();
  // The purchase page for the skill, or the requester that says why the
  // hero cannot learn it.
  void OpenPurchase(int skill);
  // The buttons' functions.
  int UniversityBuyClicked(uiEvent* event);
  int UniversityCancelClicked(uiEvent* event);
  int UniversityOkClicked(uiEvent* event);

  hero* visitor = nullptr;
  type_func_button* buyButton = nullptr;
  textWidget* descriptionText = nullptr;
  textWidget* statusText = nullptr;
  skillEntry skillEntries[4];
  skillEntry purchaseEntry;
  std::vector<widget*> listPage;
  std::vector<widget*> purchasePage;
};

// Why the hero cannot learn the skill here: the general text (known, its
// class never learns it, 8 skills known), or 0 when it can.
int UniversityRefusal(const hero& visitor, int skill);
// Runs the window for the hero over the university's four skills.
void RunUniversityWindow(hero& visitor, const int (&skills)[4]);
