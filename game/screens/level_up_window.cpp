// The level-up window: its widgets, the choice by mouse or key, the
// explanations of the offers and the automatic close.
#include "game/screens/level_up_window.h"

#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/popups/adv_popup.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/shell/seam.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <string>
#include <utility>

namespace {

// Shows a hero's new level with up to two secondary skills on offer and returns which one was
// taken. The constructor sorts the offers, lays out the widgets and may set closeTime;
// RunLevelUpWindow can set it afterwards, and Run then enters the modal loop. Choose records the
// pick in choice, and HandleMessage copies it to result only when OK is clicked. If the time runs
// out first, result becomes kLevelUpClosedByItself instead and the pick is not used.
constexpr int kWindowX = 205, kWindowY = 65, kWindowWidth = 385, kWindowHeight = 470;
// Serves both as the delay before closing and as the remaining turn time below which that delay is
// started.
constexpr int kNetworkCloseMs = 15000;
constexpr int kSoloCloseMs = 2000;
constexpr int kFrameColour = 0x7fe0;  // the selection frames' one colour

constexpr int kTextNewLevel = 446;
constexpr int kTextOneOffer = 204;

// Pictures come in threes, one for each level of a skill, and the first three belong to no skill.
// Picture 7 gives 7 / 3 - 1 = skill 1 and 7 % 3 + 1 = level 2. skillOf and levelOf hold only for
// numbers that pass isSkillPicture.
constexpr int kFirstSkillPicture = 3;
constexpr int kLastSkillPicture = 3 * kSecondarySkillCount + 2;

bool isSkillPicture(int picture) { return picture >= kFirstSkillPicture && picture <= kLastSkillPicture; }
int skillOf(int picture) { return picture / 3 - 1; }
int levelOf(int picture) { return picture % 3 + 1; }
std::string levelName(int picture) { return gSkillLevelNames[levelOf(picture) - 1] ? gSkillLevelNames[levelOf(picture) - 1] : ""; }
std::string skillName(int picture) {
  const char* name = SecondarySkillName(skillOf(picture));
  return name ? name : "";
}

}  // namespace

