// The background manager: its lists built from the kit's pictures and
// gradient texts or from pictures of the test's own, their records in the
// preferences file, opening by name and index with the fall-back to the
// first pattern, random choices kept or drawn anew and never stuck on
// empty lists, the 262-byte entry, and the readers of gradient texts and
// picture sizes.
#include "cards/app/background_manager.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_services.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "tests/cards/background_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using background_test::xpmHeader;

namespace {

// The time fakeClock reports. It stands still unless a test assigns it, so the test decides what
// the clock says at each draw.
uint32_t gMs = 0;
uint32_t fakeClock() { return gMs; }

// Keeps the order and any duplicates, so comparing the result checks the places in a list as well
// as its names.
std::vector<std::string> namesOf(const std::vector<BGInfo>& list) {
  std::vector<std::string> names;
  for (const BGInfo& entry : list) names.push_back(entry.name);
  return names;
}

// Reads entries laid end to end, as a list's record stores them. Stopping at the first entry that
// read refuses means a cut-off tail shows up as a missing name, and the loop cannot spin on bytes
// nobody consumes.
std::vector<BGInfo> decode(const std::vector<uint8_t>& bytes) {
  std::vector<BGInfo> entries;
  ByteReader in(bytes);
  while (in.remaining() > 0) {
    BGInfo entry;
    if (!entry.read(in)) break;
    entries.push_back(entry);
  }
  return entries;
}

// Goes to the open database file and not to gPrefsData, so the tests see what was really saved and
// not what is merely held in memory.
PrefsData storedPrefs() {
  std::vector<uint8_t> bytes;
  gDatabaseFile.ReadAlloc(kPrefsType, 0, bytes);
  PrefsData prefs;
  ByteReader in(bytes);
  prefs.read(in);
  return prefs;
}

// Each test gets fresh data, whose constructor opens the preferences file and sets up the player
// before the body runs. The lists are not built here: a test calls IBGManager itself, after it has
// changed the pictures it wants changed.
class Backgrounds : public ::testing::Test {
 protected:
  // Takes fakeClock out again, since the clock is global and would otherwise stay frozen for
  // whatever test runs next.
  void TearDown() override { SetFrameCounterClock(nullptr); }
  background_test::BackgroundData data;
};

TEST_F(Backgrounds, TheKitHasFiveGradientsFivePatternsAndOnePicture) {
  gBGManager.IBGManager();
  EXPECT_EQ(namesOf(gBGManager.gradients), (std::vector<std::string>{"Evening", "Forest", "Ember", "Slate", "Lagoon"}));
  EXPECT_EQ(namesOf(gBGManager.patterns),
            (std::vector<std::string>{"Weave", "Clubs & Spades", "Granite", "Hearts & Diamonds", "Wood Grain"}));
  EXPECT_EQ(namesOf(gBGManager.pictures), (std::vector<std::string>{"Clouds"}));
  // Gradients come from texts and not from picture files, so all share fileIndex 0 and are told
  // apart by resourceID: "Ember", at place 2, has 10003.
  for (size_t i = 0; i < gBGManager.gradients.size(); ++i) {
    const BGInfo& entry = gBGManager.gradients[i];
    EXPECT_EQ(entry.fileIndex, 0);
    EXPECT_EQ(entry.resourceID, 10001 + static_cast<int>(i));
    EXPECT_EQ(entry.source, 2);
  }
  // The first five pictures are all patterns, so list place, file index and resource id run in
  // step: "Granite" is at place 2 with fileIndex 2 and id 6003. That holds only while no picture
  // before it is left out or sorted into the other list.
  for (size_t i = 0; i < gBGManager.patterns.size(); ++i) {
    const BGInfo& entry = gBGManager.patterns[i];
    EXPECT_EQ(entry.fileIndex, static_cast<int16_t>(i));
    EXPECT_EQ(entry.resourceID, 6001 + static_cast<int>(i));
    EXPECT_EQ(entry.source, 3);
    EXPECT_EQ(gBGManager.FileOf(entry), data.picturePath(entry.resourceID));
  }
  // "Clouds" is alone in its list, but its fileIndex counts through the files of both lists: 6001
  // to 6005 take 0 to 4, so 6006 gets 5 and the files number 6.
  EXPECT_EQ(gBGManager.pictures[0].fileIndex, 5);
  EXPECT_EQ(gBGManager.numberOfFiles, 6);
  EXPECT_EQ(gBGManager.randomChoiceNames[1], StringOrEmpty(9781));
  EXPECT_EQ(gBGManager.GetNumberOfBackgrounds(kPatternBackground), 5);
  EXPECT_EQ(gBGManager.GetNumberOfBackgrounds(kGradientBackground), 5);
  EXPECT_EQ(gBGManager.GetNumberOfBackgrounds(kPictureBackground), 1);

  // The lists and the file names are in the preferences file.
  EXPECT_EQ(data.record(kBGPictureType).size(), BGInfo::kBytes);
  EXPECT_EQ(namesOf(decode(data.record(kBGPatternType))), namesOf(gBGManager.patterns));
  EXPECT_EQ(namesOf(decode(data.record(kBGGradientType))), namesOf(gBGManager.gradients));
  // The stored names cover patterns and the picture together, hence six names against counts of 5
  // and 1. The gradients add to their own count but not to the names.
  const PrefsData prefs = storedPrefs();
  EXPECT_EQ(prefs.numberOfBackgroundNames, 6);
  EXPECT_EQ(prefs.backgroundNames[5], data.picturePath(6006));
  EXPECT_EQ(prefs.numberOfPictureBackgrounds, 1);
  EXPECT_EQ(prefs.numberOfPatternBackgrounds, 5);
  EXPECT_EQ(prefs.numberOfGradientBackgrounds, 5);
}

TEST_F(Backgrounds, SixSquarePicturesAreAllPatterns) {
  // A header with a size and no pixels is enough here, because sorting into patterns and pictures
  // looks at the size alone.
  for (int id = 6001; id <= 6006; ++id) data.putPicture(id, xpmHeader(64, 64));
  // Has to exist before IBGManager runs, as the trace looked for below is written while the lists
  // are saved.
  kvl_test::OutputCapture output;
  gBGManager.IBGManager();
  EXPECT_TRUE(gBGManager.pictures.empty());
  EXPECT_EQ(gBGManager.patterns.size(), 6u);
  EXPECT_EQ(gBGManager.gradients.size(), 5u);
  EXPECT_EQ(gBGManager.patterns[5].name, "Clouds");
  // An empty list cannot be written: only a trace says so.
  EXPECT_TRUE(output.contains("Assertion failed. result was " + std::to_string(kKeyFileBadSize)));
  // Looks for a second "Assertion failed" starting one character past the first. Finding none
  // proves that just one list, the empty one, failed to be written.
  EXPECT_EQ(output.text().find("Assertion failed", output.text().find("Assertion failed") + 1), std::string::npos);
  EXPECT_TRUE(data.record(kBGPictureType).empty());
  // Six entries of 262 bytes, 1572 in all, with no header or padding around them.
  EXPECT_EQ(data.record(kBGPatternType).size(), 6 * BGInfo::kBytes);
  EXPECT_EQ(storedPrefs().numberOfPictureBackgrounds, 0);
}

TEST_F(Backgrounds, WiderThanHighIsAPictureAnythingElseAPattern) {
  const struct {
    int width;
    int height;
    bool picture;
  } cases[] = {{640, 480, true}, {641, 480, true}, {64, 64, false}, {100, 100, false}, {480, 641, false}};
  // Only picture 6001 changes, and the lists are rebuilt in every round. IBGManager must therefore
  // start from empty lists, or the entries of the round before would still stand at the front.
  for (const auto& c : cases) {
    data.putPicture(6001, xpmHeader(c.width, c.height));
    gBGManager.IBGManager();
    // Being first in the kit's order, 6001 leads whichever list it lands in, ahead of "Clouds"
    // (6006) among the pictures.
    const std::vector<BGInfo>& list = c.picture ? gBGManager.pictures : gBGManager.patterns;
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().resourceID, 6001) << c.width << " x " << c.height;
    // The name depends on the list as well as on the id: 6001 is "Weave" as a pattern but
    // "Built-in Pattern 1" as a picture.
    EXPECT_EQ(list.front().name, c.picture ? "Built-in Pattern 1" : "Weave");
  }
}

