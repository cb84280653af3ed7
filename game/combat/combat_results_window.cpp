// The results window: built from the battle as it ended, shown with its
// video and music, and closed by OK or by the timed deadline.
#include "game/combat/combat_results_window.h"

#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/resources/font.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/resources/video.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// The constructor builds all the widgets from the battle's stacks, the two heroes and the
// surrender and retreat flags of the last battle. The order matters there: ChooseOutcome fills the
// outcome text before a widget takes it, and leaves the video and music for use after
// construction. RunCombatResults builds the window, starts its music and calls Run, which starts
// the video and stays in the modal loop until OK or the deadline. Widgets are handed over through
// Own, added together at the end of construction and deleted in the destructor.
TCombatResultsWindow* gCombatResultsWindow = nullptr;

namespace {

constexpr int kWidth = 470;
constexpr int kHeight = 561;
constexpr int kBackgroundId = 200;
constexpr int kSideNameIds[2] = {201, 204};
constexpr int kSidePictureIds[2] = {202, 205};
constexpr int kOutcomeId = 207;
constexpr int kOkId = kRequesterAnswerOk;
constexpr int kSideNameX[2] = {89, 266};
constexpr int kSidePictureX[2] = {21, 392};
constexpr int kResultLabelX[2] = {17, 367};
constexpr int kCasualtyRowY[2] = {343, 440};
constexpr int kMaxCasualtyIcons = 7;
constexpr int kIconSpacing = 42;
// The video's corner: (272, 89) on the screen while the window stands
// centred, between the two result labels and above the outcome text.
constexpr int kVideoX = 272 - (800 - kWidth) / 2;
// In window coordinates, 272 - 165 gives 107 across, and 39 / 2 truncates to 19, so 89 - 19 gives
// 70 down. Run adds the window's own position.
constexpr int kVideoY = 89 - (600 - kHeight) / 2;
constexpr const char* kBigFont = "BigFont.fnt";
constexpr const char* kSmallFont = "smalfont.fnt";
constexpr const char* kCreaturePortraits = "TwCrPort.def";
constexpr const char* kCasualtyIcons = "cprsmall.def";

// General texts.
constexpr int kTitleTexts[3] = {408, 409, 410};
constexpr int kTitleY[3] = {290, 320, 412};
constexpr int kWinnerLabel = 411;
constexpr int kLoserLabel = 412;
constexpr int kNoLossText = 32;
constexpr int kWonSurrenderText = 303;
constexpr int kWonRetreatText = 304;
constexpr int kWonText = 305;
constexpr int kExperienceText = 306;
constexpr int kLostHeroTexts[3] = {307, 308, 309};    // surrender, retreat, defeat
constexpr int kLostNoHeroTexts[3] = {310, 311, 312};  // the same without a hero

// Result videos: rows of the video table.
constexpr int kVideoWon = 0;
constexpr int kVideoLostCastle = 1;
constexpr int kVideoRetreat = 2;
constexpr int kVideoSurrender = 3;
constexpr int kVideoDefendedCastle = 4;
constexpr int kVideoLost = 5;

// The side's stack with the highest computer-player value (the first of
// equals), and how many stacks the side has.
std::pair<const combatStack*, int> strongestStack(const combatManager& battle, int side) {
  const combatStack* best = nullptr;
  int stacks = 0;
  for (int i = 0; i < kCreatureStacksPerSide; ++i) {
    const combatStack& stack = battle.stacks[side][i];
    const creatureTraits* traits = GetCreatureTraits(stack.creatureType);
    // Records are told apart by creature type, not by the number left, so a stack with no
    // creatures left is still considered and counted as long as it keeps its type.
    if (!traits) continue;
    ++stacks;
    if (!best || traits->aiValue > GetCreatureTraits(best->creatureType)->aiValue) best = &stack;
  }
  return {best, stacks};
}

}  // namespace

