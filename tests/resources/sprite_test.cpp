// DEF sprites: the entry format, type and group names, groups, shared
// frames, and the default sprite that stands in for damaged entries.
#include "game/resources/sprite.h"

#include "game/resources/def_entry.h"
#include "game/resources/palette.h"
#include "game/resources/sprite_frame.h"
#include "tests/resources/resources_fixture.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <set>

using namespace resources_testing;

namespace {

// Builds a frame whose stored box fills its full box, with one palette index in every pixel, so
// dataSize is width times height: 8 by 4 gives 32 bytes. The other fields keep their defaults. The
// size_t cast makes the product a size_t rather than an int.
DefFrame rawFrame(const std::string& name, int width, int height, uint8_t index) {
  DefFrame frame;
  frame.name = name;
  frame.fullWidth = frame.storedWidth = width;
  frame.fullHeight = frame.storedHeight = height;
  frame.data.assign(size_t(width) * height, index);
  frame.dataSize = uint32_t(frame.data.size());
  return frame;
}

// The entry is 8 by 4 whatever its frames measure. The groups are taken by value so that their
// frames can be moved out, and the pairs' first numbers become the group indices, which need not
// run on from one another.
DefEntry makeDef(int type, std::vector<std::pair<int, std::vector<DefFrame>>> groups) {
  DefEntry def;
  def.type = type;
  def.width = 8;
  def.height = 4;
  def.palette[20 * 3] = 255;  // entry 20 is red
  for (auto& [index, frames] : groups) def.groups.push_back({index, std::move(frames)});
  return def;
}

std::vector<uint8_t> bytesOfDef(const DefEntry& def) {
  ByteWriter out;
  def.write(out);
  return out.take();
}

TEST(DefEntry, WrittenAndReadBack) {
  DefEntry def = makeDef(kSpriteCreature, {{0, {rawFrame("a0", 8, 4, 20), rawFrame("a1", 8, 4, 21)}},
                                           {5, {rawFrame("b0", 2, 2, 22)}}});
  // Worked out, the size below is 784 + 50 + 33 + 64 + 64 + 36 = 1031 bytes. A group block is 16
  // bytes plus 17 for each frame (a 13-byte name and a 4-byte offset), and a frame is a 32-byte
  // header plus its pixels.
  std::vector<uint8_t> bytes = bytesOfDef(def);
  // Header, palette, the two group blocks, then the frames.
  ASSERT_EQ(bytes.size(), 784u + (16 + 2 * 17) + (16 + 17) + (32 + 32) + (32 + 32) + (32 + 4));
  // The first 16 bytes are four 32-bit numbers: the type, the width, the height and the number of
  // groups.
  ByteReader header(bytes);
  EXPECT_EQ(header.i32(), 66);
  EXPECT_EQ(header.i32(), 8);
  EXPECT_EQ(header.i32(), 4);
  EXPECT_EQ(header.i32(), 2);
  // The palette follows the 16-byte header with three bytes a colour, so the red of entry 20 lies
  // 60 bytes into it.
  EXPECT_EQ(bytes[16 + 60], 255);

  DefEntry back;
  ASSERT_TRUE(back.read(bytes));
  ASSERT_EQ(back.groups.size(), 2u);
  EXPECT_EQ(back.groups[1].index, 5);
  EXPECT_EQ(back.groups[0].frames[1].name, "a1");
  EXPECT_EQ(back.groups[0].frames[1].data, def.groups[0].frames[1].data);
  EXPECT_EQ(back.groups[1].frames[0].storedWidth, 2);

  // An entry without groups is valid. It is read into the object that still holds the creature's
  // two groups, so reading must also work on an entry already in use.
  DefEntry shortType = makeDef(kSpriteFrameType, {});
  EXPECT_TRUE(back.read(bytesOfDef(shortType)));
}

// Each case cuts a good entry short or changes one 32-bit field of it, so a refusal can be put
// down to that one damage.
TEST(DefEntry, HostileEntriesAreRefused) {
  std::vector<uint8_t> good = bytesOfDef(makeDef(kSpriteInterface, {{0, {rawFrame("f", 8, 4, 20)}}}));
  auto patched = [&](size_t at, uint32_t value) { return patchedU32(good, at, value); };
  // These offsets hold for one group with one frame: the block starts at 784, its frame's offset
  // field is at 813 and the frame header at 817. In that header the data size is at 0, the kind at
  // 4 and the stored width at 16. A stored width of 9 over 4 rows would need 36 bytes where 32 are
  // stored.
  const size_t group = 784, frameOffset = group + 16 + 13, frame = 784 + 16 + 17;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
      {"truncated frame", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"group index beyond the type", patched(group, 1)},
      {"negative group index", patched(group, 0xFFFFFFFF)},
      {"more blocks than groups", patched(12, 2)},
      {"huge frame count", patched(group + 4, 0x7FFFFFFF)},
      {"frame offset past the end", patched(frameOffset, 0xFFFFFFF0)},
      {"data size past the end", patched(frame, 100000)},
      {"unknown kind", patched(frame + 4, 7)},
      {"stored width beyond the data", patched(frame + 16, 9)},
      {"huge width", patched(frame + 16, 0x40000000)},
      {"kind 1 over raw bytes", patched(frame + 4, 1)},
      {"unknown type with a group", patched(0, 74)},
  };
  // The undamaged entry must be read first; otherwise the refusals below could come from a mistake
  // in the fixture.
  DefEntry def;
  EXPECT_TRUE(def.read(good));
  for (const Case& c : cases) EXPECT_FALSE(def.read(c.bytes)) << c.what;
}

