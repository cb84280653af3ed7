// Samples, sound archives and the sound manager on SDL's dummy audio
// driver: the decoded-sample cache, channel stealing in the groups, volume
// factors, music names, silent play, and damaged archives.
#include "game/resources/sample.h"
#include "game/resources/sound_manager.h"

#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/shell/timing.h"
#include "tests/resources/resources_fixture.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <SDL.h>

using namespace resources_testing;

namespace {

// Builds small sound archives in a temporary install and checks what the sample cache, mixer
// channels, volume settings and music calls make of them. Playback tests call start(), which
// writes the archive, opens it, installs a fake clock reading gNow and then creates the manager;
// TearDown undoes this in an order that clears the global pointer first. Samples come from
// ResourceManager with a reference that the test gives back through Release. The archive tests
// skip start() and work on files whose index or length has been altered.
uint32_t gNow = 70000;

// A WAV of silence long enough to be still playing when the test looks.
std::vector<uint8_t> wav(int milliseconds) {
  // Integer division drops a partial frame: 10 ms gives 220 frames, so 440 data bytes and 484
  // bytes with the 44-byte header. The multiplication is done in int and would overflow above
  // roughly 97 seconds.
  int frames = 22050 * milliseconds / 1000;
  ByteWriter out;
  out.bytes("RIFF", 4);
  // A RIFF size leaves out its own 8 leading bytes, so it is the 44-byte header less 8, plus two
  // bytes per 16-bit mono frame.
  out.u32(uint32_t(36 + frames * 2));
  out.bytes("WAVEfmt ", 8);
  out.u32(16);
  out.u16(1);
  out.u16(1);
  out.u32(22050);
  out.u32(44100);
  out.u16(2);
  out.u16(16);
  out.bytes("data", 4);
  out.u32(uint32_t(frames * 2));
  out.zeros(size_t(frames) * 2);
  return out.take();
}

class SoundTest : public ArchiveTest {
 protected:
  std::unique_ptr<soundManager> manager;

  void writeArchive(const std::vector<uint8_t>& bytes, const char* file = "data/valdremoor.snd") {
    std::filesystem::create_directories(install.file("data"));
    testing_support::writeBytes(install.file(file), bytes);
  }

  // Gives s0 to s16 five seconds of silence so that channels stay busy while a test looks at them.
  // The ASSERT lines here return from this helper alone, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop as well. It also overwrites both volume preferences, so a test
  // that needs other values must set them afterwards.
  void start(int samples = 17) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    files.emplace_back("default", wav(100));
    for (int i = 0; i < samples; ++i) files.emplace_back("s" + std::to_string(i), wav(5000));
    writeArchive(BuildSoundArchive(files));
    open();
    ASSERT_TRUE(OpenSoundArchives());
    // Sleeping through this clock moves gNow on instead of blocking, so timed waits finish at once
    // and play times can be set by the test.
    SetShellClock({[] { return gNow; }, [](uint32_t ms) { gNow += ms; }});
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    gNoSound = false;
    gPreferences.effectsVolume = 10;
    gPreferences.musicVolume = 5;
    manager = std::make_unique<soundManager>();
    ASSERT_FALSE(gNoSound) << "the dummy driver opens";
    manager->Open(-1);
    gSoundManager = manager.get();
  }

  // Entries are stored without an extension but asked for with ".wav". The caller owns one
  // reference and has to release it.
  sample* get(int i) { return ResourceManager::GetSample(("s" + std::to_string(i) + ".wav").c_str()); }

  void TearDown() override {
    // The global pointer is cleared before the manager is destroyed, so that nothing can reach a
    // dead object through it, and the archives and the audio subsystem go after the manager. The
    // game hooks and preferences are not restored here.
    gSoundManager = nullptr;
    manager.reset();
    gNoSound = false;
    CloseSoundArchives();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SetShellClock({});
    ArchiveTest::TearDown();
  }
};

// Fifteen decoded samples fit in the cache. Sample 0 is the oldest until it is played again, which
// leaves sample 1 as the one to drop when sample 15 comes in; evicting by first use would drop
// sample 0 instead.
TEST_F(SoundTest, TheSixteenthSampleEvictsTheLeastRecentlyPlayed) {
  ASSERT_NO_FATAL_FAILURE(start());
  std::vector<sample*> samples;
  for (int i = 0; i < 16; ++i) {
    samples.push_back(get(i));
    samples.back()->group = 1;
  }
  for (int i = 0; i < 15; ++i) EXPECT_GT(manager->PlaySample(samples[i], 0), 0) << i;
  EXPECT_EQ(manager->CachedChunkCount(), 15);
  manager->PlaySample(samples[0], 0);  // played again: now the most recent
  manager->PlaySample(samples[15], 0);
  EXPECT_EQ(manager->CachedChunkCount(), 15);
  EXPECT_TRUE(manager->IsCached(samples[0]));
  EXPECT_FALSE(manager->IsCached(samples[1]));
  EXPECT_TRUE(manager->IsCached(samples[15]));
  for (sample* s : samples) ResourceManager::Release(s);
}

