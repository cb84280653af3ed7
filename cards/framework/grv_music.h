// The song the mixer plays (a MIDI file through its synthesiser): at most
// one loaded and started at a time, played once, ended, paused while the
// program's windows lose the keyboard focus, and its volume. Which song
// plays, and when, is the application's affair (its play list); songs are
// called movies in the routine names.
#pragma once

#include <cstdint>
#include <string>

typedef struct _Mix_Music Mix_Music;

// A song has been started and not yet seen to end.
extern uint8_t gMovieInProgress;
// The loaded song (owned), or null.
extern Mix_Music* musicchunk;
// The volume asked for (0..256) and the one handed to the mixer.
extern int16_t gPreferredMovieVolume;
extern int16_t gMixerMusicVolume;
// The current player's choice, set when a player is made current: 0 makes
// the song pause while no window of the program has the focus.
extern int32_t gMusicFollowsFocus;

enum class GRVSongStart { Playing, NotLoaded, NotPlayed };
// Ends the song in progress, releases the loaded one, then loads the file
// and plays it once. A file that cannot be loaded prints "SDL_error %s"
// (NotLoaded), one that cannot be played "Bad Music Chunk" and is released
// (NotPlayed); both on standard output.
GRVSongStart PlaySongFile(const std::string& path);
// Halts the song in progress (EndQuickTimeMovie); no song is in progress
// afterwards.
void EndSong();
// Releases the loaded song.
void FreeSong();
// While a song is in progress and gMusicFollowsFocus is 0: active 1
// resumes it, anything else pauses it.
void ActivateMovie(unsigned char active);
// Stores volume as the one asked for. The mixer gets volume / 2, or 256
// after the trace "Invalid music volume choice" for a volume above 256
// (compared unsigned), at once while a song is in progress.
void SetMixerMusicVolume(int16_t volume);