TCombatResultsWindow::TCombatResultsWindow(const combatManager& battle, hero* attacker, hero* defender, int viewerSide,
                                           int winningSide, bool siege, int experience)
    : heroWindow(0, 0, kWidth, kHeight, 0), battle_(battle) {
  gCombatResultsWindow = this;
  MoveTo(-1, -1);
  hero* viewer = viewerSide != 0 ? defender : attacker;
  bitmapBorder* background = Own(new bitmapBorder(0, 0, kWidth, kHeight, kBackgroundId, "CPResult.pcx", 0));
  if (gGame) background->SetPlayerColor(gGame->GetLocalPlayerIndex());
  for (int i = 0; i < 3; ++i) {
    Own(new textWidget(0, kTitleY[i], 466, 100, GetGeneralText(kTitleTexts[i]), kBigFont, i == 0 ? 8 : 4, 0,
                       kAlignCentre, 0));
  }
  AddSide(0, attacker, kSideNameX[0], kSidePictureX[0], 0);
  AddSide(1, defender, kSideNameX[1], kSidePictureX[1], kAlignRight);
  for (int side = 0; side < 2; ++side) {
    // With a winning side of -1 neither side matches, so both get the loser's label.
    const int label = winningSide == side ? kWinnerLabel : kLoserLabel;
    Own(new textWidget(kResultLabelX[side], 116, 84, 20, GetGeneralText(label), kSmallFont, 1, 0, kAlignCentre, 0));
  }
  const bool viewerWon = viewerSide == winningSide;
  // The extra test for a defender is needed because without heroes viewer and defender are both
  // null and would compare equal.
  ChooseOutcome(viewer, viewerWon, siege && viewer == defender && defender, siege, experience);
  Own(new textWidget(68, 202, 332, 70, outcomeText_.c_str(), kSmallFont, 4, kOutcomeId, kAlignCentre | kAlignMiddle,
                     0));
  for (int side = 0; side < 2; ++side) AddCasualties(side, kCasualtyRowY[side]);
  Own(new bitmapBorder(384, 506, 66, 32, 0, "Box64x30.pcx", 0));
  button* ok = Own(new button(385, 507, 64, 30, kOkId, "iOkay.def", 0, 1, kButtonNoClose, kKeyReturn, 2));
  ok->AddHotKey(kKeyEscape);
  AddOwnedWidgets();
}

TCombatResultsWindow::~TCombatResultsWindow() {
  // Leaves the pointer alone if another window has registered itself since.
  if (gCombatResultsWindow == this) gCombatResultsWindow = nullptr;
  DeleteOwnedWidgets();
}

void TCombatResultsWindow::AddSide(int side, hero* h, int nameX, int pictureX, int alignment) {
  // A hero whose id is outside the table still gets a name, but an empty picture name.
  const heroTraits* traits = h && h->id >= 0 && h->id < kHeroTraitCount ? &gHeroTraits[h->id] : nullptr;
  if (h) {
    Own(new textWidget(nameX, 37, 115, 20, h->name, kSmallFont, 4, kSideNameIds[side], alignment, 0));
    Own(new bitmapBorder(pictureX, 38, 58, 64, kSidePictureIds[side], traits ? traits->largePortrait : "", 0));
    return;
  }
  const auto [stack, stacks] = strongestStack(battle_, side);
  const int creature = stack ? stack->creatureType : -1;
  // The flag follows the number of stacks, not of creatures: a single stack of fifty passes false.
  const char* name = CreatureName(creature, stacks > 1);
  Own(new textWidget(nameX, 37, 115, 20, name ? name : "", kSmallFont, 4, kSideNameIds[side], alignment, 0));
  if (creature >= 0) {
    // Creature pictures start at frame 2, so creature 0 uses frame 2; the casualty icons use the
    // same shift.
    Own(new iconWidget(pictureX, 38, 58, 64, kSidePictureIds[side], kCreaturePortraits, creature + 2, 0, side == 1, 0,
                       kIconStyleSprite));
  }
}

// Sets text, video and music together. The text follows the way the battle ended, while a lost
// castle takes over the video and music: a defending hero who retreats from a siege gets text 308,
// but video 1 and the losecastle music.
void TCombatResultsWindow::ChooseOutcome(const hero* viewer, bool viewerWon, bool siegeDefender, bool siege,
                                         int experience) {
  const bool surrendered = gLastBattleSurrender != 0;
  const bool retreated = gLastBattleRetreat != 0;
  // Surrender goes before retreat if both flags are set. The result indexes the lost texts, the
  // videos and the music, so those tables must keep the same order.
  const int way = surrendered ? 0 : (retreated ? 1 : 2);
  if (viewerWon) {
    outcomeText_ = GeneralTextOrEmpty(surrendered ? kWonSurrenderText : (retreated ? kWonRetreatText : kWonText));
    if (viewer) {
      outcomeText_ += " " + FormatString(GetGeneralText(kExperienceText), viewer->name, experience);
    }
    videoId_ = siegeDefender ? kVideoDefendedCastle : kVideoWon;
    musicName_ = siegeDefender ? "defend castle" : "win battle";
    return;
  }
  if (viewer) {
    outcomeText_ = FormatString(GetGeneralText(kLostHeroTexts[way]), viewer->name);
  } else {
    outcomeText_ = GeneralTextOrEmpty(kLostNoHeroTexts[way]);
  }
  // Without a hero any siege counts as the castle lost.
  const bool castleLost = viewer ? siegeDefender : siege;
  static constexpr int kVideos[3] = {kVideoSurrender, kVideoRetreat, kVideoLost};
  static constexpr const char* kMusic[3] = {"surrender battle", "retreat battle", "losecombat"};
  videoId_ = castleLost ? kVideoLostCastle : kVideos[way];
  musicName_ = castleLost ? "losecastle" : kMusic[way];
}

