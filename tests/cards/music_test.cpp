// The player's music on SDL's dummy sound driver with the kit's song: the
// next song after the last of the play list, the volume, sound or music
// off, a missing song, a song on the disc, and a stored external player
// that never runs.
#include "cards/app/kvl_program.h"
#include "cards/app/music.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_sound.h"
#include "cards/game/player_fields.h"
#include "cards/game/utilities.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each test starts from a one-player table whose three songs are the same kit song, with
// gCurrentSong at -1 so that the first NextSong call begins at play-list entry 0. The tests change
// these globals, call NextSong, SetTheMovieVolume or HandleMusicOptions, and read the outcome both
// from the program's own state (gCurrentSong, gMovieInProgress) and from SDL_mixer. The globals
// outlive a test, so TearDown ends and frees the song and then resets them for the next one.
class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    gPlayers[0] = CPlayer{};
    gPlayer = &gPlayers[0];
    gNumPlayers = 1;
    gPlayer->numberOfSongs = 3;
    gPlayer->playListLength = 3;
    // An entry of -1 names no song. The whole list is emptied first, so only the three entries set
    // below can start anything.
    gPlayer->playList.fill(-1);
    for (int16_t i = 0; i < 3; ++i) {
      gPlayer->songNames[static_cast<size_t>(i)] = kvl_test::kitSong();
      gPlayer->playList[static_cast<size_t>(i)] = i;
    }
    gCurrentSong = -1;
  }
  void TearDown() override {
    // The song is ended and freed while the mixer member still exists, as the fixture's members
    // are destroyed only after TearDown.
    EndSong();
    FreeSong();
    gPlayers = {};
    gPlayer = nullptr;
    gNumPlayers = 0;
    gCurrentSong = -1;
    gMusicFollowsFocus = 1;
    gPreferredMovieVolume = 0;
    gMixerMusicVolume = 0;
    zanthe_setcdrompath("");
  }

  cards_test::KitData kit;
  // Members are built in this order and destroyed in reverse: the program must exist before inUse
  // receives it, and the mixer goes first.
  KVLProgram program;
  game_test::ApplicationInUse inUse{program};
  kvl_test::OpenMixer mixer;
};

