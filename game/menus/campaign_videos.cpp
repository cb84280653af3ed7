// Campaign videos and the narration loop.
#include "game/menus/campaign_videos.h"

#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sample.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/resources/video.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "game/state/campaign_state.h"
#include "game/state/game.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kVideoX = 0, kVideoY = 92, kVideoWidth = 800, kVideoHeight = 416;
constexpr int kEpilogueVideo = 48;
constexpr int kEpilogueNarration = 23;
// Indexed by campaign id, as is the narration table below; the scenario index is added to both.
// Scenario 1 of campaign 3 gives video 38 + 1 = 39 and narration 10 + 1 = 11, "g3b". The entries
// do not rise with the id, so a campaign's range cannot be read from its neighbour's entry.
constexpr int kFirstVideo[kCampaignCount] = {24, 34, 27, 38, 31, 41, 45};
constexpr int kFirstNarration[kCampaignCount] = {0, 3, 7, 10, 13, 16, 20};
// The order is tied to kFirstNarration and to gCampaignDialogText, which is read with the same
// index. The last entry, 23, is the epilogue's.
constexpr const char* kNarrations[kCampaignNarrationCount] = {
    "g1a", "g1b", "g1c", "g2a", "g2b", "g2c", "g2d", "n1a", "n1b", "n1c_d", "g3a", "g3b",
    "g3c", "e1a", "e1b", "e1c", "e2a", "e2b", "e2c", "e2d", "s1a", "s1b", "s1c", "e2Ae",
};
constexpr int kTextWidth = 608;
constexpr int kBandX = 96, kBandY = 510, kBandHeight = 82;
constexpr int kStepMs = 125;
constexpr int kWaitMs = 10;
constexpr int kScrollStop = 76;
// F4 does not stop a narration.
constexpr int kKeyKeptByNarration = kKeyF1 + 3;

bool stopsNarration(const uiEvent& event) {
  return (event.type == kEventKeyDown && event.keySymbol() != kKeyKeptByNarration) || event.type == kEventLeftDown ||
         event.type == kEventRightDown;
}

// The text picture's band, from the scroll offset, or during the start
// delay moved down by what is left of it.
void drawBand(Bitmap16Bit& text, int delay, int scroll) {
  Bitmap16Bit* back = BackBuffer();
  if (!back) return;
  back->FillRect(kBandX, kBandY, kTextWidth, kBandHeight, 0);
  if (delay > 0) {
    // With 20 rows of delay left, at most 62 rows are drawn, starting 20 rows down, so the text
    // rises into the band from below. A delay of 82 or more draws no rows.
    const int rows = std::max(0, std::min(kBandHeight - delay, text.GetHeight()));
    text.DrawToBitmap(0, 0, kTextWidth, rows, *back, kBandX, kBandY + delay, false);
  } else {
    // Limits the copy to what the picture still holds below the scroll offset.
    const int rows = std::max(0, std::min(kBandHeight, text.GetHeight() - scroll));
    text.DrawToBitmap(0, scroll, kTextWidth, rows, *back, kBandX, kBandY, false);
  }
}

}  // namespace

const char* CampaignNarrationName(int index) {
  return index >= 0 && index < kCampaignNarrationCount ? kNarrations[index] : nullptr;
}

int CampaignFirstVideo(int campaignId) {
  // The -1 for an unknown campaign is no video number: a caller has to test the id before using
  // the sum with a scenario index, as PlayCampaignVideo does.
  return campaignId >= 0 && campaignId < kCampaignCount ? kFirstVideo[campaignId] : -1;
}

int CampaignFirstNarration(int campaignId) {
  return campaignId >= 0 && campaignId < kCampaignCount ? kFirstNarration[campaignId] : -1;
}

void PlayCampaignVideo(bool epilogue) {
  if (gSoundManager) gSoundManager->StopAllSamples(true);
  if (gMouseManager) gMouseManager->HidePointer();
  const campaignState* state = gGame ? &gGame->campaign : nullptr;
  const int c = state ? state->campaignId : -1;
  const int s = state ? state->scenarioIndex : 0;
  const int video = epilogue ? kEpilogueVideo : CampaignFirstVideo(c) + s;
  const int narration = epilogue ? kEpilogueNarration : CampaignFirstNarration(c) + s;
  // The epilogue's numbers are fixed, yet it too plays only while a game exists and its campaign
  // id is in range. Otherwise nothing but the sound stop and the pointer calls happens.
  if (c >= 0 && c < kCampaignCount) {
    // The video has to run before the narration starts, because that loop fetches its frames and
    // asks whether it is still playing. The narration may end before the film does, hence the
    // StopVideo after it.
    StartVideo(video, kVideoX, kVideoY, kVideoWidth, kVideoHeight, false, false);
    PlayCampaignNarration(narration);
    StopVideo();
  }
  if (gMouseManager) gMouseManager->ShowPointer(false);
}

