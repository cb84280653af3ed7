// The window that announces a hero's new level: the primary skill that rose
// and the choice among the secondary skills the level-up offers (two, one
// or none). A choice is made by mouse or the keys 1 and 2 and confirmed
// with OK; in network play and solo play the window closes by itself.
#pragma once

#include "game/popups/adv_popup.h"

#include <cstdint>

struct hero;

// Item ids of the window, and its answers.
enum : int {
  kLevelUpBackground = 2000,
  kLevelUpOfferA = 2010,  // also the answer "first offer taken"
  kLevelUpOfferB = 2011,  // also the answer "second offer taken"
  kLevelUpFrameA = 2012,
  kLevelUpFrameB = 2013,
  kLevelUpOk = 30722,
  kLevelUpClosedByItself = 9999,
};

class TLevelUpWindow : public CAdvPopup {
 public:
  // primarySkill 0-3; pictureA and pictureB are frames of "secskill.def"
  // (3 x skill + level + 2), -1 for no offer. A picture outside the skill
  // frames is no offer, and a second offer without a first is taken as the
  // first.
  TLevelUpWindow(const hero& subject, int primarySkill, int pictureA, int pictureB);
  ~TLevelUpWindow() override;

  int HandleMessage(uiEvent* event) override;

  // Runs the window; its answer: 2010, 2011, 0 (nothing offered or taken)
  // or 9999 (closed by itself).
  int Run();

  int32_t offerA = -1;
  int32_t offerB = -1;
  int32_t choice = 0;
  int32_t result = 0;
  // The tick at which the window closes by itself (0: never).
  int32_t closeTime = 0;

 private:
  void Choose(int offer);
  void ExplainOffer(int picture) const;
};

// Builds, runs and deletes the window; closeSoon makes it close by itself
// 15 s after it opens.
int RunLevelUpWindow(const hero& subject, int primarySkill, int pictureA, int pictureB, bool closeSoon);
