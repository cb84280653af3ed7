// The castle window: the fort's overview of the town's creature
// dwellings, one panel per level (an eighth for a map dwelling's creature
// in the fifth type's town with its special building), each with the
// dwelling's picture and name, the creature's animated portrait, name and
// values, its weekly growth and what can be recruited now. A press on a
// panel recruits from its dwelling; the window stays open.
#pragma once

#include "game/popups/adv_popup.h"

#include <cstdint>

#include <string>

class TResourceDisplay;
class textWidget;
class iconWidget;
struct town;

// Item ids; panel p adds p to the first ids.
enum : int {
  kCastleBackground = 0,
  kCastleFirstPicture = 1,
  kCastleFirstDwellingName = 9,
  kCastleFirstBorder = 17,
  kCastleFirstCreatureName = 25,
  kCastleFirstAvailable = 33,
  kCastleFirstAttack = 41,
  kCastleFirstDefence = 49,
  kCastleFirstLabel = 57,  // six rows of eight: 57, 65, 73, 81, 89, 97
  kCastleFirstDamage = 105,
  kCastleFirstHealth = 113,
  kCastleFirstSpeed = 121,
  kCastleFirstGrowth = 129,
  kCastleStatusBar = 137,
  kCastleStatusText = 138,
  kCastleClose = 30720,
};
inline constexpr int kCastlePanels = 8;
// What the portraits wait between steps.
inline constexpr int kCastleStepMs = 100;

// The creature backgrounds: creatures without a town type, then types 0-7.
extern const char* const gCastleCreatureBackgrounds[9];

class TCastleWindow : public CAdvPopup {
 public:
  // The window of the town manager's current town.
  TCastleWindow();
  ~TCastleWindow() override;

  int HandleMessage(uiEvent* event) override;
  widget* StatusBarWidget() override;

  // Every text, picture frame and the shown-dwelling table, from the town.
  void Fill();
  // Recruits from the panel's dwelling (0-6) when it is built.
  void RecruitFromSlot(int panel);
  // The eighth panel's creature.
  void RecruitExtra();
  void ShowItemHelp(int itemId);
  void SetStatusText(const char* text);
  // One step of every portrait and a redraw of the window, once the next
  // step is due; false when it is not.
  bool AnimationStep();

  bool eightPanels = false;
  TResourceDisplay* resourceBar = nullptr;  // not owned
  iconWidget* portraits[kCastlePanels] = {};
  int32_t fortBuilding = 7;
  // The time of the next portrait step.
  uint32_t nextStepTime = 0;

 private:
  void SetPanelText(int itemId, const std::string& text);
  textWidget* status_ = nullptr;
};

// Opens the castle of the town manager's current town and runs it.
void OpenCastleWindow();
