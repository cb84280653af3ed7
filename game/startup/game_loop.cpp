// The top-level loop: what runs once the program is set up, until it ends.
#include "game/startup/startup.h"

#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/video.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/shell/manager_list.h"
#include "game/shell/preferences.h"
#include "game/shell/termination.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

namespace {

constexpr int kLogoX = 80, kLogoY = 60, kLogoWidth = 640, kLogoHeight = 480;
constexpr int kFramedVideoX = 80, kFramedVideoY = 192;
// F4 does not stop a framed video.
constexpr int kKeyKeptByFramedVideo = kKeyF1 + 3;

void showBlackScreen() {
  if (Bitmap16Bit* back = BackBuffer()) {
    back->FillRect(0, 0, back->GetWidth(), back->GetHeight(), 0);
    gWindowManager->UpdateScreenRect(0, 0, back->GetWidth(), back->GetHeight());
  }
}

// A key other than F4, or a left or right button press, stops a framed
// video.
bool stopsFramedVideo(const uiEvent& event) {
  return (event.type == kEventKeyDown && event.keySymbol() != kKeyKeptByFramedVideo) || event.type == kEventLeftDown ||
         event.type == kEventRightDown;
}

}  // namespace

void PlayFramedVideo(int id) {
  if (Bitmap16Bit* back = BackBuffer()) {
    Bitmap16Bit* rim = Bitmap16Bit::FromPcxFile("IntroRim.pcx", "data/video/");
    rim->DrawToBitmap(0, 0, rim->GetWidth(), rim->GetHeight(), *back, 0, 0, false);
    delete rim;
  }
  StartVideo(id, kFramedVideoX, kFramedVideoY, 0, 0, false, false);
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenWidth, gScreenHeight);
  while (IsVideoPlaying()) {
    YieldToSystem();
    uiEvent event = gInputManager ? gInputManager->GetEvent() : uiEvent{};
    if (stopsFramedVideo(event)) break;
    if (UpdateVideo()) ShowVideoFrame();
  }
  StopVideo();
}

int RunGame() {
  if (gManagerList->Init() != 0) TerminateGame("Initialization failed!");
  LoadSharedFonts();
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
  showBlackScreen();

  // The logos, each until it ends or is stopped; the intro only after both
  // ran to their end.
  if (gMouseManager) gMouseManager->HidePointer();
  const bool publisherWhole = PlayVideoUntilKey(kVideoPublisherLogo, kLogoX, kLogoY, kLogoWidth, kLogoHeight);
  const bool studioWhole = PlayVideoUntilKey(kVideoStudioLogo, kLogoX, kLogoY, kLogoWidth, kLogoHeight);
  if (publisherWhole && studioWhole) PlayFramedVideo(kVideoIntro);
  if (gPreferences.showIntro) {
    gPreferences.showIntro = 0;
    SavePreferences();
  }
  if (gMouseManager) gMouseManager->ShowPointer(false);

  // The main menu arrives with the menus; until then the program ends
  // after the opening videos.
  TerminateGame(nullptr);
  return 0;
}