TEST_F(Backgrounds, PicturesThatCannotBeReadAreLeftOutInTheirPlaces) {
  // Two ways to fail: 6002 has no file, and 6003 has a file whose first quoted string holds no
  // size. Both are reported as failing to open. 6006 is made square so that it joins the patterns
  // and gives them an entry after the gap.
  data.removePicture(6002);
  data.putPicture(6003, "/* XPM */\nstatic char * picture[] = {\n\"no size here\"\n");
  data.putPicture(6006, xpmHeader(32, 32));
  kvl_test::OutputCapture output;
  gBGManager.IBGManager();
  EXPECT_TRUE(output.contains("Failed to open " + data.picturePath(6002)));
  EXPECT_TRUE(output.contains("Failed to open " + data.picturePath(6003)));
  EXPECT_EQ(namesOf(gBGManager.patterns), (std::vector<std::string>{"Weave", "Hearts & Diamonds", "Wood Grain", "Clouds"}));
  // Counts the files that opened (6001, 6004, 6005 and 6006), unlike the stored count below, which
  // includes the gaps.
  EXPECT_EQ(gBGManager.numberOfFiles, 4);
  // Every entry still names its own file, and the stored names keep their
  // places.
  for (const BGInfo& entry : gBGManager.patterns) EXPECT_EQ(gBGManager.FileOf(entry), data.picturePath(entry.resourceID));
  const PrefsData prefs = storedPrefs();
  // The stored count is the last used place plus one: 6006 sits at place 5, so 6 names are kept
  // and places 1 and 2 stay empty. Closing the gap would make every later fileIndex point at the
  // wrong file.
  EXPECT_EQ(prefs.numberOfBackgroundNames, 6);
  EXPECT_EQ(prefs.backgroundNames[1], "");
  EXPECT_EQ(prefs.backgroundNames[2], "");
  EXPECT_EQ(prefs.backgroundNames[3], data.picturePath(6004));

  // Without the last one the count ends at the last file opened; a path
  // longer than its slot is cut.
  data.removePicture(6006);
  // The last file opened is now 6005 at place 4, so the count falls to 5 although only three files
  // opened.
  gBGManager.IBGManager();
  // Set directly in the manager and saved again, because no real path in the test folder would be
  // long enough: 300 characters go in and 255 come back.
  gBGManager.fileNames[0] = std::string(300, 'p');
  gBGManager.SaveBGInfoToPrefs();
  EXPECT_EQ(storedPrefs().numberOfBackgroundNames, 5);
  EXPECT_EQ(storedPrefs().backgroundNames[0], std::string(255, 'p'));
}

