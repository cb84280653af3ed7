// The current player's songs.
#include "cards/app/music.h"

#include "cards/app/kvl_menu.h"
#include "cards/app/players.h"
#include "cards/framework/grv_sound.h"
#include "cards/game/player_fields.h"
#include "zanthe/zanthe.h"

#include <algorithm>

// Steps through the current player's play list and plays one song at a time. NextSong advances
// gCurrentSong and hands it to StartSong, which ends the old song, turns the play-list entry into
// a song number, then a path, and gives that to the mixer. FillPlayersSongList copies the shared
// arrays into the player's record, which is the copy that playing reads.
std::array<std::string, kMaxSongs> gSongArray;
std::array<int32_t, kMaxSongs> gIsOnCD{};
int32_t gNumberOfSongs = 0;
int32_t gCurrentSong = -1;

namespace {

constexpr size_t kSongNameBytes = CPlayer::kLongTextBytes - 1;

bool soundAndMusicOn() { return IsOn(PlayerFields().soundOn) && IsOn(PlayerFields().musicOn); }

bool songsCanPlay() { return gSDLMixerEnabled && soundAndMusicOn() && gPlayer && gPlayer->playListLength > 0; }

// The play-list length as an index bound.
int32_t playListLength() { return std::clamp<int32_t>(gPlayer->playListLength, 0, kMaxSongs); }

// Raising anything below -1 to -1 first keeps the remainder from going negative: with length 3, -1
// gives 0 and 2 wraps to 0. An empty list leaves gCurrentSong alone.
void moveOnOneSong() {
  const int32_t length = playListLength();
  if (length > 0) gCurrentSong = (std::max(gCurrentSong, -1) + 1) % length;
}

}  // namespace

void FillPlayersSongList() {
  if (!gPlayer) return;
  const int32_t songs = std::clamp<int32_t>(gNumberOfSongs, 0, kMaxSongs);
  for (int32_t i = 0; i < songs; ++i) {
    const auto at = static_cast<size_t>(i);
    gPlayer->songNames[at] = gSongArray[at].substr(0, kSongNameBytes);
    gPlayer->songOnCD[at] = gIsOnCD[at] ? 1 : 0;
    gPlayer->playList[at] = static_cast<int16_t>(i);
  }
  gPlayer->numberOfSongs = static_cast<int16_t>(songs);
  gPlayer->playListLength = static_cast<int16_t>(songs);
}

int32_t SetMusicPlayer(const char*) { return 0; }

void HandleMusicOptions() {
  if (!soundAndMusicOn()) EndSong();
}

void StartSong(int32_t position) {
  if (!songsCanPlay() || position == -1) return;
  const int32_t length = playListLength();
  if (position < 0 || position >= length) return;
  // The old song ends before the entry is resolved, so a missing disc or an unloadable file leaves
  // silence.
  EndSong();
  FreeSong();
  const int16_t song = gPlayer->playList[static_cast<size_t>(position)];
  // A play-list entry naming no song is a song that cannot be loaded.
  std::string path;
  if (song >= 0 && song < std::min<int16_t>(gPlayer->numberOfSongs, kMaxSongs)) {
    const std::string& name = gPlayer->songNames[static_cast<size_t>(song)];
    if (gPlayer->songOnCD[static_cast<size_t>(song)]) {
      if (!zanthe_hascdrompath()) {
        moveOnOneSong();
        return;
      }
      path = std::string(zanthe_getcdrompath()) + "/" + name;
    } else {
      path = name;
    }
  }
  switch (PlaySongFile(path)) {
    case GRVSongStart::NotLoaded:
      // With three songs, NextSong at 0 tries 1; if that cannot be loaded, gCurrentSong becomes 2
      // and the next call starts 0.
      moveOnOneSong();
      break;
    case GRVSongStart::NotPlayed:
      break;
    case GRVSongStart::Playing:
      SetTheMovieVolume(gPreferredMovieVolume);
      FixOptionsMenu();
      break;
  }
}

void NextSong() {
  if (!songsCanPlay()) {
    gCurrentSong = -1;
    return;
  }
  moveOnOneSong();
  StartSong(gCurrentSong);
}

void SetTheMovieVolume(int16_t volume) {
  SetMixerMusicVolume(volume);
  if (gPlayer) gPlayer->musicVolume = volume;
}