// A group name is looked up within one type: "default" is group 0 of an interface sprite but
// unknown for a creature. Unknown names give -1, and unknown numbers give "?" rather than null.
TEST(SpriteNames, TypesAndGroups) {
  EXPECT_EQ(CSprite::GroupFromName(kSpriteCreature, "cs_postwalk"), 21);
  EXPECT_EQ(CSprite::GroupFromName(kSpriteHero, "hs_turn_s_se"), 17);
  EXPECT_EQ(CSprite::GroupFromName(kSpriteCombatHero, "chs_cast"), 4);
  EXPECT_EQ(CSprite::GroupFromName(kSpriteInterface, "default"), 0);
  EXPECT_EQ(CSprite::GroupFromName(kSpriteCreature, "default"), -1);
  EXPECT_STREQ(CSprite::TypeName(72), "SpriteFrame");
  EXPECT_STREQ(CSprite::TypeName(74), "?");
  EXPECT_EQ(CSprite::TypeFromName("combathero"), 73);
  EXPECT_EQ(CSprite::TypeFromName("spritedef"), -1);
  EXPECT_STREQ(CSprite::GroupName(kSpriteTileset, 7), "default");
  EXPECT_STREQ(CSprite::GroupName(kSpriteCreature, 22), "?");
  EXPECT_STREQ(CSprite::GroupName(kSpriteHero, 0), "hs_stand_n");
}

TEST(Sprite, GroupsAndFullLists) {
  CSprite sprite("made", kSpriteCreature, 8, 8);
  // The second argument is the room for frames in the group. With room for one, the second
  // AddFrame to group 0 returns 0 and leaves slot 1 empty.
  for (int g : {0, 1, 2}) sprite.AddGroup(g, 1);
  // The loop runs on to groups that were not added, to show that asking about them gives false.
  for (int g = 0; g < 25; ++g) EXPECT_EQ(sprite.HasGroup(g), g <= 2) << g;
  EXPECT_EQ(sprite.FrameCount(5), 0);
  CSpriteFrame frame("f", 0);
  EXPECT_EQ(sprite.AddFrame(0, &frame), 1);
  EXPECT_EQ(sprite.AddFrame(0, &frame), 0) << "the list is full";
  EXPECT_EQ(sprite.AddFrame(7, &frame), 0);
  EXPECT_EQ(sprite.GetFrame(0, 1), nullptr);
}