// Group 1 owns channels 2 to 5, group 2 owns 6 to 13 and group 0 has channel 1. A full group 1
// steals from its earliest start, a full group 2 refuses with -1, and group 0 cuts off whatever it
// is playing.
TEST_F(SoundTest, GroupsTakeFreeChannelsThenStealOrGiveUp) {
  ASSERT_NO_FATAL_FAILURE(start());
  std::vector<int> channels;
  for (int i = 0; i < 6; ++i) {
    sample* s = get(i);
    s->group = 1;
    channels.push_back(manager->PlaySample(s, 0));
    // Spaces the start times 5 ms apart, so the fifth and sixth plays have a clear oldest channel
    // to take: 2, then 3.
    gNow += 5;
    ResourceManager::Release(s);
  }
  EXPECT_EQ(channels, (std::vector<int>{2, 3, 4, 5, 2, 3}));

  // Empties the channels so that the group 2 counts below start from a silent mixer.
  manager->StopAllSamples(false);
  channels.clear();
  for (int i = 0; i < 9; ++i) {
    sample* s = get(i);
    s->group = 2;
    channels.push_back(manager->PlaySample(s, 0));
    ResourceManager::Release(s);
  }
  EXPECT_EQ(channels, (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, -1}));

  sample* first = get(0);
  first->group = 0;
  EXPECT_EQ(manager->PlaySample(first, 0), 1);
  EXPECT_EQ(manager->PlaySample(first, 0), 1) << "group 0 cuts its one channel";
  EXPECT_EQ(manager->QueryChannel(1, 4), 1);
  EXPECT_EQ(manager->QueryChannel(0, 4), 0);
  ResourceManager::Release(first);
}

// Checks the factor by itself first, which needs no manager, then its effect on a channel that is
// already playing. The factor is scaled to the mixer's 0 to 128 range and truncated by the int
// cast.
TEST_F(SoundTest, VolumeFactors) {
  struct Case {
    // Setting 11 lies outside the range and gives silence just as 0 does. The curve is not
    // proportional: setting 1 leaves 25 of 128, while base 60 at setting 9 still gives 60, which
    // is what 60 / 127 * 128 = 60.47 truncates to.
    int setting, base, mixerVolume;
  } cases[] = {{10, 127, 128}, {1, 127, 25}, {0, 127, 0}, {11, 127, 0}, {5, 1, 1}, {9, 60, 60}};
  for (const Case& c : cases) {
    gPreferences.effectsVolume = c.setting;
    EXPECT_EQ(int(soundManager::VolumeFactor(c.base, soundManager::kEffectsVolume) * 128), c.mixerVolume)
        << c.setting << " " << c.base;
  }
  // The two settings differ on purpose: reading the effects setting by mistake would give 0 here
  // instead of 25.
  gPreferences.musicVolume = 1;
  gPreferences.effectsVolume = 0;
  EXPECT_EQ(int(soundManager::VolumeFactor(127, soundManager::kMusicVolume) * 128), 25);

  ASSERT_NO_FATAL_FAILURE(start());
  gPreferences.effectsVolume = 1;
  sample* s = get(0);
  s->group = 1;
  int channel = manager->PlaySample(s, 0);
  EXPECT_EQ(manager->QueryChannel(channel, 1), 25);
  gPreferences.effectsVolume = 10;
  // A changed preference reaches a sounding channel through this call, which takes the same
  // channel from 25 to 128 and later to 0.
  manager->ApplyEffectsVolume();
  EXPECT_EQ(manager->QueryChannel(channel, 1), 128);
  gPreferences.effectsVolume = 0;
  manager->ApplyEffectsVolume();
  EXPECT_EQ(manager->QueryChannel(channel, 1), 0);
  // With effects off the result is 0, distinct from the -1 of a group that has no channel to give.
  EXPECT_EQ(manager->PlaySample(s, 0), 0) << "effects off: nothing plays";
  ResourceManager::Release(s);
}

