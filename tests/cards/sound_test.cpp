// Sound effects on SDL's dummy sound driver: no mixer with "nosound", each
// sound loaded once, a full cache taking no more, the replay of the last
// sound, and the sounds of flying cards.
#include "cards/app/kvl_sound.h"
#include "cards/framework/grv_sound.h"
#include "cards/game/player_fields.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "zanthe/zanthe.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

namespace {

constexpr int16_t kPlaceSound = 5001;
constexpr int16_t kFlySound = 5003;
constexpr int16_t kFlyHomeSound = 5004;

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    gSoundCache.Clear();
    gLastSoundPlayed = 0;
    PlayerFields().soundOn = 1;
    PlayerFields().useWeaselVoice = 0;
  }
  void TearDown() override {
    gSoundCache.Clear();
    gLastSoundPlayed = 0;
    PlayerFields().useWeaselVoice = 0;
    PlayerFields().soundOn = 1;
  }
  static const KVLSoundCache::Slot& slot(int i) { return gSoundCache.slots[static_cast<size_t>(i)]; }

  cards_test::KitData kit;
};

TEST_F(Sound, NoSoundOpensNoMixerAndPlaysNothing) {
  zanthe_insertconfig("nosound", "1");
  InitSound(4);
  EXPECT_FALSE(gSDLMixerEnabled);
  KVLPlaySound(kPlaceSound);
  ASSERT_EQ(gSoundCache.numberUsed, 1);
  EXPECT_EQ(slot(0).sound->sound.sample, nullptr);
  EXPECT_EQ(slot(0).sound->sound.channel, -1);
  EXPECT_EQ(slot(0).sound->Play(0), -1);
}

TEST_F(Sound, ASoundIsLoadedOnceAndPlayedOnAFreeChannel) {
  kvl_test::OpenMixer mixer;
  ASSERT_TRUE(gSDLMixerEnabled);
  KVLPlaySound(kPlaceSound);
  KVLPlaySound(kPlaceSound);
  ASSERT_EQ(gSoundCache.numberUsed, 1);
  EXPECT_EQ(slot(0).useCount, 2);
  const KVLSound& sound = *slot(0).sound;
  EXPECT_EQ(sound.id, kPlaceSound);
  EXPECT_EQ(sound.kind, 2);
  ASSERT_NE(sound.sound.sample, nullptr);
  ASSERT_GE(sound.sound.channel, 0);
  EXPECT_EQ(Mix_GetChunk(sound.sound.channel), sound.sound.sample);
  // A sound the data does not have is kept without a sample.
  KVLPlaySound(4242);
  ASSERT_EQ(gSoundCache.numberUsed, 2);
  EXPECT_EQ(slot(1).sound->sound.sample, nullptr);
}

TEST_F(Sound, AFullCacheTakesNoMoreAndEvictsNothing) {
  kvl_test::OpenMixer mixer;
  ASSERT_NE(gSoundCache.CacheSound(kPlaceSound), nullptr);
  for (int16_t id = 20001; id < 20100; ++id) ASSERT_NE(gSoundCache.CacheSound(id), nullptr) << id;
  ASSERT_EQ(gSoundCache.numberUsed, 100);
  Mix_HaltChannel(-1);
  // The 101st distinct sound plays nothing.
  KVLPlaySound(kFlySound);
  EXPECT_EQ(gSoundCache.numberUsed, 100);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(gSoundCache.CacheSound(kFlySound), nullptr);
  // The cached ones still play.
  KVLPlaySound(kPlaceSound);
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(slot(0).useCount, 2);
}

TEST_F(Sound, TheLastSoundIsPlayedAgainOnlyWithSpokenComments) {
  kvl_test::OpenMixer mixer;
  KVLPlaySound(kPlaceSound);
  EXPECT_EQ(gLastSoundPlayed, kPlaceSound);
  KVLPlaySound(-1);
  EXPECT_EQ(slot(0).useCount, 1);
  PlayerFields().useWeaselVoice = 1;
  KVLPlaySound(-1);
  EXPECT_EQ(slot(0).useCount, 2);
  EXPECT_EQ(gLastSoundPlayed, kPlaceSound);
  // With sound off nothing is asked for at all.
  PlayerFields().soundOn = 0;
  KVLPlaySound(kFlySound);
  KVLPlaySound(-1);
  EXPECT_EQ(gLastSoundPlayed, kPlaceSound);
  EXPECT_EQ(gSoundCache.numberUsed, 1);
}

TEST_F(Sound, FlyingCardsSoundByTheirKind) {
  const struct {
    int16_t kind;
    int16_t sound;  // 0: none
  } cases[] = {{0, 0}, {1, 0}, {2, kFlySound}, {3, 0}, {4, kFlySound}, {5, kFlySound}, {6, kFlyHomeSound}, {9, kFlySound}};
  for (const auto& c : cases) {
    gLastSoundPlayed = 0;
    PlayAppropriateFlyingSound(c.kind);
    EXPECT_EQ(gLastSoundPlayed, c.sound) << "kind " << c.kind;
  }
}

}  // namespace