TEST_F(Backgrounds, AnUnknownNameFallsBackToTheFirstPatternForThePlayer) {
  gBGManager.IBGManager();
  gPlayer->backgroundKind = kPatternBackground;
  // "Clouds" does exist, but as a picture. The search stays within the kind asked for, so it fails
  // among the patterns.
  gPlayer->backgroundName = "Clouds";
  // The fall-back counts as success. A caller learns of it only from the manager's current entry
  // or from the player, whose kind and name are rewritten to what was really opened.
  EXPECT_EQ(gBGManager.OpenNamedBackground(gPlayer->backgroundKind, gPlayer->backgroundName.c_str()), kGRVNoErr);
  EXPECT_EQ(gBGManager.currentKind, kPatternBackground);
  EXPECT_EQ(gBGManager.currentIndex, 0);
  EXPECT_EQ(gPlayer->backgroundKind, kPatternBackground);
  EXPECT_EQ(gPlayer->backgroundName, "Weave");

  // The same for a kind outside the four and an index outside the list.
  const struct {
    int16_t kind;
    int16_t index;
  } byIndex[] = {{kGradientBackground, 5}, {kPictureBackground, -1}};
  // Index 5 is one past the last of the five gradients, and -1 lies before the first picture. In
  // both cases the kind asked for is dropped along with the index, and a pattern is opened.
  for (const auto& c : byIndex) {
    // Cleared so that "Weave" can only have been put there by the call that follows, not left over
    // from the round before.
    gPlayer->backgroundName = "";
    EXPECT_EQ(gBGManager.OpenBackgroundByIndex(c.kind, c.index), kGRVNoErr);
    EXPECT_EQ(gBGManager.Current()->name, "Weave");
    EXPECT_EQ(gPlayer->backgroundName, "Weave");
  }
  gPlayer->backgroundName = "";
  EXPECT_EQ(gBGManager.OpenNamedBackground(9, "Weave"), kGRVNoErr);
  EXPECT_EQ(gPlayer->backgroundName, "Weave");
  kvl_test::OutputCapture output;
  // By index an unknown kind is an error, whereas by name, just above, the same kind 9 falls back
  // to the first pattern.
  EXPECT_EQ(gBGManager.OpenBackgroundByIndex(9, 0), kBadBackgroundKind);
  EXPECT_TRUE(output.contains("Invalid Pattern type"));
  EXPECT_EQ(gBGManager.GetNumberOfBackgrounds(9), -1);
  EXPECT_TRUE(output.contains("Invalid Background Type!"));

  // Names are matched exactly; of equal names the last is taken.
  gBGManager.gradients[3].name = "Evening";
  // "Evening" now stands at places 0 and 3, and the search does not stop at the first match, so 3
  // wins.
  EXPECT_EQ(gBGManager.OpenNamedBackground(kGradientBackground, "Evening"), kGRVNoErr);
  EXPECT_EQ(gBGManager.currentIndex, 3);
}

