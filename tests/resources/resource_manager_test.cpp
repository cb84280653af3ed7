// The resource manager over real archives: the shared cache, defaults for
// missing and damaged entries, private requests, releases and reports.
#include "game/resources/resource_manager.h"

#include "game/resources/bitmap16.h"
#include "game/resources/bitmap24.h"
#include "game/resources/bitmap8.h"
#include "game/resources/lod_writer.h"
#include "game/resources/palette.h"
#include "game/resources/picture_entry.h"
#include "tests/resources/resources_fixture.h"
#include "tests/support/test_support.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace testing_support;

namespace {

// The pixels share one palette index, and just that index's three bytes are set here, from offset
// index * 3, so index 9 fills bytes 27 to 29. The colour goes in red first, the reverse of
// picture24: {255, 0, 0} comes back as 0xF800 in the tests below.
std::vector<uint8_t> picture8(int width, int height, uint8_t index, std::array<uint8_t, 3> colour) {
  PictureEntry entry;
  entry.width = width;
  entry.height = height;
  entry.pixels.assign(size_t(width) * height, index);
  std::copy(colour.begin(), colour.end(), entry.palette.begin() + index * 3);
  ByteWriter out;
  entry.write(out, 1);
  return out.take();
}

// Each pixel is stored as blue, green, red, so {255, 0, 0} is blue here although the same triple
// means red to picture8. The 3 handed to write is the number of bytes per pixel, where picture8
// hands over 1.
std::vector<uint8_t> picture24(int width, int height, std::array<uint8_t, 3> bgr) {
  PictureEntry entry;
  entry.width = width;
  entry.height = height;
  for (int i = 0; i < width * height; ++i) entry.pixels.insert(entry.pixels.end(), bgr.begin(), bgr.end());
  ByteWriter out;
  entry.write(out, 3);
  return out.take();
}

// A palette entry holds four bytes per colour, so colour 20 starts at byte 80. The tests read it
// back as GetColors()[20] from a 16-bit palette, but as bytes 60 to 62 from a 24-bit one, which
// has three bytes per colour.
std::vector<uint8_t> palette(std::array<uint8_t, 3> colourOf20) {
  PaletteEntry entry;
  std::copy(colourOf20.begin(), colourOf20.end(), entry.entries.begin() + 20 * 4);
  ByteWriter out;
  entry.write(out);
  return out.take();
}

// The search resumes one character after each hit, not after its end, so overlapping matches count
// as well: "aa" is found twice in "aaa". The report texts looked for here cannot overlap
// themselves.
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A resource that says when it is deleted.
struct Probe : resource {
  // Belongs to the test and has to outlive the probe, because the destructor writes through it.
  // The tests therefore declare their flags before the probes.
  bool* deleted;
  Probe(const char* name, bool* flag) : resource(name, kResourceData), deleted(flag) {}
  ~Probe() override { *deleted = true; }
};

class ResourceManagerTest : public resources_testing::ArchiveTest {
 protected:
  // Has to run before open(), which writes the archives to disk from what the writers hold at that
  // moment. The default pictures are 3 by 2, a size no other picture in these tests has, so a
  // width of 3 proves that a default was handed out. Both are blue, once as red-green-blue and
  // once as blue-green-red.
  void addDefaults() {
    bitmaps.Add("default.pcx", 1, picture8(3, 2, 9, {0, 0, 255}), true);
    bitmaps.Add("dfault24.pcx", 1, picture24(3, 2, {255, 0, 0}), true);
    bitmaps.Add("default.pal", 1, palette({8, 8, 8}), false);
  }
};

TEST_F(ResourceManagerTest, TwoGetsShareOneObjectAndTheLastReleaseFreesIt) {
  addDefaults();
  bitmaps.Add("pic.pcx", 1, picture8(4, 4, 1, {255, 0, 0}), true);
  open();
  Bitmap816* first = ResourceManager::GetBitmap8("pic.pcx");
  // The other spelling must hit the same cache entry, since names are compared without regard to
  // case. The hit adds a reference, so each of the two gets needs its own release.
  Bitmap816* second = ResourceManager::GetBitmap8("PIC.PCX");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetRefCount(), 2);
  EXPECT_EQ(first->GetWidth(), 4);
  // Colour 1 is pure red, which fills the top five bits of a 5-6-5 pixel: 0xF800. In the 24-bit
  // palette the same colour begins at byte 1 * 3.
  EXPECT_EQ(first->GetPalette16().GetColors()[1], 0xF800);
  EXPECT_EQ(first->GetPalette24().GetColors()[3], 255);
  ResourceManager::Release(first);
  EXPECT_EQ(ResourceManager::CacheCount(), 1u);
  ResourceManager::Release(second);
  EXPECT_EQ(ResourceManager::CacheCount(), 0u);

