// DEF sprites from drawn frames.
#include "tools/datakit/sprite_writer.h"

#include "game/resources/def_entry.h"
#include "game/resources/sprite_frame.h"
#include "tools/datakit/lod_archives.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace datakit {

// Turns drawn or already indexed frames into the bytes of a DEF and adds them to the sprite
// archive. AddDrawnSprite passes a sprite to EncodeDrawnSprite, which reduces its canvases to one
// shared palette and hands the indices to EncodeIndexedSprite for naming, trimming, coding and
// writing. UniqueFrameName keeps the lower-cased names of the whole run in a static set, so
// encoding one sprite twice throws, as do two stems alike in their first eight characters once a
// group and frame match too.
std::string UniqueFrameName(const std::string& defName, int group, int frame) {
  static std::set<std::string> used;
  // Eight characters of the stem, the group in base 36 and the frame: 12.
  char suffix[8];
  std::snprintf(suffix, sizeof suffix, "%c%03d", "0123456789abcdefghijklmnopqrstuvwxyz"[group % 36], frame % 1000);
  // "radar.def", group 0, frame 3 gives radar0003. Without a dot, find returns npos and the limit
  // of 8 still holds.
  const std::string name = defName.substr(0, std::min<size_t>(defName.find('.'), 8)) + suffix;
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!used.insert(key).second) throw std::runtime_error("two sprites would share the frame name " + name);
  return name;
}

std::vector<uint8_t> EncodeIndexedSprite(const std::string& name, int type, int width, int height, int kind,
                                         const std::array<uint8_t, 768>& palette,
                                         const std::vector<std::vector<std::vector<uint8_t>>>& groups) {
  DefEntry def;
  def.type = type;
  def.width = width;
  def.height = height;
  def.palette = palette;
  for (size_t group = 0; group < groups.size(); ++group) {
    if (groups[group].empty()) continue;
    DefGroup block;
    // The index is the group's place in the input, so skipping an empty group 1 leaves group 2
    // numbered 2.
    block.index = static_cast<int>(group);
    for (size_t f = 0; f < groups[group].size(); ++f) {
      const std::string frameName = UniqueFrameName(name, static_cast<int>(group), static_cast<int>(f));
      CSpriteFrame frame(frameName.c_str(), width, height, groups[group][f].data(), 0, 0);
      // Kind-3 frames keep their full width, a multiple of 32.
      if (kind == 1 || kind == 2) frame.Trim();
      if (kind) frame.Compress(kind);
      block.frames.push_back(DefFrame::Of(frame));
    }
    def.groups.push_back(std::move(block));
  }
  ByteWriter out;
  def.write(out);
  return out.take();
}

std::vector<uint8_t> EncodeDrawnSprite(const DrawnSprite& sprite, const PaletteLayout& layout) {
  std::vector<const Canvas*> all;
  for (const auto& group : sprite.groups) {
    for (const Canvas& frame : group) all.push_back(&frame);
  }
  IndexedArt art = toIndexed(all, layout);
  std::vector<std::vector<std::vector<uint8_t>>> groups(sprite.groups.size());
  size_t next = 0;
  for (size_t g = 0; g < sprite.groups.size(); ++g) {
    // The indexed frames are in the order collected above, so one running counter deals them back
    // to their groups.
    for (size_t f = 0; f < sprite.groups[g].size(); ++f) groups[g].push_back(std::move(art.frames[next++]));
  }
  return EncodeIndexedSprite(sprite.name, sprite.type, sprite.width, sprite.height, sprite.kind, art.palette, groups);
}

void AddDrawnSprite(const DrawnSprite& sprite, const PaletteLayout& layout) {
  addEntry(spriteArchive(), sprite.name, EncodeDrawnSprite(sprite, layout));
}

}  // namespace datakit