TEST_F(SoundTest, MusicNamesAndMissingTracks) {
  ASSERT_NO_FATAL_FAILURE(start());
  // The name is remembered as given while the file name is lowercased, and both are recorded
  // although the track does not exist.
  manager->PlayMusic("GRASS", 0, false);
  EXPECT_EQ(manager->LastMusicName(), "GRASS");
  EXPECT_EQ(manager->LastMusicFile(), "mp3/grass.mp3");
  EXPECT_FALSE(manager->HasPendingMusic()) << "no such file: nothing is queued";
  manager->ServiceMusic();
  EXPECT_FALSE(manager->IsMusicPlaying());
  manager->PlayTerrainMusic(2);
  EXPECT_EQ(manager->LastMusicFile(), "mp3/water.mp3");
  manager->PlayTerrainMusic(11);
  EXPECT_EQ(manager->LastMusicFile(), "mp3/water.mp3");
  gSoundGameHooks.currentTerrain = [] { return 6; };
  manager->RefreshMusic();
  EXPECT_EQ(manager->LastMusicName(), "Underground");
  // The terrain hook still answers 6, so this also shows that an open combat takes precedence over
  // the terrain when the music is chosen.
  gSoundGameHooks.combatOpen = [] { return true; };
  manager->StopMusic();
  // Taken just before the refresh that picks a combat track, so a pick made with the counted
  // generator would show up as a difference.
  const uint64_t draws = RandomDrawCount();
  manager->RefreshMusic();
  EXPECT_EQ(manager->LastMusicName().substr(0, 7), "combat0");
  EXPECT_EQ(RandomDrawCount(), draws) << "this machine's music leaves the shared rolls alone";
  // TearDown leaves the hooks alone, so they are cleared here to keep them from answering in later
  // tests.
  gSoundGameHooks = {};
  gPreferences.musicVolume = 0;
  manager->PlayMusic("Snow", 0, false);
  EXPECT_NE(manager->LastMusicName(), "Snow") << "music off: nothing is asked for";
}

// Playing a track takes two steps: PlayMusic loads and queues it, and ServiceMusic starts it and
// empties the queue. Without the service call the track stays pending and nothing is heard.
TEST_F(SoundTest, AKitTrackFadesInFromTheIdleService) {
  std::filesystem::create_directories(install.file("mp3"));
  std::filesystem::copy_file(testing_support::datakitDir() + "/valdremoor/mp3/grass.mp3", install.file("mp3/grass.mp3"));
  ASSERT_NO_FATAL_FAILURE(start());
  manager->PlayMusic("Grass", 0, false);
  ASSERT_TRUE(manager->HasPendingMusic()) << "the kit's track loads";
  EXPECT_FALSE(manager->IsMusicPlaying());
  manager->ServiceMusic();
  EXPECT_TRUE(manager->IsMusicPlaying());
  EXPECT_FALSE(manager->HasPendingMusic());
  manager->PlayMusic("Grass", 0, false);
  manager->ServiceMusic();
  EXPECT_TRUE(manager->IsMusicPlaying()) << "the same track with the same loops plays on";
  // A track that cannot be read still fades the old one out.
  manager->PlayMusic("Lava", 0, false);
  EXPECT_EQ(manager->LastMusicFile(), "mp3/lava.mp3");
  manager->StopMusic();
  EXPECT_FALSE(manager->HasCurrentMusic());
  EXPECT_FALSE(manager->IsMusicPlaying());
}

// After Close the caller still gets a real sample, with channel 0, so code that plays and waits
// needs no special case. The wait then returns the reference, which the empty cache confirms, and
// a null name gives a null sample.
TEST_F(SoundTest, SilentPlayStillHandsOutSamples) {
  ASSERT_NO_FATAL_FAILURE(start());
  manager->Close();
  EXPECT_TRUE(gNoSound);
  SampleHandle handle = PlayNamedSample("s3.wav");
  ASSERT_NE(handle.played, nullptr);
  EXPECT_EQ(handle.channel, 0);
  WaitAndReleaseSample(handle, -1);
  EXPECT_EQ(ResourceManager::CacheCount(), 0u);
  EXPECT_EQ(PlayNamedSample(nullptr).played, nullptr);
}

TEST_F(SoundTest, MissingAndUnreadableSamplesGiveTheDefault) {
  std::vector<uint8_t> archive = BuildSoundArchive({{"default", wav(50)}, {"good", wav(50)}, {"cut", wav(50)}});
  writeArchive(archive);
  open();
  ASSERT_TRUE(OpenSoundArchives());
  // The file loses its last bytes after it was opened: the last entry can
  // no longer be read whole.
  std::filesystem::resize_file(install.file("data/valdremoor.snd"), archive.size() - 10);
  // Both messages are written while the samples are fetched, so the capture has to surround all
  // three calls.
  testing::internal::CaptureStderr();
  sample* missing = ResourceManager::GetSample("nothere.wav");
  // The entry is stored as "cut", so finding it under "CUT" shows that lookup ignores case. It is
  // the last entry and therefore the one that lost its final 10 bytes.
  sample* cut = ResourceManager::GetSample("CUT.wav");
  sample* good = ResourceManager::GetSample("good.wav");
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(missing, nullptr);
  EXPECT_STREQ(missing->GetName(), "default.wav");
  EXPECT_EQ(cut, missing) << "an entry that cannot be read whole is missing";
  EXPECT_STREQ(good->GetName(), "good.wav");
  EXPECT_NE(err.find("Message: ResourceManager::GetSample could not find the 'sfx' resource 'nothere.wav\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Sound file sample CUT failed to read data\n"), std::string::npos) << err;
  // missing and cut are the same default sample, fetched twice, so it is released twice.
  for (sample* s : {missing, cut, good}) ResourceManager::Release(s);
}