TEST_F(Backgrounds, ARandomBackgroundStaysUntilItIsDueForANewChoice) {
  gBGManager.IBGManager();
  // Installed before the first draw, so that this draw too happens at a time set by the test.
  SetFrameCounterClock(fakeClock);
  const std::string randomPattern = StringOrEmpty(9781);
  gMs = 1234;
  ASSERT_EQ(gBGManager.OpenNamedBackground(kRandomBackground, randomPattern.c_str()), kGRVNoErr);
  // Opening a random background marks the choice as valid. While the flag is set, later random
  // openings return to the same entry instead of drawing.
  EXPECT_EQ(gTableState.randomBGIsValid, 1);
  EXPECT_EQ(gBGManager.currentKind, kPatternBackground);
  const uint16_t first = gBGManager.currentIndex;
  // Starts with the first draw, so the check at the end asks only that one later draw differs from
  // it or from another.
  std::set<uint16_t> drawn{first};
  // Kept while it may be, whatever the clock says.
  for (gMs = 2000; gMs < 2100; gMs += 7) {
    ASSERT_EQ(gBGManager.OpenNamedBackground(kRandomBackground, randomPattern.c_str()), kGRVNoErr);
    EXPECT_EQ(gBGManager.currentKind, kPatternBackground);
    EXPECT_EQ(gBGManager.currentIndex, first);
  }
  // Drawn anew otherwise: always a pattern, and not always the same one.
  for (gMs = 3000; gMs < 3400; gMs += 13) {
    // Each successful opening sets the flag again, so it must be cleared in every round or the 31
    // rounds would all return the entry of the first.
    gTableState.randomBGIsValid = 0;
    ASSERT_EQ(gBGManager.OpenNamedBackground(kRandomBackground, randomPattern.c_str()), kGRVNoErr);
    EXPECT_EQ(gBGManager.currentKind, kPatternBackground);
    drawn.insert(gBGManager.currentIndex);
  }
  EXPECT_GT(drawn.size(), 1u);

  // Each random choice draws from its kind; any other name is a gradient.
  const struct {
    std::string name;
    std::set<int16_t> kinds;
  } choices[] = {{StringOrEmpty(9780), {kGradientBackground}},
                 {StringOrEmpty(9782), {kPictureBackground}},
                 {"Random Any Type", {kGradientBackground}},
                 {StringOrEmpty(9783), {kPatternBackground, kGradientBackground, kPictureBackground}}};
  for (const auto& c : choices) {
    // Collects the kinds met in 55 draws and compares the whole set, so a kind that should turn up
    // but never does fails the test just as a wrong one would.
    std::set<int16_t> kinds;
    for (gMs = 5000; gMs < 5600; gMs += 11) {
      gTableState.randomBGIsValid = 0;
      ASSERT_EQ(gBGManager.OpenNamedBackground(kRandomBackground, c.name.c_str()), kGRVNoErr);
      kinds.insert(gBGManager.currentKind);
      // The manager remembers the entry that was drawn, not the random choice itself. currentKind
      // is likewise the real kind and does not stay kRandomBackground.
      EXPECT_EQ(gBGManager.randomKind, gBGManager.currentKind);
      EXPECT_EQ(gBGManager.randomIndex, gBGManager.currentIndex);
    }
    EXPECT_EQ(kinds, c.kinds) << c.name;
  }
}