// Losses of the same creature are added up across stacks: two stacks of one type that lost 3 and 5
// give one icon with 8. Creature types beyond the seventh in the order met are left out.
void TCombatResultsWindow::AddCasualties(int side, int y) {
  std::vector<std::pair<int, int>> lost;  // creature type, number, in the order met
  for (int i = 0; i < kCreatureStacksPerSide; ++i) {
    const combatStack& stack = battle_.stacks[side][i];
    const int number = stack.initialCount - stack.count;
    // A stack that ended with as many creatures as it began with, or more, counts as no loss.
    if (!GetCreatureTraits(stack.creatureType) || number <= 0) continue;
    auto same = std::find_if(lost.begin(), lost.end(), [&](const auto& entry) { return entry.first == stack.creatureType; });
    if (same != lost.end()) {
      same->second += number;
    } else {
      lost.emplace_back(stack.creatureType, number);
    }
  }
  const int n = std::min<int>(static_cast<int>(lost.size()), kMaxCasualtyIcons);
  casualtyIcons_[side] = n;
  if (n == 0) {
    Own(new textWidget(42, y + 10, 384, 36, GetGeneralText(kNoLossText), kSmallFont, 4, 0, kAlignCentre, 0));
    return;
  }
  // Centres the row: one icon starts at (468 - 42) / 2 + 11 = 224, seven start at (468 - 294) / 2
  // + 11 = 98.
  const int first = (468 - kIconSpacing * n) / 2 + 11;
  for (int i = 0; i < n; ++i) {
    const int x = first + kIconSpacing * i;
    Own(new iconWidget(x, y, 32, 32, 0, kCasualtyIcons, lost[static_cast<size_t>(i)].first + 2, 0, false, 0,
                       kIconStyleSprite));
    // The number's box starts 5 left of the 32-wide icon and is 42 wide, so neighbouring boxes
    // touch without overlapping.
    Own(new textWidget(x - 5, y + 38, 42, 16, FormatString("%d", lost[static_cast<size_t>(i)].second).c_str(),
                       kSmallFont, 4, 0, kAlignCentre, 0));
  }
}

int TCombatResultsWindow::Open(int priority, bool updateScreen) {
  // The base opens without updating the screen, so that the window and the video frame are drawn
  // first and then appear in one update.
  const int result = heroWindow::Open(priority, false);
  Redraw(false);
  RedrawVideoFrame();
  if (updateScreen && gWindowManager)
    gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
  return result;
}

void TCombatResultsWindow::Close(bool updateScreen) {
  // The video is stopped first, while the window it plays in is still open.
  StopVideo();
  heroWindow::Close(updateScreen);
}

int TCombatResultsWindow::Run() {
  if (!gWindowManager) return 0;
  StartVideo(videoId_, x + kVideoX, y + kVideoY, 0, 0, true, true);
  gWindowManager->RunModal(this, [this](uiEvent* event) {
    PumpIdle();
    const bool ok = IsCommand(*event, kCommandClicked) && event->itemId == kOkId;
    // The deadline is looked at whenever the handler is called, whatever the event; 0 switches it
    // off.
    const bool timedOut = gTimedDialogDeadline != 0 && TickReached(GetTickCount(), gTimedDialogDeadline);
    if (!ok && !timedOut) return kEventTaken;
    // Cleared so that the next dialog governed by it does not close at once.
    gTimedDialogDeadline = 0;
    // A timeout may come with any event, so the event is rewritten to end the dialog with the same
    // answer as a click on OK.
    event->itemId = kOkId;
    return CloseDialogWithItem(this, event);
  });
  return gWindowManager->modalResult;
}

void RunCombatResults(const combatManager& battle, hero* attacker, hero* defender, int viewerSide, int winningSide,
                      bool siege, int experience) {
  if (!gWindowManager) return;
  // Built before the music starts, because the constructor chooses the track. The window keeps a
  // reference to the battle, which must outlive it.
  TCombatResultsWindow window(battle, attacker, defender, viewerSide, winningSide, siege, experience);
  if (gSoundManager) gSoundManager->PlayMusic(window.MusicName(), 1, true);
  window.Run();
}
