// Samples, sound archives and the sound manager on SDL's dummy audio
// driver: the decoded-sample cache, channel stealing in the groups, volume
// factors, music names, silent play, and damaged archives.
#include "game/resources/sample.h"
#include "game/resources/sound_manager.h"

#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "tests/resources/resources_fixture.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <SDL.h>

using namespace resources_testing;

namespace {

uint32_t gNow = 70000;

// A WAV of silence long enough to be still playing when the test looks.
std::vector<uint8_t> wav(int milliseconds) {
  int frames = 22050 * milliseconds / 1000;
  ByteWriter out;
  out.bytes("RIFF", 4);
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

  void start(int samples = 17) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    files.emplace_back("default", wav(100));
    for (int i = 0; i < samples; ++i) files.emplace_back("s" + std::to_string(i), wav(5000));
    writeArchive(BuildSoundArchive(files));
    open();
    ASSERT_TRUE(OpenSoundArchives());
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

  sample* get(int i) { return ResourceManager::GetSample(("s" + std::to_string(i) + ".wav").c_str()); }

  void TearDown() override {
    gSoundManager = nullptr;
    manager.reset();
    gNoSound = false;
    CloseSoundArchives();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SetShellClock({});
    ArchiveTest::TearDown();
  }
};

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

TEST_F(SoundTest, GroupsTakeFreeChannelsThenStealOrGiveUp) {
  ASSERT_NO_FATAL_FAILURE(start());
  std::vector<int> channels;
  for (int i = 0; i < 6; ++i) {
    sample* s = get(i);
    s->group = 1;
    channels.push_back(manager->PlaySample(s, 0));
    gNow += 5;
    ResourceManager::Release(s);
  }
  EXPECT_EQ(channels, (std::vector<int>{2, 3, 4, 5, 2, 3}));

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

TEST_F(SoundTest, VolumeFactors) {
  struct Case {
    int setting, base, mixerVolume;
  } cases[] = {{10, 127, 128}, {1, 127, 25}, {0, 127, 0}, {11, 127, 0}, {5, 1, 1}, {9, 60, 60}};
  for (const Case& c : cases) {
    gPreferences.effectsVolume = c.setting;
    EXPECT_EQ(int(soundManager::VolumeFactor(c.base, soundManager::kEffectsVolume) * 128), c.mixerVolume)
        << c.setting << " " << c.base;
  }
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
  manager->ApplyEffectsVolume();
  EXPECT_EQ(manager->QueryChannel(channel, 1), 128);
  gPreferences.effectsVolume = 0;
  manager->ApplyEffectsVolume();
  EXPECT_EQ(manager->QueryChannel(channel, 1), 0);
  EXPECT_EQ(manager->PlaySample(s, 0), 0) << "effects off: nothing plays";
  ResourceManager::Release(s);
}

TEST_F(SoundTest, MusicNamesAndMissingTracks) {
  ASSERT_NO_FATAL_FAILURE(start());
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
  gSoundGameHooks.combatOpen = [] { return true; };
  manager->StopMusic();
  manager->RefreshMusic();
  EXPECT_EQ(manager->LastMusicName().substr(0, 7), "combat0");
  gSoundGameHooks = {};
  gPreferences.musicVolume = 0;
  manager->PlayMusic("Snow", 0, false);
  EXPECT_NE(manager->LastMusicName(), "Snow") << "music off: nothing is asked for";
}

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
  // The last entry claims more bytes than the file holds.
  ByteWriter patched;
  patched.bytes(archive.data(), 4 + 2 * 48 + 44);
  patched.u32(1000000);
  patched.bytes(archive.data() + 4 + 2 * 48 + 48, archive.size() - (4 + 2 * 48 + 48));
  writeArchive(patched.take());
  open();
  ASSERT_TRUE(OpenSoundArchives());
  testing::internal::CaptureStderr();
  sample* missing = ResourceManager::GetSample("nothere.wav");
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
  for (sample* s : {missing, cut, good}) ResourceManager::Release(s);
}

TEST_F(SoundTest, DamagedArchivesAreRefused) {
  ByteWriter huge;
  huge.i32(0x7FFFFFFF);
  huge.zeros(48);
  writeArchive(huge.take());
  soundArchive archive;
  EXPECT_FALSE(archive.Open(install.file("data/valdremoor.snd")));
  ByteWriter negative;
  negative.i32(-1);
  writeArchive(negative.take());
  EXPECT_FALSE(archive.Open(install.file("data/valdremoor.snd")));
  writeArchive(BuildSoundArchive({{"a", wav(10)}}));
  EXPECT_TRUE(archive.Open(install.file("data/valdremoor.snd")));
  EXPECT_EQ(archive.GetEntryCount(), 1u);
}

}  // namespace