TEST_F(Music, TheSongAfterTheLastIsTheFirst) {
  ASSERT_TRUE(gSDLMixerEnabled);
  // Entry 2 is the last of three, so the next step wraps to 0.
  gCurrentSong = 2;
  // 180 is halved on its way to the mixer, which gives the 90 read back below; Mix_VolumeMusic(-1)
  // only asks and changes nothing.
  gPreferredMovieVolume = 180;
  NextSong();
  EXPECT_EQ(gCurrentSong, 0);
  EXPECT_EQ(gMovieInProgress, 1);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(Mix_GetMusicType(musicchunk), MUS_MID);
  // The asked-for volume is applied to the new song.
  EXPECT_EQ(Mix_VolumeMusic(-1), 90);
  NextSong();
  EXPECT_EQ(gCurrentSong, 1);
  EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(Music, TheVolumeIsHalvedForTheMixerAndKeptWithinItsRange) {
  ASSERT_EQ(PlaySongFile(kvl_test::kitSong()), GRVSongStart::Playing);
  SetTheMovieVolume(200);
  EXPECT_EQ(gMixerMusicVolume, 100);
  EXPECT_EQ(gPreferredMovieVolume, 200);
  EXPECT_EQ(gPlayer->musicVolume, 200);
  EXPECT_EQ(Mix_VolumeMusic(-1), 100);
  // One value lies above the range and one below, and both end at the loud side: gMixerMusicVolume
  // holds 256, and the mixer reports MIX_MAX_VOLUME, since SDL_mixer caps anything larger.
  for (int16_t wrong : {int16_t{300}, int16_t{-1}}) {
    kvl_test::OutputCapture output;
    SetTheMovieVolume(wrong);
    EXPECT_TRUE(output.contains("Invalid music volume choice")) << wrong;
    EXPECT_EQ(gMixerMusicVolume, 256);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  }
}

TEST_F(Music, NothingPlaysUnlessSoundAndMusicAreBothOn) {
  const struct {
    int16_t sound;
    int16_t music;
  } cases[] = {{0, 1}, {1, 0}, {0, 0}};
  for (const auto& c : cases) {
    gPlayer->soundOn = c.sound;
    gPlayer->musicOn = c.music;
    // Starting from 1 shows that a refused request resets the position to -1 instead of leaving it
    // or stepping on to 2.
    gCurrentSong = 1;
    NextSong();
    EXPECT_EQ(gCurrentSong, -1);
    EXPECT_EQ(gMovieInProgress, 0);
    EXPECT_FALSE(Mix_PlayingMusic());
  }
  // A song in progress ends when either is switched off.
  gPlayer->soundOn = gPlayer->musicOn = 1;
  NextSong();
  ASSERT_EQ(gMovieInProgress, 1);
  gPlayer->musicOn = 0;
  HandleMusicOptions();
  EXPECT_EQ(gMovieInProgress, 0);
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(Music, AMissingSongIsReportedAndSkipped) {
  gPlayer->songNames[1] = "/no/such/song.mid";
  gCurrentSong = 0;
  {
    kvl_test::OutputCapture output;
    // The position goes from 0 to 1, the missing song fails there, and it moves on to 2 without
    // starting anything. The next call wraps from 2 to 0.
    NextSong();
    EXPECT_TRUE(output.contains("SDL_error "));
  }
  EXPECT_EQ(gMovieInProgress, 0);
  // The position moved on once more: the next request starts the song
  // after the following one.
  EXPECT_EQ(gCurrentSong, 2);
  NextSong();
  EXPECT_EQ(gCurrentSong, 0);
  EXPECT_EQ(gMovieInProgress, 1);
  // A play-list entry naming no song counts as missing.
  gPlayer->playList[1] = -1;
  NextSong();
  EXPECT_EQ(gCurrentSong, 2);
  EXPECT_EQ(gMovieInProgress, 0);
}

TEST_F(Music, SongsOnTheDiscAreReadFromTheDisc) {
  const std::filesystem::path song = kvl_test::kitSong();
  // Only the bare file name is stored; the folder has to come from zanthe_setcdrompath, which
  // TearDown clears again.
  gPlayer->songNames[0] = song.filename().string();
  gPlayer->songOnCD[0] = 1;
  // Without a disc the song is passed over quietly.
  {
    kvl_test::OutputCapture output;
    NextSong();
    EXPECT_EQ(output.text(), "");
  }
  EXPECT_EQ(gCurrentSong, 1);
  EXPECT_EQ(gMovieInProgress, 0);
  zanthe_setcdrompath(song.parent_path().c_str());
  // Back to -1, so that NextSong tries entry 0 again, the same entry that failed without the disc
  // path.
  gCurrentSong = -1;
  NextSong();
  EXPECT_EQ(gCurrentSong, 0);
  EXPECT_EQ(gMovieInProgress, 1);
}

TEST_F(Music, AStoredExternalPlayerNeverRuns) {
  testing_support::TempDir dir;
  const std::string marker = dir.path() + "/ran";
  CPlayer stored = *gPlayer;
  stored.playerID = 4;
  stored.useExternalMidiPlayer = 1;
  stored.midiCommandLine = "touch " + marker;
  ASSERT_EQ(gDatabaseFile.Open(dir.path() + "/prefs", GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  ByteWriter out;
  stored.write(out);
  ASSERT_EQ(gDatabaseFile.Write(kPlayerType, 4, out.data()), kGRVNoErr);
  // With the table emptied, the command line checked below can only have come from the file.
  gPlayers = {};
  gNumPlayers = 1;
  LoadAllPlayers();
  SetUpPlayersMenu();
  EXPECT_EQ(gPlayer->midiCommandLine, "touch " + marker);
  EXPECT_EQ(SetMusicPlayer(gPlayer->midiCommandLine.c_str()), 0);
  NextSong();
  // The mixer's own synthesiser plays it.
  ASSERT_EQ(gMovieInProgress, 1);
  EXPECT_EQ(Mix_GetMusicType(musicchunk), MUS_MID);
  EndSong();
  EXPECT_FALSE(std::filesystem::exists(marker));
  gDatabaseFile.Close();
}

TEST_F(Music, ThePlayersSongListTakesTheSongsForEveryPlayer) {
  gNumberOfSongs = 2;
  gSongArray[0] = "first.mid";
  // 400 characters are cut to 255, which leaves room for the closing zero in the record's 256-byte
  // name field.
  gSongArray[1] = std::string(400, 's');
  gIsOnCD[1] = 1;
  FillPlayersSongList();
  EXPECT_EQ(gPlayer->numberOfSongs, 2);
  EXPECT_EQ(gPlayer->playListLength, 2);
  EXPECT_EQ(gPlayer->songNames[0], "first.mid");
  EXPECT_EQ(gPlayer->songNames[1].size(), 255u);
  EXPECT_EQ(gPlayer->songOnCD[0], 0);
  EXPECT_EQ(gPlayer->songOnCD[1], 1);
  EXPECT_EQ(gPlayer->playList[0], 0);
  EXPECT_EQ(gPlayer->playList[1], 1);
  // TearDown does not touch the program's song list, so it is emptied here.
  gNumberOfSongs = 0;
  gSongArray = {};
  gIsOnCD = {};
}

}  // namespace
