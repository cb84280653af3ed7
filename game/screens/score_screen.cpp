// The score screen of a won game: five captioned columns under the
// high-score film, drawn again with every new frame of it, until the film
// ends or the player presses a key or a button; then the high-score list
// is offered the result.
#include "game/screens/score_screen.h"

#include "game/heroes/creature_table.h"
#include "game/menus/high_scores.h"
#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/resources/video.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/state/campaign_file.h"
#include "game/state/campaign_state.h"
#include "game/state/end_of_game.h"
#include "game/state/game.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

// Works out five strings from the finished game, then repaints them in a loop until the film stops
// or an event ends the screen. The figures come from the single scenario or from the campaign's
// totals, and after that both kinds take the same path. The strings are fixed before the loop, so
// each repaint shows the same values. The pointer is hidden on entry and shown again only after
// the film is stopped and the result entered.
constexpr int kScoreVideo = 21;
constexpr int kVideoX = 0;
constexpr int kVideoY = 12;
constexpr const char* kScoreFont = "HiScore.fnt";
constexpr int kColumns = 5;
constexpr int kColumnWidth = 160;
constexpr int kCaptionY = 450;
constexpr int kCaptionHeight = 100;
constexpr int kValueY = 540;
constexpr int kValueHeight = 50;
constexpr int kTextColour = 1;
// Captions: days, base score, difficulty, final score, title.
constexpr std::array<int, kColumns> kCaptionTexts = {439, 440, 441, 442, 677};
// F4 does not end the screen.
constexpr int kKeptKey = kKeyF1 + 3;

// Each column is filled with colour 0 before its text, so a repeated call does not draw letters
// over the old ones. The fill covers rows 450 to 600; the captions' box ends at 550 and the
// values' box runs from 540 to 590, so the two overlap by ten rows and one fill must serve both.
void drawColumns(const std::array<std::string, kColumns>& values) {
  Bitmap16Bit* back = BackBuffer();
  font* shown = ResourceManager::GetFont(kScoreFont);
  if (!back || !shown) return;
  for (int i = 0; i < kColumns; ++i) {
    const int x = i * kColumnWidth;
    back->FillRect(x, kCaptionY, kColumnWidth, kCaptionHeight + kValueHeight, 0);
    const std::string caption = GeneralTextOrEmpty(kCaptionTexts[i]);
    shown->DrawText(caption.c_str(), *back, x, kCaptionY, kColumnWidth, kCaptionHeight, kTextColour,
                    kAlignCentre | kAlignMiddle);
    shown->DrawText(values[i].c_str(), *back, x, kValueY, kColumnWidth, kValueHeight, kTextColour,
                    kAlignCentre | kAlignMiddle);
  }
  ResourceManager::Release(shown);
  // One update shows all the columns together: 5 x 160 = 800 pixels wide, from row 450 to the
  // bottom of the buffer.
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, kCaptionY, kColumns * kColumnWidth, back->GetHeight() - kCaptionY);
}

// A key (but F4), or a mouse button pressed or let go.
bool endsTheScreen(const uiEvent& event) {
  switch (event.type) {
    case kEventKeyDown: return event.keySymbol() != kKeptKey;
    case kEventLeftDown:
    case kEventLeftUp:
    case kEventRightDown:
    case kEventRightUp: return true;
    default: return false;
  }
}

}  // namespace

void ShowScoreScreen(bool singleScenario) {
  if (gMouseManager) gMouseManager->HidePointer();
  // A game must exist here: gGame is used untested, while the managers are each tested before use.
  const game& world = *gGame;
  // Held to 0-4 because it is added to kArrayDifficultyNames as an index below.
  const int difficulty = std::clamp<int>(world.setup.difficulty, 0, 4);
  int base, final, days, percentage;
  std::string name;
  if (singleScenario) {
    base = ComputeBaseScore(world);
    final = ComputeFinalScore(world);
    days = world.DaysPlayed();
    percentage = DifficultyPercentage(difficulty);
    name = world.header.name;
  } else {
    // A campaign has no separate base score, so both columns show the average, and the list is
    // given 100 percent.
    base = final = CampaignAverageScore(world.campaign);
    days = CampaignTotalDays(world.campaign);
    percentage = 100;
    name = GetCampaignName(world.campaign);
  }
  const int kind = singleScenario ? kHighScoreSingle : kHighScoreCampaigns;
  const char* titleName = CreatureName(ScoreTitleIndex(final, kind), false);
  std::string title = titleName ? titleName : "";
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // accented letters can have as plain char.
  if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
  if (world.campaign.cheatUsed) title += GeneralTextOrEmpty(kTextHelped);
  const char* difficultyName = gArrayText[kArrayDifficultyNames + difficulty];
  const std::array<std::string, kColumns> values = {std::to_string(days), std::to_string(base),
                                                    difficultyName ? difficultyName : "", std::to_string(final), title};

  if (Bitmap16Bit* back = BackBuffer()) back->FillRect(0, 0, back->GetWidth(), back->GetHeight(), 0);
  if (gWindowManager && BackBuffer()) gWindowManager->UpdateScreenRect(0, 0, BackBuffer()->GetWidth(), BackBuffer()->GetHeight());
  StartVideo(kScoreVideo, kVideoX, kVideoY, 0, 0, false, false);
  // Without its film the screen waits for the player.
  const bool filmed = IsVideoPlaying();
  drawColumns(values);
  for (;;) {
    // filmed was read once before the loop, so a film that ends is told apart from one that never
    // started. Without a film only an event can end the screen, so a missing input manager must
    // end it here or the loop would run for ever.
    if (filmed ? !IsVideoPlaying() : !gInputManager) break;
    PumpIdle();
    YieldToSystem();
    const uiEvent event = gInputManager ? gInputManager->GetEvent() : uiEvent{};
    if (endsTheScreen(event)) break;
    // The columns are redrawn only when UpdateVideo reports a new frame, and after that frame is
    // shown.
    if (filmed && UpdateVideo()) {
      ShowVideoFrame();
      drawColumns(values);
    }
  }
  StopVideo();

  if (gHighScoreManager) gHighScoreManager->EnterScore(final, days, percentage, kind, name);
  if (gMouseManager) gMouseManager->ShowPointer(false);
  if (gWindowManager) gWindowManager->FadeToBlack(kFadeSteps, false);
}