// Entries go into the archive first and open() comes after them. A test then works through
// ResourceManager, which looks the entries up by name.
class SpriteGetterTest : public ArchiveTest {
 protected:
  void addDef(const std::string& name, const DefEntry& def) { addDefBytes(name, bytesOfDef(def)); }
  // A failed ASSERT leaves only this helper, not the test that called it; the failure is still
  // recorded.
  void addDefBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(sprites.Add(name, 1, bytes, true));
  }
  // The default's frame is 3 by 3 while the other sprites' frames here are 8 by 4, so a stored
  // width of 3 shows that the default was used.
  void addDefault() { addDef("default.def", makeDef(kSpriteInterface, {{0, {rawFrame("dflt", 3, 3, 30)}}})); }
  // "one.def" with the frames "shared" and "own1", "two.def" with "shared"
  // alone, and the default.
  void openTwoSharingAFrame() {
    addDefault();
    addDef("one.def", makeDef(kSpriteInterface, {{0, {rawFrame("shared", 8, 4, 20), rawFrame("own1", 8, 4, 21)}}}));
    addDef("two.def", makeDef(kSpriteInterface, {{0, {rawFrame("shared", 8, 4, 20)}}}));
    open();
  }
};

TEST_F(SpriteGetterTest, SharedFramesOutliveOneSprite) {
  openTwoSharingAFrame();
  CSprite* one = ResourceManager::GetSprite("one.def");
  // The name is given in capitals although the entry was added as "two.def": lookup ignores case.
  CSprite* two = ResourceManager::GetSprite("TWO.DEF");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  // Both sprites point to one frame object, matched by its name "shared", and each holds a
  // reference to it. The cache then counts four things: two sprites, the shared frame and "own1".
  EXPECT_EQ(one->GetFrame(0, 0), two->GetFrame(0, 0));
  EXPECT_EQ(one->GetFrame(0, 0)->GetRefCount(), 2);
  EXPECT_EQ(ResourceManager::CacheCount(), 4u);
  EXPECT_EQ(one->GetPaletteColor(20), 0xF800);

  // This drops the shared frame from two references to one, while "own1" had only this sprite and
  // goes with it.
  ResourceManager::ReleaseSprite(one);
  EXPECT_EQ(ResourceManager::CacheCount(), 2u) << "the sprite and its own frame went";
  uint16_t pixels[8 * 4] = {};
  // Drawing through the remaining sprite shows that the shared frame's pixels are still there. The
  // 16 is the length in bytes of a row of eight 16-bit pixels, and 0xF800 is full red in 5-6-5
  // form.
  two->DrawFrame(0, 0, 0, 0, 8, 4, pixels, 0, 0, 8, 4, 16, false, true);
  EXPECT_EQ(pixels[0], 0xF800);
  ResourceManager::ReleaseSprite(two);
  EXPECT_EQ(ResourceManager::CacheCount(), 0u);
}

// A window that outlives the cache still holds its sprite: the shutdown
// leaves the sprite and its frames alive until that holder lets go, and
// the last release frees each once (clean under the address sanitizer).
TEST_F(SpriteGetterTest, ASpriteHeldAcrossTheShutdownLivesUntilItsLastRelease) {
  openTwoSharingAFrame();
  CSprite* held = ResourceManager::GetSprite("one.def");
  CSprite* twice = ResourceManager::GetSprite("two.def");
  // The returned pointer is dropped on purpose: the call adds a second reference to the same
  // sprite, so "two.def" needs two releases below.
  ResourceManager::GetSprite("two.def");
  ASSERT_NE(held, nullptr);
  ASSERT_NE(twice, nullptr);
  ResourceManager::Shutdown();
  EXPECT_EQ(ResourceManager::CacheCount(), 0u);
  EXPECT_EQ(ResourceManager::Find("one.def"), nullptr) << "no longer found by name";
  EXPECT_EQ(ResourceManager::HeldAfterShutdownCount(), 4u) << "both sprites and both frames";

  // Still drawn whole after the shutdown.
  uint16_t pixels[8 * 4] = {};
  // Frame 1 is "own1", filled with index 21, so the first pixel must be that palette colour.
  held->DrawFrame(0, 1, 0, 0, 8, 4, pixels, 0, 0, 8, 4, 16, false, true);
  EXPECT_EQ(pixels[0], held->GetPaletteColor(21));
  ResourceManager::ReleaseSprite(held);
  EXPECT_EQ(ResourceManager::HeldAfterShutdownCount(), 2u) << "the sprite and its own frame went";
  // This gives back one of the two references, so the sprite and the shared frame both stay until
  // the next release.
  ResourceManager::ReleaseSprite(twice);
  EXPECT_EQ(ResourceManager::HeldAfterShutdownCount(), 2u) << "held once more";
  ResourceManager::ReleaseSprite(twice);
  EXPECT_EQ(ResourceManager::HeldAfterShutdownCount(), 0u);
}