// The archive's entry i with its offset and size replaced.
std::vector<uint8_t> withEntry(std::vector<uint8_t> archive, size_t i, uint32_t offset, uint32_t size) {
  ByteWriter field;
  field.u32(offset);
  field.u32(size);
  std::vector<uint8_t> bytes = field.take();
  std::copy(bytes.begin(), bytes.end(), archive.begin() + 4 + i * SoundArchiveEntry::kSize + SoundArchiveEntry::kNameSize);
  return archive;
}

TEST_F(SoundTest, DamagedArchivesAreRefused) {
  std::vector<uint8_t> good = BuildSoundArchive({{"a", wav(10)}, {"shot", wav(10)}});
  const uint32_t size = uint32_t(good.size());
  // The last entry's data closes the file, so its offset is the file size less one WAV of 484
  // bytes.
  const uint32_t lastOffset = size - uint32_t(wav(10).size());
  ByteWriter huge;
  huge.i32(0x7FFFFFFF);
  huge.zeros(48);
  ByteWriter negative;
  negative.i32(-1);
  // The cases sit on both sides of the limit: offset size - 1 with length 1 ends exactly at the
  // end and opens, one byte more is refused. An offset beyond the end fails even with length 0. In
  // the wrapping case 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which would look in range unless the
  // sum is made wider or avoided.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* problem;  // empty: the archive opens
  } cases[] = {
      {"whole", good, ""},
      {"a count past the file", huge.take(), ": the count or the index is cut short"},
      {"a negative count", negative.take(), ": the count or the index is cut short"},
      {"ends at the end", withEntry(good, 1, size - 1, 1), ""},
      {"size past the end", withEntry(good, 1, lastOffset, 1694512090u),
       ": the entry 'shot' runs past the end of the file"},
      {"one byte past the end", withEntry(good, 1, lastOffset, size - lastOffset + 1),
       ": the entry 'shot' runs past the end of the file"},
      {"offset past the end", withEntry(good, 0, size + 1, 0), ": the entry 'a' runs past the end of the file"},
      {"offset and size wrap", withEntry(good, 0, 0xFFFFFFF0u, 0x20), ": the entry 'a' runs past the end of the file"},
  };
  const std::string path = install.file("data/valdremoor.snd");
  for (const Case& c : cases) {
    writeArchive(c.bytes);
    soundArchive archive;
    bool opened = archive.Open(path);
    EXPECT_EQ(opened, *c.problem == 0) << c.what;
    EXPECT_EQ(archive.GetProblem(), *c.problem ? path + c.problem : "") << c.what;
    // A refused archive reports no entries, so nothing from a half-read index can be looked up.
    EXPECT_EQ(archive.GetEntryCount(), opened ? 2u : 0u) << c.what;
  }
}

TEST_F(SoundTest, StartUpNamesTheEntryOfADamagedArchive) {
  std::vector<uint8_t> good = BuildSoundArchive({{"default", wav(10)}, {"shot", wav(10)}});
  writeArchive(withEntry(good, 1, uint32_t(good.size() - wav(10).size()), 1694512090u));
  // The offset equals the file size and the length is 7, so entry 0 of the disc's archive runs 7
  // bytes over.
  writeArchive(withEntry(good, 0, uint32_t(good.size()), 7), "data/valdremoorcd.snd");
  open();
  testing::internal::CaptureStderr();
  bool opened = OpenSoundArchives();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(opened);
  EXPECT_FALSE(gSoundArchive.IsOpen());
  EXPECT_NE(err.find("Message: " + install.file("data/valdremoor.snd") +
                     ": the entry 'shot' runs past the end of the file\n"),
            std::string::npos)
      << err;
  // The disc's archive is optional: a damaged one is told and left unused.
  writeArchive(good);
  testing::internal::CaptureStderr();
  opened = OpenSoundArchives();
  err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(opened);
  EXPECT_FALSE(gCdSoundArchive.IsOpen());
  EXPECT_NE(err.find(": the entry 'default' runs past the end of the file\n"), std::string::npos) << err;
  CloseSoundArchives();
}

}  // namespace