  bool deleted = false;
  auto* probe = new Probe("probe", &deleted);
  ResourceManager::Add(probe);
  EXPECT_EQ(ResourceManager::Find("PROBE"), probe);
  // After the Add and the Find the count stands at 2, so the first release must leave the probe
  // alive and the second must delete it and drop its entry.
  EXPECT_EQ(probe->GetRefCount(), 2);
  ResourceManager::Release(probe);
  EXPECT_FALSE(deleted);
  ResourceManager::Release(probe);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(ResourceManager::Find("probe"), nullptr);
}

TEST_F(ResourceManagerTest, UnnamedAndUncachedObjectsStayWithTheirOwners) {
  open();
  TPalette16 unnamed;
  // The palette lives on the stack, so a delete inside Release would be fatal. An object without a
  // name has its count lowered, from 0 to -1, and is otherwise left to its owner.
  ResourceManager::Release(&unnamed);
  EXPECT_EQ(unnamed.GetRefCount(), -1);

  bool cachedDeleted = false, strayDeleted = false;
  auto* cached = new Probe("same", &cachedDeleted);
  ResourceManager::Add(cached);
  Probe stray("same", &strayDeleted);
  // With this reference the release below brings the count to exactly 0, the point at which a
  // cached object would be deleted. The stray must survive it because the cache entry under its
  // name points to a different object, and that entry must stay as well.
  stray.AddRef();
  ResourceManager::Release(&stray);
  EXPECT_FALSE(cachedDeleted) << "another object under the same name is not the cached one";
  EXPECT_EQ(ResourceManager::Find("same"), cached);
  ResourceManager::FlushCache();
  EXPECT_TRUE(cachedDeleted);
  EXPECT_FALSE(strayDeleted);
}

TEST_F(ResourceManagerTest, AMissingPictureIsTheDefaultUnderTheRequestedNameWithOneReport) {
  addDefaults();
  open();
  testing::internal::CaptureStderr();
  Bitmap816* missing = ResourceManager::GetBitmap8("nothere.pcx");
  // The first miss stored the default under the requested name, so this request, spelled
  // differently, is an ordinary cache hit. It adds a reference and reports nothing, and the object
  // keeps the spelling of the first request.
  Bitmap816* again = ResourceManager::GetBitmap8("NotHere.pcx");
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing, again);
  EXPECT_STREQ(missing->GetName(), "nothere.pcx");
  EXPECT_EQ(missing->GetWidth(), 3);
  EXPECT_EQ(missing->GetRefCount(), 2);
  // Comparing the whole captured text, not searching in it, also proves that the second request
  // added no line of its own.
  EXPECT_EQ(err,
            "Message: ResourceManager::GetBitmap8 could not find the 'bitmap8' resource 'nothere.pcx' in the file "
            "'data/qzbitmap.lod'.\n");

  testing::internal::CaptureStderr();
  Bitmap24Bit* missing24 = ResourceManager::GetBitmap24("no24.pcx");
  // 16-bit pictures are made from 24-bit entries, so the report for this miss names the 'bitmap24'
  // resource and the default comes from the 24-bit default picture.
  Bitmap16Bit* missing16 = ResourceManager::GetBitmap16("no16.pcx");
  TPalette16* missingPalette = ResourceManager::GetPalette("no.pal");
  err = testing::internal::GetCapturedStderr();
  ASSERT_NE(missing24, nullptr);
  ASSERT_NE(missing16, nullptr);
  ASSERT_NE(missingPalette, nullptr);
  // Pixel (2, 1) is the last one of the 3 by 2 default. Its blue of 255 fills the low five bits,
  // giving 0x001F.
  EXPECT_EQ(*missing16->GetPixelAddress(2, 1), 0x001F) << "the 24-bit default, converted";
  // The default palette's colour 20 is {8, 8, 8}. In 5-6-5 that is red 1, green 2 and blue 1, so
  // 0x0800 + 0x0040 + 0x0001 = 0x0841.
  EXPECT_EQ(missingPalette->GetColors()[20], 0x0841);
  EXPECT_EQ(count(err, "GetBitmap24 could not find the 'bitmap24' resource 'no24.pcx'"), 1u) << err;
  EXPECT_EQ(count(err, "GetBitmap16 could not find the 'bitmap24' resource 'no16.pcx'"), 1u) << err;
  EXPECT_EQ(count(err, "GetPalette could not find the 'palette' resource 'no.pal'"), 1u) << err;
}