TEST_F(SpriteGetterTest, DamagedAndMissingEntriesGiveTheDefault) {
  addDefault();
  std::vector<uint8_t> bad = bytesOfDef(makeDef(kSpriteInterface, {{0, {rawFrame("bad0", 8, 4, 20)}}}));
  // Byte 784 is the index field of the first group block, and an interface sprite has no group 9.
  bad[784] = 9;  // a group index the type does not have
  addDefBytes("bad.def", bad);
  // At 300 bytes the entry ends inside the palette, which runs from byte 16 to byte 784.
  addDefBytes("cut.def", std::vector<uint8_t>(bad.begin(), bad.begin() + 300));
  open();
  testing::internal::CaptureStderr();
  for (const char* name : {"bad.def", "cut.def", "missing.def"}) {
    CSprite* sprite = ResourceManager::GetSprite(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_STREQ(sprite->GetName(), name);
    EXPECT_EQ(sprite->GetStoredWidth(0, 0), 3) << "the default's frame";
    ResourceManager::ReleaseSprite(sprite);
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ResourceManager::GetSprite could not read the 'sprite' resource 'bad.def' in the file "
                     "'data/qzsprite.lod'."),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("could not find the 'sprite' resource 'missing.def'"), std::string::npos) << err;
  EXPECT_EQ(ResourceManager::CacheCount(), 0u);
}

TEST_F(SpriteGetterTest, KitSpritesOfEveryKindLoad) {
  // Without this wrapper a fatal failure inside openKit would end only that call, and the test
  // would go on without its archive.
  ASSERT_NO_FATAL_FAILURE(openKit());
  // Both sets collect over the whole archive, so the comparisons at the end prove that the kit
  // covers all four frame kinds and the eight listed types.
  std::set<int> kinds, types;
  for (size_t i = 0; i < gSpriteArchive.GetEntryCount(); ++i) {
    std::string name = gSpriteArchive.GetEntryAt(i).name;
    if (name.find(".def") == std::string::npos && name.find(".DEF") == std::string::npos) continue;
    // The output is captured afresh for each sprite, so a message is reported with the name of the
    // entry that caused it.
    testing::internal::CaptureStderr();
    CSprite* sprite = ResourceManager::GetSprite(name.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
    ASSERT_NE(sprite, nullptr) << name;
    types.insert(sprite->GetType());
    for (int g = 0; g < sprite->GetGroupCount(); ++g) {
      for (int f = 0; f < sprite->FrameCount(g); ++f) {
        ASSERT_TRUE(sprite->GetFrame(g, f)->IsValid()) << name;
        kinds.insert(sprite->GetFrame(g, f)->GetKind());
      }
    }
    // Each sprite is released before the next is fetched; one left out would show in the final
    // cache count.
    ResourceManager::ReleaseSprite(sprite);
  }
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(types, (std::set<int>{64, 66, 67, 68, 69, 70, 71, 73}));
  EXPECT_EQ(ResourceManager::CacheCount(), 0u);
}

}  // namespace