void PlayCampaignNarration(int index) {
  const char* name = CampaignNarrationName(index);
  if (!name) return;
  const int musicVolume = gPreferences.musicVolume;
  const char* text = gCampaignDialogText[index] ? gCampaignDialogText[index] : "";
  const font* big = gBigFont;
  const int lineHeight = big ? big->GetLineHeight() : 0;
  const int textHeight = big ? big->LineCount(text, kTextWidth) * lineHeight : 0;
  if (Bitmap16Bit* back = BackBuffer()) back->FillRect(0, 0, back->GetWidth(), back->GetHeight(), 0);
  std::unique_ptr<Bitmap16Bit> picture;
  if (gPreferences.videoText && big && textHeight > 0) {
    // One blank line more than the text needs, so the band has black rows to show below the last
    // line when the scroll stops.
    picture = std::make_unique<Bitmap16Bit>(kTextWidth, textHeight + lineHeight);
    picture->FillRect(0, 0, kTextWidth, textHeight + lineHeight, 0);
    big->DrawText(text, *picture, 0, 0, kTextWidth, textHeight + lineHeight, 1, 1);
  }
  sample* spoken = ResourceManager::GetSample((std::string(name) + ".wav").c_str());
  if (gInputManager) gInputManager->Flush();
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);

  int channel = 0;
  int steps = 0;
  // The delay counts rows, not milliseconds: the text starts one line height below the band's top
  // and moves up a row per step before scrolling begins.
  int delay = lineHeight;
  int scroll = 0;
  int nextStep = TickAfter(GetTickCount(), kStepMs);
  bool stepFrame = false;
  bool heard = false;
  for (;;) {
    YieldToSystem();
    const uiEvent event = gInputManager ? gInputManager->GetEvent() : uiEvent{};
    if (stopsNarration(event)) break;
    // Every new frame shows, with the text's band or without it.
    if (UpdateVideo()) {
      if (picture) {
        // A step that falls due waits here for the next new frame, so the text moves at most one
        // row per 125 ms and never without a frame. Text 200 rows high with a line height of 20
        // takes 20 delay steps and 200 - 76 = 124 scroll steps, at least 18 seconds.
        if (stepFrame) {
          if (delay > 0) {
            --delay;
          } else if (scroll < textHeight - kScrollStop) {
            ++scroll;
          }
        }
        drawBand(*picture, delay, scroll);
        if (stepFrame && gWindowManager) gWindowManager->UpdateScreenRect(kBandX, kBandY, kTextWidth, kBandHeight);
        stepFrame = false;
      }
      ShowVideoFrame();
    }
    if (TickReached(GetTickCount(), nextStep)) {
      // Counted from the present tick, not from the missed deadline, so a slow pass does not cause
      // a burst of steps to catch up.
      nextStep = TickAfter(GetTickCount(), kStepMs);
      stepFrame = true;
      ++steps;
      // The sample starts on the second step, about 250 ms in. The end is tested from the third
      // step on, when a started sample can already be asked for.
      if (steps == 2 && gSoundManager && spoken) channel = gSoundManager->PlaySample(spoken, 0);
      if (steps > 2) {
        const bool speaking = channel > 0 && gSoundManager && gSoundManager->QueryChannel(channel, 4) != 0;
        // Without frames the text cannot move on: it ends with the sample.
        const bool scrolling = picture && IsVideoPlaying() && scroll < textHeight - kScrollStop;
        heard = heard || speaking;
        // A narration never heard (sound off, no sample, a mixer that
        // plays nothing) leaves the video to play to its end, silent.
        const bool silentFilm = !heard && IsVideoPlaying();
        // Once speech has been heard, the narration ends when both sample and scroll are done,
        // even if the film still runs.
        if (!speaking && !scrolling && !silentFilm) break;
      }
    } else {
      DelayMilliseconds(kWaitMs);
    }
  }
  // The channel is stopped before the sample it plays is released. Channel 0 means that nothing
  // was started.
  if (channel > 0 && gSoundManager) gSoundManager->StopChannel(channel);
  if (spoken) ResourceManager::Release(spoken);
  gPreferences.musicVolume = musicVolume;
}