TEST_F(ResourceManagerTest, NamesThatAgreeInTheirFirstTwelveCharactersShareAnEntry) {
  addDefaults();
  open();
  testing::internal::CaptureStderr();
  Bitmap816* a = ResourceManager::GetBitmap8("longname1234.pcx");
  // Both names are cut to "longname1234" and compared without case, so the differing extensions
  // are lost and the second request finds the first one's object. Neither name is in the archive,
  // so what they share is the default picture.
  Bitmap816* b = ResourceManager::GetBitmap8("LONGNAME1234.other");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(a, b);
  EXPECT_STREQ(a->GetName(), "longname1234");
}

TEST_F(ResourceManagerTest, ADamagedPictureIsRefusedForTheDefault) {
  addDefaults();
  std::vector<uint8_t> shortData = picture8(10, 10, 1, {1, 2, 3});
  // The 100 pixels of the 10 by 10 picture put 100 in the low byte of the length, which comes
  // first, so this one byte is enough to make length and size disagree.
  shortData[0] = 50;  // claims 50 pixel bytes for 100 pixels
  bitmaps.Add("short.pcx", 1, shortData, true);
  open();
  testing::internal::CaptureStderr();
  Bitmap816* picture = ResourceManager::GetBitmap8("short.pcx");
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(picture, nullptr);
  // A width of 3 and not 10 shows that nothing of the damaged entry was used. The report says
  // "could not read", which sets a damaged entry apart from a missing one, yet the default still
  // goes by the requested name.
  EXPECT_EQ(picture->GetWidth(), 3) << "the default";
  EXPECT_STREQ(picture->GetName(), "short.pcx");
  EXPECT_EQ(count(err, "GetBitmap8 could not read the 'bitmap8' resource 'short.pcx'"), 1u) << err;
}

TEST_F(ResourceManagerTest, WithoutADefaultTheGetterReportsTwiceAndGivesNothing) {
  open();
  testing::internal::CaptureStderr();
  EXPECT_EQ(ResourceManager::GetBitmap8("nothere.pcx"), nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  // Both reports carry the requested name, so the failed fallback is not reported under the name
  // of the default picture.
  EXPECT_EQ(count(err, "GetBitmap8 could not find the 'bitmap8' resource 'nothere.pcx'"), 2u) << err;
  EXPECT_EQ(ResourceManager::CacheCount(), 0u);

  Bitmap16Bit target(4, 4);
  testing::internal::CaptureStderr();
  // GetBackdrop returns nothing, so its report is the one sign of failure. It appears once, where
  // the getter above reports twice.
  ResourceManager::GetBackdrop("nothere.pcx", target);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(err, "GetBackdrop could not find the 'bitmap8' resource 'nothere.pcx'"), 1u) << err;
}

TEST_F(ResourceManagerTest, AHitOfAnotherClassIsRefused) {
  addDefaults();
  bitmaps.Add("game.pal", 1, palette({255, 255, 255}), false);
  open();
  // From here on this variable hides the palette() helper, so every entry has to be built before
  // this line.
  TPalette16* palette = ResourceManager::GetPalette("game.pal");
  ASSERT_NE(palette, nullptr);
  testing::internal::CaptureStderr();
  // The cache is keyed by name alone, so this request hits the palette. The answer is a null
  // pointer and not the default picture, and the count checked below must still be 1: a refused
  // request may not leave a reference behind that nobody would release.
  EXPECT_EQ(ResourceManager::GetBitmap8("GAME.PAL"), nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("GetBitmap8 refused 'GAME.PAL'"), std::string::npos) << err;
  EXPECT_EQ(palette->GetRefCount(), 1);
  EXPECT_EQ(ResourceManager::GetPalette("game.pal"), palette);
}