TLevelUpWindow::TLevelUpWindow(const hero& subject, int primarySkill, int pictureA, int pictureB)
    : CAdvPopup(kWindowX, kWindowY, kWindowWidth, kWindowHeight, kWindowFlags) {
  // An offer that is no skill picture becomes -1, and a lone offer is moved into slot A. With
  // pictures 0 and 7, offerA ends as 7 and offerB as -1, and the result is kLevelUpOfferA although
  // the skill came in as pictureB.
  offerA = isSkillPicture(pictureA) ? pictureA : -1;
  offerB = isSkillPicture(pictureB) ? pictureB : -1;
  if (offerA < 0) std::swap(offerA, offerB);
  if (primarySkill < 0 || primarySkill >= kPrimarySkillCount) primarySkill = 0;
  const bool two = offerB >= 0;
  // A single offer is chosen from the start, so OK alone accepts it. With two offers, or none, the
  // choice starts at 0.
  choice = (offerA >= 0 && !two) ? kLevelUpOfferA : 0;

  auto* background = Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kLevelUpBackground, "lvlupbkg.pcx",
                                          kTintedPicture));
  // A hero without an owner has a negative one, which would be no valid player colour, so colour 0
  // is used.
  background->SetPlayerColor(subject.owner >= 0 ? subject.owner : 0);
  Own(new bitmapBorder(171, 66, 58, 64, 2001, HeroPortraitName(subject.portrait, true).c_str(), 0));
  Own(new textWidget(23, 22, 339, 23, FormatString(GeneralTextOrEmpty(kTextGainedLevel).c_str(), subject.name).c_str(),
                     "medfont.fnt", 7, 2002, kAlignCentre | kAlignMiddle, 0));
  const int heroClass = subject.heroClass >= 0 && subject.heroClass < kHeroClassCount ? subject.heroClass : 0;
  Own(new textWidget(23, 151, 339, 36,
                     FormatString(GeneralTextOrEmpty(kTextNewLevel).c_str(), subject.name, int{subject.level},
                                  gHeroClassTraits[heroClass].name ? gHeroClassTraits[heroClass].name : "")
                         .c_str(),
                     "smalfont.fnt", 1, 2003, kAlignCentre | kAlignMiddle, 0));
  Own(new textWidget(23, 242, 339, 20,
                     FormatString("%s +1", gPrimarySkillNames[primarySkill] ? gPrimarySkillNames[primarySkill] : "")
                         .c_str(),
                     "smalfont.fnt", 1, 2004, kAlignCentre | kAlignMiddle, 0));
  Own(new iconWidget(174, 190, 42, 42, 2009, "pskil42.def", primarySkill, 0, false, 0, kIconStyleSprite));
  if (two) {
    Own(new textWidget(23, 270, 339, 52,
                       FormatString(GeneralTextOrEmpty(kTextTwoOffers).c_str(), levelName(offerA).c_str(),
                                    skillName(offerA).c_str(), levelName(offerB).c_str(), skillName(offerB).c_str())
                           .c_str(),
                       "smalfont.fnt", 1, 2005, kAlignCentre | kAlignMiddle, 0));
    Own(new textWidget(169, 325, 50, 46, GeneralTextOrEmpty(kTextOr).c_str(), "smalfont.fnt", 1, 2006,
                       kAlignCentre | kAlignMiddle, 0));
    for (int side = 0; side < 2; ++side) {
      // The ids for the second side are those of the first plus one, so the A and B constants for
      // frames and pictures must stay consecutive.
      const int picture = side == 0 ? offerA : offerB;
      const int x = side == 0 ? 122 : 220;
      auto* frame = Own(new coloredBorderFrame(x, 325, 47, 46, kLevelUpFrameA + side, kFrameColour, 0));
      // Frames start hidden; Choose shows the one around the picked offer.
      frame->flags &= ~kWidgetVisible;
      Own(new iconWidget(x + 2, 326, 44, 44, kLevelUpOfferA + side, "secskill.def", picture, 0, false, 0,
                         kIconStyleSprite));
      // The caption is centred under the picture: for x = 122 it spans 102 to 190 and the picture
      // 124 to 168, both with their middle at 146.
      Own(new textWidget(x - 20, 375, 88, 30,
                         FormatString("%s\n%s", levelName(picture).c_str(), skillName(picture).c_str()).c_str(),
                         "smalfont.fnt", 1, 2007 + side, kAlignCentre, 0));
    }
  } else if (offerA >= 0) {
    Own(new textWidget(23, 270, 339, 52,
                       FormatString(GeneralTextOrEmpty(kTextOneOffer).c_str(), levelName(offerA).c_str(),
                                    skillName(offerA).c_str())
                           .c_str(),
                       "smalfont.fnt", 1, 2005, kAlignCentre | kAlignMiddle, 0));
    auto* frame = Own(new coloredBorderFrame(169, 325, 47, 46, kLevelUpFrameA, kFrameColour, 0));
    frame->flags &= ~kWidgetVisible;
    Own(new iconWidget(170, 326, 44, 44, kLevelUpOfferA, "secskill.def", offerA, 0, false, 0, kIconStyleSprite));
    Own(new textWidget(149, 375, 88, 30,
                       FormatString("%s\n%s", levelName(offerA).c_str(), skillName(offerA).c_str()).c_str(),
                       "smalfont.fnt", 1, 2007, kAlignCentre, 0));
  }
  // The button does not close the window by itself, so that HandleMessage can store the result
  // first. Escape is its key and Return is added, so both confirm.
  auto* ok = Own(new button(296, 413, 64, 30, kLevelUpOk, "iokay.def", 0, 1, kButtonNoClose, kKeyEscape, 2));
  ok->AddHotKey(kKeyReturn);
  AddOwnedWidgets();
  // With two offers OK stays disabled until Choose has run, which keeps the window from being
  // confirmed with choice still 0.
  if (two) ok->SetEnabled(false);

  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
  // A closeTime of 0 means no automatic close. Solo play gets the short delay. In a multiplayer
  // game the long one applies when the current player is not a local human, or when the running
  // turn timer ends within that same span.
  if (gTurn.soloPlay) {
    closeTime = GetTickCount() + kSoloCloseMs;
  } else if (IsMultiplayerGame() &&
             ((gGame && !gGame->IsLocalHumanPlayer(gTurn.currentPlayerIndex)) ||
              (CallHook(gRequesterHooks.turnTimerActive, false) &&
               CallHook(gRequesterHooks.turnTimerExpiresWithin, false, kNetworkCloseMs)))) {
    closeTime = GetTickCount() + kNetworkCloseMs;
  }
}