TEST_F(Backgrounds, RandomChoicesOverEmptyListsEnd) {
  // No lists at all: every random choice and the default pattern fail.
  for (int16_t choice = 0; choice < 4; ++choice) {
    // With the flag cleared, each choice really has to draw. IBGManager was not called in this
    // test, so there is nothing to draw from, and the call must give up with an error instead of
    // trying again forever.
    gTableState.randomBGIsValid = 0;
    EXPECT_EQ(gBGManager.OpenBackgroundByIndex(kRandomBackground, choice), kNoBackground) << choice;
  }
  EXPECT_EQ(gBGManager.OpenNamedBackground(kRandomBackground, StringOrEmpty(9783)), kNoBackground);
  // The fall-back needs a first pattern, so without one a named background ends in the same error
  // as a random one.
  EXPECT_EQ(gBGManager.OpenNamedBackground(kPatternBackground, "Weave"), kNoBackground);
  int16_t kind = 0;
  std::string name;
  EXPECT_FALSE(gBGManager.GetDefaultPattern(&kind, &name));
  // An empty list reports -1 and not 0, the same answer as for an unknown kind. Code that loops up
  // to this count or divides by it must allow for that.
  EXPECT_EQ(gBGManager.GetNumberOfBackgrounds(kPatternBackground), -1);
  EXPECT_EQ(gBGManager.Current(), nullptr);

  // Gradients alone: any kind means a gradient; patterns stay empty.
  gBGManager.gradients.push_back(BGInfo{0, 10001, "Evening", 2});
  for (gMs = 0; gMs < 50; ++gMs) {
    // Choice 3 may take any kind, so it must land on the only list that has an entry.
    EXPECT_EQ(gBGManager.OpenBackgroundByIndex(kRandomBackground, 3), kGRVNoErr);
    EXPECT_EQ(gBGManager.currentKind, kGradientBackground);
  }
  // Choice 1 asks for patterns alone. It fails instead of borrowing the gradient, even right after
  // a random choice that worked.
  EXPECT_EQ(gBGManager.OpenBackgroundByIndex(kRandomBackground, 1), kNoBackground);
}

TEST(BackgroundRecords, AnEntryIs262BytesInItsOrder) {
  const BGInfo entry{BGInfo::kByResource, 6001, "Weave", 3};
  ByteWriter out;
  entry.write(out);
  // Numbers are 16 bits with the low byte first: kByResource is -1, giving FF FF, and 6001 is
  // 0x1771, giving 71 17. The name fills bytes 4 to 259, padded with zeros, and the source takes
  // the last two.
  std::vector<uint8_t> expected = {0xFF, 0xFF, 0x71, 0x17, 'W', 'e', 'a', 'v', 'e'};
  expected.resize(260, 0);
  expected.push_back(3);
  expected.push_back(0);
  EXPECT_EQ(out.data(), expected);

  BGInfo back;
  ByteReader in(out.data());
  ASSERT_TRUE(back.read(in));
  EXPECT_EQ(back.fileIndex, -1);
  EXPECT_EQ(back.resourceID, 6001);
  EXPECT_EQ(back.name, "Weave");
  EXPECT_EQ(back.source, 3);

  // A full-width name is cut to leave its end; a short record is refused.
  const BGInfo longName{0, 10001, std::string(300, 'n'), 2};
  ByteWriter longOut;
  longName.write(longOut);
  ASSERT_EQ(longOut.data().size(), BGInfo::kBytes);
  // Byte 259 is the last of the name's 256, so 300 characters are cut to 255 and a zero.
  EXPECT_EQ(longOut.data()[259], 0);
  // A stored name that fills its 256 bytes without an end reads as 255.
  std::vector<uint8_t> unended = out.data();
  // Overwrites the whole name field, bytes 4 to 259, end included. The reader has to stop by
  // itself and not run on into the source.
  std::fill(unended.begin() + 4, unended.begin() + 260, 'u');
  ByteReader unendedIn(unended);
  BGInfo cut;
  ASSERT_TRUE(cut.read(unendedIn));
  EXPECT_EQ(cut.name, std::string(255, 'u'));
  // One byte short, 261 instead of 262: read must refuse it and not return an entry with half a
  // source.
  std::vector<uint8_t> shortRecord(out.data().begin(), out.data().end() - 1);
  ByteReader shortIn(shortRecord);
  EXPECT_FALSE(BGInfo().read(shortIn));
}

