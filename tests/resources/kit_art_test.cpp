// The data kit's drawn art, read back from the generated kit: no picture or
// sprite frame carries its own file name or any other entry's as text (the
// generator logs every caption it draws), and every button of the kit's
// button table is in the sprite archive with its size, its frames and its
// caption or icon. The map objects' sprites show what their kind is.
#include "game/resources/def_entry.h"
#include "game/resources/lod_file.h"
#include "game/resources/sprite_frame.h"
#include "tests/support/test_support.h"
#include "tools/datakit/drawn_log.h"
#include "tools/datakit/captions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

struct Mark {
  std::string archive;
  std::string entry;
  std::string kind;
  std::string text;
};

std::vector<Mark> drawnLog() {
  std::ifstream in(testing_support::datakitDir() + "/" + datakit::kDrawnLogFile);
  std::vector<Mark> marks;
  std::string line;
  while (std::getline(in, line)) {
    Mark mark;
    std::istringstream fields(line);
    std::getline(fields, mark.archive, '\t');
    std::getline(fields, mark.entry, '\t');
    std::getline(fields, mark.kind, '\t');
    std::getline(fields, mark.text);
    marks.push_back(mark);
  }
  return marks;
}

// Lower case: a file name shown in any case is still the file name ("New
// Game" on the picture "newgame.pcx" is words, "NEWGAME" would not be).
std::string asRead(const std::string& text) {
  std::string read;
  for (char c : text) read += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return read;
}

std::string stemOf(const std::string& name) { return name.substr(0, name.find('.')); }

std::vector<std::string> entryNames(const std::string& archiveFile) {
  lodFile archive;
  const std::string path = testing_support::datakitDir() + "/valdremoor/data/" + archiveFile;
  EXPECT_EQ(archive.LodOpen(path.c_str()), 0) << path;
  std::vector<std::string> names;
  for (size_t i = 0; i < archive.GetEntryCount(); ++i) names.push_back(archive.GetEntryAt(i).name);
  return names;
}

TEST(KitArt, NoPictureOrFrameShowsAFileName) {
  const std::vector<Mark> marks = drawnLog();
  ASSERT_FALSE(marks.empty()) << "the generator logs what it draws";
  std::set<std::string> stems;
  std::set<std::string> entries;
  for (const char* archive : {"qzbitmap.lod", "qzsprite.lod"}) {
    for (const std::string& name : entryNames(archive)) {
      entries.insert(name);
      // Pictures and sprites: the names a picture could show.
      const std::string kind = asRead(name.substr(name.find('.') + 1));
      if (kind != "pcx" && kind != "def") continue;
      stems.insert(asRead(stemOf(name)));
      stems.insert(asRead(name));
    }
  }
  size_t captions = 0;
  for (const Mark& mark : marks) {
    SCOPED_TRACE(mark.entry + ": " + mark.text);
    EXPECT_TRUE(entries.count(mark.entry)) << "the log names entries of the archives";
    if (mark.kind != "caption") continue;
    ++captions;
    const std::string read = asRead(mark.text);
    EXPECT_FALSE(stems.count(read)) << "a caption reads as an entry's name";
    const std::string own = asRead(stemOf(mark.entry));
    EXPECT_TRUE(own.size() < 4 || read.find(own) == std::string::npos) << "a caption holds its own entry's name";
  }
  EXPECT_GT(captions, 100u);
}

TEST(KitArt, EveryButtonHasACaptionOrIcon) {
  std::map<std::string, std::vector<Mark>> byEntry;
  for (const Mark& mark : drawnLog()) byEntry[mark.entry].push_back(mark);
  lodFile archive;
  const std::string path = testing_support::datakitDir() + "/valdremoor/data/qzsprite.lod";
  ASSERT_EQ(archive.LodOpen(path.c_str()), 0);
  ASSERT_FALSE(datakit::ButtonFaces().empty());
  for (const datakit::ButtonFace& face : datakit::ButtonFaces()) {
    SCOPED_TRACE(face.sprite);
    const LodEntry* entry = archive.LodGetEntry(face.sprite.c_str());
    ASSERT_NE(entry, nullptr) << "the button is in the archive";
    std::vector<uint8_t> bytes(entry->size);
    ASSERT_TRUE(archive.LodSelectEntry(face.sprite.c_str()));
    ASSERT_EQ(archive.LodRead(bytes.data(), bytes.size()), 0);
    DefEntry def;
    ASSERT_TRUE(def.read(bytes));
    EXPECT_EQ(def.width, face.width);
    EXPECT_EQ(def.height, face.height);
    ASSERT_FALSE(def.groups.empty());
    EXPECT_EQ(def.groups[0].frames.size(), static_cast<size_t>(face.frames));
    if (face.screenText) continue;
    bool shown = false;
    for (const Mark& mark : byEntry[face.sprite]) {
      shown = shown || (mark.kind == "caption" && mark.text == face.caption) ||
              (mark.kind == "icon" && face.icon && mark.text == datakit::IconName(*face.icon));
    }
    EXPECT_TRUE(shown) << "the face's caption or icon was drawn on it";
  }
}

