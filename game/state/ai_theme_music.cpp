// The computer player's theme music.
#include "game/state/ai_theme_music.h"

#include "game/resources/sound_manager.h"
#include "game/shell/format.h"
#include "game/shell/random.h"

namespace {

constexpr int kAiThemeTracks = 3;

}  // namespace

void PlayAIThemeMusic() {
  // Drawn on every machine alike, whether or not it plays music.
  const int track = RandomInRange(1, kAiThemeTracks) - 1;
  if (gSoundManager) gSoundManager->PlayMusic(FormatString("AITheme%d", track).c_str(), 1, false);
}

void BeginAIThemeMusic() {
  PlayAIThemeMusic();
  if (gSoundManager) gSoundManager->effectsAllowed = false;
}

void EndAIThemeMusic() {
  if (gSoundManager) gSoundManager->effectsAllowed = true;
}
