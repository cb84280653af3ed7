// The current player's music: the songs of its play list, one at a time
// on the "m" key through the mixer's synthesiser, while sound and music
// are both on and the mixer is open. The program adds no songs of its own
// (the list of songs for every player stays empty), and no external MIDI
// player is ever run: a stored command is kept in the record, unused.
#pragma once

#include "cards/framework/grv_music.h"

#include <array>
#include <cstdint>
#include <string>

// The songs available to every player (none), by full path or, for a song
// on the disc, by file name.
constexpr int kMaxSongs = 100;
extern std::array<std::string, kMaxSongs> gSongArray;
extern std::array<int32_t, kMaxSongs> gIsOnCD;
extern int32_t gNumberOfSongs;
// The play-list position of the song last started or due; -1 for none.
extern int32_t gCurrentSong;

// Copies the available songs into the current player's song and play lists.
void FillPlayersSongList();
// The external player is never used: does nothing and answers 0.
int32_t SetMusicPlayer(const char* command);
// Ends the song unless both sound and music are on.
void HandleMusicOptions();
// Starts the song at a play-list position. A song on the disc is read from
// the disc's folder and skipped without a disc; a song that cannot be
// loaded is reported and the position moves on by one, so that the next
// request starts the song after the following one.
void StartSong(int32_t position);
// Starts the song after gCurrentSong; without mixer, sound, music, player
// or songs, gCurrentSong becomes -1 and nothing plays.
void NextSong();
// The music volume (0..256) for the mixer and the current player's record.
void SetTheMovieVolume(int16_t volume);