TEST_F(ResourceManagerTest, PrivateRequestsStayOutOfTheCache) {
  addDefaults();
  bitmaps.Add("game.pal", 1, palette({255, 255, 255}), false);
  bitmaps.Add("pic24.pcx", 1, picture24(2, 2, {0, 255, 0}), true);
  open();
  // The second argument asks for an object of the caller's own. It starts with a count of 0, is
  // not entered in the cache, and has to be deleted by the caller instead of released.
  TPalette16* privatePalette = ResourceManager::GetPalette("game.pal", true);
  Bitmap16Bit* privatePicture = ResourceManager::GetBitmap16("pic24.pcx", true);
  ASSERT_NE(privatePalette, nullptr);
  ASSERT_NE(privatePicture, nullptr);
  EXPECT_EQ(privatePalette->GetRefCount(), 0);
  EXPECT_EQ(privatePalette->GetColors()[20], 0xFFFF);
  EXPECT_EQ(*privatePicture->GetPixelAddress(1, 1), 0x07E0);
  EXPECT_EQ(ResourceManager::CacheCount(), 0u);

  // An earlier private request must not satisfy a shared one, so this get makes a second object.
  // That is why deleting the private palette below leaves the cached one intact.
  TPalette16* cached = ResourceManager::GetPalette("game.pal");
  EXPECT_NE(cached, privatePalette);
  EXPECT_EQ(cached->GetRefCount(), 1);
  delete privatePalette;
  delete privatePicture;

  // This getter has no private form in use here: its result is the caller's to delete. The cache
  // count of 1 below is the 16-bit palette of the same name.
  TPalette24* palette24 = ResourceManager::GetPalette24("game.pal");
  ASSERT_NE(palette24, nullptr);
  EXPECT_STREQ(palette24->GetName(), "game.pal");
  EXPECT_EQ(palette24->GetColors()[60], 255);
  EXPECT_EQ(ResourceManager::CacheCount(), 1u) << "24-bit palettes are never cached";
  delete palette24;
}

TEST_F(ResourceManagerTest, GenericResourcesMustBeDataEntries) {
  bitmaps.Add("table.bin", 1, std::vector<uint8_t>{1, 2, 3}, true);
  bitmaps.Add("text.txt", 2, std::vector<uint8_t>{'a'}, false);
  open();
  TGenericResource* table = ResourceManager::GetResource("TABLE.BIN");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetSize(), 3u);
  EXPECT_EQ(table->GetData()[2], 3);
  EXPECT_EQ(ResourceManager::BitmapEntrySize("table.bin"), 3);
  EXPECT_EQ(ResourceManager::BitmapEntrySize("none"), -1);

  testing::internal::CaptureStderr();
  // The entry exists, but with type 2 and not the type 1 of the table, and it is refused with the
  // same report as a name that is not in the archive.
  EXPECT_EQ(ResourceManager::GetResource("text.txt"), nullptr);
  EXPECT_EQ(ResourceManager::GetResource("none.bin"), nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(err, "GetResource could not find the 'data' resource 'text.txt'"), 1u) << err;
  EXPECT_EQ(count(err, "GetResource could not find the 'data' resource 'none.bin'"), 1u) << err;

  uint8_t bytes[3];
  // An entry must be selected before it can be read. The read gives 0 on success; after the failed
  // selection in the sprite archive, which holds no entries here, it gives -1.
  ASSERT_TRUE(ResourceManager::SelectBitmapEntry("table.bin"));
  EXPECT_EQ(ResourceManager::ReadBitmapEntry(bytes, 3), 0);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_FALSE(ResourceManager::SelectSpriteEntry("table.bin"));
  EXPECT_EQ(ResourceManager::ReadSpriteEntry(bytes, 1), -1);
}