// A text is a name and six hexadecimal numbers, split by blanks or tabs. The cases fix the edges:
// a 0x prefix is accepted, 1ffff is held at FFFF, words after the sixth number are ignored, and
// five numbers or one that is not hexadecimal reject the whole text.
TEST(BackgroundRecords, GradientTexts) {
  const struct {
    std::string text;
    bool ok;
    std::string name;
    GRVColor top;
    GRVColor bottom;
  } cases[] = {
      {"Evening 1000 2000 6000 6000 8000 c000", true, "Evening", {0x1000, 0x2000, 0x6000}, {0x6000, 0x8000, 0xc000}},
      {"  Dusk\t0x10 FFFF 1ffff 0 1 2 extra", true, "Dusk", {0x10, 0xFFFF, 0xFFFF}, {0, 1, 2}},
      {"Short 1 2 3 4 5", false, "", {}, {}},
      {"Bad 1 2 3 4 5 zz", false, "", {}, {}},
      {"", false, "", {}, {}},
      {std::string(300, 'x') + " 0 0 0 0 0 0", true, std::string(255, 'x'), {}, {}},
  };
  for (const auto& c : cases) {
    GradientSpec gradient;
    ASSERT_EQ(ParseGradientText(c.text, &gradient), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(gradient.name, c.name);
    EXPECT_EQ(gradient.top.red, c.top.red);
    EXPECT_EQ(gradient.top.green, c.top.green);
    EXPECT_EQ(gradient.top.blue, c.top.blue);
    EXPECT_EQ(gradient.bottom.red, c.bottom.red);
    EXPECT_EQ(gradient.bottom.green, c.bottom.green);
    EXPECT_EQ(gradient.bottom.blue, c.bottom.blue);
  }
}

// The size is the first two numbers inside the first quoted string. A text with no quote, one
// number, a word before the numbers or a 13-digit width is refused, and so is a quote that comes
// only after 5000 characters, since the search covers just the start of the file.
TEST(BackgroundRecords, PictureSizesFromTheFileHeader) {
  testing_support::TempDir dir;
  const struct {
    std::string contents;
    bool ok;
    int width;
    int height;
  } cases[] = {
      {xpmHeader(64, 48), true, 64, 48},
      {"\"  7\t9 2 1\"", true, 7, 9},
      {"no quote 64 64", false, 0, 0},
      {"\"64\"", false, 0, 0},
      {"\"x 64 64\"", false, 0, 0},
      {"\"1234567890123 5\"", false, 0, 0},
      {"", false, 0, 0},
      {std::string(5000, ' ') + "\"64 64\"", false, 0, 0},
  };
  const std::string path = dir.path() + "/picture.xpm";
  for (const auto& c : cases) {
    testing_support::writeText(path, c.contents);
    int width = -1;
    int height = -1;
    // The message shows at most 40 characters, which keeps the case with 5000 blanks readable.
    ASSERT_EQ(ReadPictureFileSize(path, &width, &height), c.ok) << c.contents.substr(0, 40);
    if (c.ok) {
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
    }
  }
  int width = 0;
  int height = 0;
  EXPECT_FALSE(ReadPictureFileSize(dir.path() + "/missing.xpm", &width, &height));
}

}  // namespace