// The pixels of the first frame of a map object's sprite whose palette
// colour lies within 24 of the given one on every channel.
int pixelsNear(lodFile& archive, const std::string& sprite, uint32_t colour) {
  const LodEntry* entry = archive.LodGetEntry(sprite.c_str());
  EXPECT_NE(entry, nullptr) << sprite;
  if (!entry) return -1;
  std::vector<uint8_t> bytes(entry->size);
  EXPECT_TRUE(archive.LodSelectEntry(sprite.c_str()));
  EXPECT_EQ(archive.LodRead(bytes.data(), bytes.size()), 0);
  DefEntry def;
  EXPECT_TRUE(def.read(bytes)) << sprite;
  if (def.groups.empty() || def.groups[0].frames.empty()) return -1;
  const DefFrame& f = def.groups[0].frames[0];
  const CSpriteFrame frame(f.name.c_str(), f.fullWidth, f.fullHeight, f.data.data(), static_cast<int>(f.data.size()),
                           f.kind, f.storedWidth, f.storedHeight, f.left, f.top);
  EXPECT_TRUE(frame.IsValid()) << sprite;
  const int wanted[3] = {static_cast<int>(colour >> 16) & 0xFF, static_cast<int>(colour >> 8) & 0xFF,
                         static_cast<int>(colour) & 0xFF};
  int count = 0;
  for (int y = 0; y < frame.GetFullHeight(); ++y) {
    for (int x = 0; x < frame.GetFullWidth(); ++x) {
      const int index = frame.GetPixel(x, y);
      if (f.kind != 0 && index <= kCodeOutlineOverLightShadow) continue;
      bool near = true;
      for (int channel = 0; channel < 3; ++channel) {
        near = near && std::abs(def.palette[index * 3 + channel] - wanted[channel]) <= 24;
      }
      count += near ? 1 : 0;
    }
  }
  return count;
}

// The bottle (kind 59), which the hero picks up, is a green bottle; the sign
// (kind 91), which stays, is a post with a tan board.
TEST(KitArt, BottlesAndSignsLookLikeWhatTheyAre) {
  lodFile archive;
  const std::string path = testing_support::datakitDir() + "/valdremoor/data/qzsprite.lod";
  ASSERT_EQ(archive.LodOpen(path.c_str()), 0);
  constexpr uint32_t kGlass = 0x40A070, kBoard = 0xB88A50;
  EXPECT_GT(pixelsNear(archive, "k059s000.def", kGlass), 20);
  EXPECT_EQ(pixelsNear(archive, "k059s000.def", kBoard), 0);
  EXPECT_GT(pixelsNear(archive, "k091s000.def", kBoard), 20);
  EXPECT_EQ(pixelsNear(archive, "k091s000.def", kGlass), 0);
}

// Every map object's picture shows its own kind's figure: one figure a
// kind, and the kinds whose messages name what they are drawn as that.
TEST(KitArt, EachMapObjectShowsItsOwnKindsFigure) {
  std::map<int, std::set<std::string>> figures;
  for (const Mark& mark : drawnLog()) {
    if (mark.kind != "figure") continue;
    const size_t space = mark.text.find(' ');
    figures[std::stoi(mark.text.substr(0, space))].insert(mark.text.substr(space + 1));
  }
  ASSERT_FALSE(figures.empty()) << "the generator logs the map objects' figures";
  for (const auto& [kind, drawn] : figures) EXPECT_EQ(drawn.size(), 1u) << "kind " << kind;
  const std::pair<int, const char*> named[] = {{105, "Wagon"},  {109, "WaterWheel"}, {83, "SeerHut"}, {91, "Sign"},
                                               {57, "Obelisk"}, {47, "Fountain"},    {93, "Scroll"}};
  for (const auto& [kind, figure] : named) {
    EXPECT_EQ(figures[kind], std::set<std::string>{figure}) << "kind " << kind;
  }
}

}  // namespace