TLevelUpWindow::~TLevelUpWindow() {
  DeleteOwnedWidgets();
}

void TLevelUpWindow::Choose(int offer) {
  // An offer that does not exist is ignored, and any value other than kLevelUpOfferA is treated as
  // B. Frame B is only made for two offers, hence the check before it is hidden.
  if (offer == kLevelUpOfferA) {
    if (offerA < 0) return;
    SetWidgetFlags(kLevelUpFrameA, kWidgetVisible);
    if (offerB >= 0) ClearWidgetFlags(kLevelUpFrameB, kWidgetVisible);
  } else {
    if (offerB < 0) return;
    SetWidgetFlags(kLevelUpFrameB, kWidgetVisible);
    ClearWidgetFlags(kLevelUpFrameA, kWidgetVisible);
  }
  // Only remembered here; the window stays open, and a later pick replaces this one until OK is
  // clicked.
  choice = offer;
  if (widget* ok = FindWidget(kLevelUpOk)) ok->SetEnabled(true);
  Redraw(true);
}

void TLevelUpWindow::ExplainOffer(int picture) const {
  if (picture < 0) return;
  // The text table counts levels from 0, while levelOf counts from 1.
  const char* text = SecondarySkillLevelText(skillOf(picture), levelOf(picture) - 1);
  if (text) ShowRequester(text, kRequesterPopup);
}

int TLevelUpWindow::HandleMessage(uiEvent* event) {
  // The base class handles events only while no automatic close is pending. With closeTime set, an
  // event goes straight to the code below until the time is up, and the time is checked only when
  // an event arrives.
  if (closeTime == 0) {
    if (const int answer = CAdvPopup::HandleMessage(event)) {
      if (TurnTimerExpired()) result = kLevelUpClosedByItself;
      return answer;
    }
  } else if (static_cast<int32_t>(GetTickCount() - closeTime) >= 0) {
    result = kLevelUpClosedByItself;
    if (gWindowManager) gWindowManager->modalResult = result;
    event->type = kEventCommand;
    event->subtype = kCommandClose;
    event->itemId = kDialogClosedByCommand;
    // Cleared so that the close is issued once.
    closeTime = 0;
    return kEventAct;
  }
  if (event->type == kEventKeyDown) {
    if (event->keySymbol() == '1' && offerA >= 0) Choose(kLevelUpOfferA);
    if (event->keySymbol() == '2' && offerB >= 0) Choose(kLevelUpOfferB);
    return kEventTaken;
  }
  if (event->type == kEventMouseMove) {
    if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
    return kEventNotTaken;
  }
  if (event->type != kEventCommand) return kEventNotTaken;
  const int id = event->itemId;
  // Tested before the plain press below, which would otherwise also choose the offer that the
  // player only wants explained.
  if ((event->flags & kEventFromRightButton) && (event->subtype == kCommandPressed || event->subtype == kCommandHelp)) {
    if (id == kLevelUpOfferA || id == kLevelUpFrameA) ExplainOffer(offerA);
    if (id == kLevelUpOfferB || id == kLevelUpFrameB) ExplainOffer(offerB);
    return kEventTaken;
  }
  if (event->subtype == kCommandPressed) {
    if (id == kLevelUpOfferA || id == kLevelUpFrameA) Choose(kLevelUpOfferA);
    if (id == kLevelUpOfferB || id == kLevelUpFrameB) Choose(kLevelUpOfferB);
    return kEventTaken;
  }
  if (event->subtype == kCommandClicked && id == kLevelUpOk) {
    // The pick becomes the result, and the click is turned into a close command that ends the
    // modal run.
    result = choice;
    if (gWindowManager) gWindowManager->modalResult = result;
    event->subtype = kCommandClose;
    event->itemId = kDialogClosedByCommand;
    return kEventAct;
  }
  return kEventNotTaken;
}

int TLevelUpWindow::Run() {
  RunModal(false);
  return result;
}

int RunLevelUpWindow(const hero& subject, int primarySkill, int pictureA, int pictureB, bool closeSoon) {
  TLevelUpWindow window(subject, primarySkill, pictureA, pictureB);
  // Set after construction, so it replaces any time the constructor chose, including the shorter
  // one for solo play.
  if (closeSoon) window.closeTime = GetTickCount() + kNetworkCloseMs;
  return window.Run();
}