TEST_F(ResourceManagerTest, BackdropsAreDrawnWholeAtTheTopLeft) {
  addDefaults();
  bitmaps.Add("back.pcx", 1, picture8(2, 2, 0, {255, 0, 0}), true);
  bitmaps.Add("back24.pcx", 1, picture24(2, 2, {0, 0, 255}), true);
  open();
  Bitmap16Bit target(3, 3);
  // The target is one pixel larger each way than the pictures and filled with 7, so pixel (2, 2)
  // still being 7 shows that nothing was drawn outside the 2 by 2 area.
  target.FillRect(0, 0, 3, 3, 7);
  ResourceManager::GetBackdrop("back.pcx", target);
  EXPECT_EQ(*target.GetPixelAddress(0, 0), 0xF800) << "index 0 is drawn: no transparency";
  EXPECT_EQ(*target.GetPixelAddress(1, 1), 0xF800);
  EXPECT_EQ(*target.GetPixelAddress(2, 2), 7);
  ResourceManager::GetBackdrop24("back24.pcx", target);
  EXPECT_EQ(*target.GetPixelAddress(1, 0), 0xF800);
  EXPECT_EQ(ResourceManager::CacheCount(), 0u) << "released after drawing";
}

TEST_F(ResourceManagerTest, TheColourBoostAndTheRefresh) {
  addDefaults();
  bitmaps.Add("pale.pal", 1, palette({100, 60, 60}), false);
  open();
  TPalette16* plain = ResourceManager::GetPalette("pale.pal");
  uint16_t before = plain->GetColors()[20];
  // Spoils the cached colour in place. Just a fresh read of the archive entry can bring the old
  // value back, so the comparison below cannot pass by accident.
  plain->GetColors()[20] = 0;
  ResourceManager::RefreshColors();
  EXPECT_EQ(plain->GetColors()[20], before) << "a cached palette reads its entry again";

  // The switch is a global. The fixture clears it before and after each test, so a failure further
  // down cannot carry the boost into the next test.
  gColorBoost = true;
  ResourceManager::RefreshColorsBoosted();
  EXPECT_NE(plain->GetColors()[20], before);
  // Built while the boost is on. Colour 20 was {100, 60, 60}, so byte 60 is its red, which must
  // rise above 100, and byte 61 its green, which must fall below 60.
  TPalette24* boosted = ResourceManager::GetPalette24("pale.pal");
  EXPECT_GT(boosted->GetColors()[60], 100) << "brighter";
  EXPECT_LT(boosted->GetColors()[61], 60) << "more saturated";
  delete boosted;
}

TEST_F(ResourceManagerTest, DumpCacheListsEveryEntryInKeyOrder) {
  addDefaults();
  open();
  // Neither name is in the archive, so both gets report a miss. The capture just keeps those lines
  // out of the test output.
  testing::internal::CaptureStderr();
  ResourceManager::GetBitmap8("Zeta.pcx");
  ResourceManager::GetPalette("alpha.pal");
  ResourceManager::GetPalette("alpha.pal");
  testing::internal::GetCapturedStderr();
  std::string path = install.file("dump.txt");
  ASSERT_TRUE(ResourceManager::DumpCache(path.c_str()));
  // Each line gives the key, the object's own name, a hexadecimal number and the reference count,
  // 2 for the palette requested twice. Sorting ignores case: by plain character codes "Zeta" would
  // come before "alpha".
  EXPECT_EQ(readText(path),
            "    alpha.pal:     alpha.pal 0x00000060 2\n"
            "     Zeta.pcx:      Zeta.pcx 0x00000010 1\n");
  EXPECT_FALSE(ResourceManager::DumpCache("/nonexistent/dump.txt"));
}

TEST_F(ResourceManagerTest, AMissingArchiveCannotBeOpened) {
  // open() is not called, so the private installation folder holds no archives at all.
  ResourceManager::SetResourcePath("data/");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ResourceManager::OpenArchives(true, true));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("qzbitmap.lod"), std::string::npos) << err;
  EXPECT_EQ(err.find("qzsprite.lod"), std::string::npos) << "it stops at the first";
  EXPECT_FALSE(ResourceManager::ArchivesOpen());
}

}  // namespace
