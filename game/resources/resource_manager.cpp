// The cache, the archives and the getters of the pictures and palettes.
#include "game/resources/resource_manager.h"

#include "game/resources/bitmap16.h"
#include "game/resources/bitmap24.h"
#include "game/resources/bitmap8.h"
#include "game/resources/palette.h"
#include "game/resources/picture_entry.h"
#include "game/resources/pixel_format.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "game/shell/utilities.h"
#include "zanthe/no_case.h"
#include "zanthe/zanthe.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>

// Loads pictures, palettes and plain data from the bitmap archive and shares them through a cache
// keyed by name. A getter looks in the cache, and on a miss LoadEntry selects the archive entry,
// reads its bytes and hands them to a builder; Add then stores the object and counts the caller's
// reference. Release gives that reference back and deletes the object at zero. The pixel format
// and the archives must be set up first, because builders convert to screen pixels while loading.
// Shutdown deletes what nobody holds and hands the rest to a set that Release also checks.
lodFile gBitmapArchive;
lodFile gSpriteArchive;
bool gColorBoost = false;

namespace {

// Resource names are found whatever their case.
std::map<std::string, resource*, NoCaseLess> gResourceCache;
// Objects that were still held when the cache was shut down: no longer
// found by name, each deleted by its holder's last release. The list lives
// as long as the program, never destroyed at its exit: a holder that lets
// go during the exit still finds it, and what is held to the end stays
// known to the manager rather than lost.
std::set<resource*>& heldAfterShutdown() {
  static auto* held = new std::set<resource*>;
  return *held;
}
std::string gResourcePath;
bool gBitmapArchiveOpen = false;
bool gSpriteArchiveOpen = false;

std::string cacheKey(const char* name) {
  std::string key(name ? name : "");
  // Cut to the same 12 characters as the name kept in a resource, so a key made from either finds
  // the same object; longer names that agree in those 12 share one key.
  if (key.size() > resource::kNameLength) key.resize(resource::kNameLength);
  return key;
}

void report(const char* verb, const char* getter, int type, const char* name, const char* archiveName) {
  char hexWord[16];
  const char* word = ResourceTypeWord(type);
  if (!word) {
    std::snprintf(hexWord, sizeof hexWord, "0x%x", static_cast<unsigned>(type));
    word = hexWord;
  }
  std::string text = std::string("ResourceManager::") + getter + " could not " + verb + " the '" + word +
                     "' resource '" + (name ? name : "") + "' in the file '" + gResourcePath + archiveName + "'.";
  PrintMessage(text.c_str(), nullptr);
}

bool openArchive(lodFile& archive, const char* fileName, bool& flag) {
  std::string path = zanthe_getdatafile_prompt(gResourcePath + fileName);
  if (archive.LodOpen(path.c_str()) != kLodNoError) {
    PrintMessage(archive.GetProblem().c_str(), nullptr);
    return false;
  }
  // Set on success alone; a failed open leaves the flag as it was.
  flag = true;
  return true;
}

// ---- builders: entry bytes to objects ----

resource* buildGeneric(const char* cacheName, const std::vector<uint8_t>& bytes, void*) {
  // Builders share one signature so that LoadEntry can call them by pointer; a null result means
  // the bytes could not be used.
  return new TGenericResource(cacheName, bytes.size(), bytes.data());
}

resource* buildBitmap8(const char* cacheName, const std::vector<uint8_t>& bytes, void*) {
  ByteReader in(bytes);
  PictureEntry entry;
  if (!entry.read(in, 1)) return nullptr;
  TPalette24 palette24(entry.palette.data());
  // The boost goes in before the reduction to 16 bits, so the picture's two palettes start from
  // the same colours.
  if (gColorBoost) palette24.AdjustHsv(-1.0f, -1.0f, kBoostSaturation, kBoostValue);
  TPalette16 palette16(palette24, gScreenPixelFormat);
  auto* picture = new Bitmap816(cacheName, entry.width, entry.height, entry.pixels.data(), palette16,
                                static_cast<int>(entry.dataSize));
  picture->SetPalette24(palette24);
  return picture;
}

resource* buildBitmap24(const char* cacheName, const std::vector<uint8_t>& bytes, void*) {
  ByteReader in(bytes);
  PictureEntry entry;
  if (!entry.read(in, 3)) return nullptr;
  return new Bitmap24Bit(cacheName, entry.width, entry.height, entry.pixels.data(), static_cast<int>(entry.dataSize));
}

resource* buildBitmap16(const char* cacheName, const std::vector<uint8_t>& bytes, void* context) {
  // The 24-bit picture is a stepping stone: it bears the name but never enters the cache, and the
  // unique_ptr deletes it on every return.
  std::unique_ptr<resource> read(buildBitmap24(cacheName, bytes, context));
  auto* picture24 = static_cast<Bitmap24Bit*>(read.get());
  if (!picture24) return nullptr;
  if (gColorBoost) picture24->AdjustHsvAll(-1.0f, -1.0f, kBoostSaturation, kBoostValue);
  auto* picture = new Bitmap16Bit(cacheName, picture24->GetWidth(), picture24->GetHeight());
  picture24->DrawToBitmap16(0, 0, picture24->GetWidth(), picture24->GetHeight(), *picture, 0, 0);
  return picture;
}

bool readPaletteEntry(const std::vector<uint8_t>& bytes, PaletteEntry& entry) {
  ByteReader in(bytes);
  return entry.read(in);
}

resource* buildPalette16(const char* cacheName, const std::vector<uint8_t>& bytes, void*) {
  PaletteEntry entry;
  if (!readPaletteEntry(bytes, entry)) return nullptr;
  TPalette24 palette24(entry.entries.data(), ChannelOrder::RGBX);
  if (gColorBoost) palette24.AdjustHsv(-1.0f, -1.0f, kBoostSaturation, kBoostValue);
  return new TPalette16(palette24, gScreenPixelFormat, cacheName);
}

resource* buildPalette24(const char* cacheName, const std::vector<uint8_t>& bytes, void*) {
  PaletteEntry entry;
  if (!readPaletteEntry(bytes, entry)) return nullptr;
  auto* palette = new TPalette24(entry.entries.data(), ChannelOrder::RGBX, cacheName);
  if (gColorBoost) palette->AdjustHsv(-1.0f, -1.0f, kBoostSaturation, kBoostValue);
  return palette;
}

// The getter pattern of the bitmap archive: cache, archive entry or
// default, cache again.
template <typename T>
T* getPicture(const char* name, bool isPrivate, const char* getter, int reportType, const char* defaultName,
              ResourceManager::EntryBuilder build) {
  if (!name) return nullptr;
  // A private object skips the cache both ways: it arrives with count 0, and the caller must
  // delete it, since Release would not.
  if (!isPrivate) {
    resource* found = nullptr;
    switch (ResourceManager::FindForGetter(name, getter, reportType, ResourceManager::IsKind<T>, found)) {
      case ResourceManager::CacheLookup::Hit: return static_cast<T*>(found);
      // No default is tried, because the name is already taken by an object of another class.
      case ResourceManager::CacheLookup::WrongKind: return nullptr;
      case ResourceManager::CacheLookup::Miss: break;
    }
  }
  resource* made =
      ResourceManager::LoadEntry(gBitmapArchive, kBitmapArchiveName, name, defaultName, getter, reportType, build);
  if (made && !isPrivate) ResourceManager::Add(made);
  return static_cast<T*>(made);
}

}  // namespace

namespace ResourceManager {

// The path is put straight in front of file names, so it must end with its own separator.
void SetResourcePath(const char* path) { gResourcePath = path ? path : ""; }

bool OpenArchives(bool sprites, bool bitmaps) {
  // Bitmaps come first, and they stay open if the sprite archive then fails.
  if (bitmaps && !openArchive(gBitmapArchive, kBitmapArchiveName, gBitmapArchiveOpen)) return false;
  if (sprites && !openArchive(gSpriteArchive, kSpriteArchiveName, gSpriteArchiveOpen)) return false;
  return true;
}

bool ArchivesOpen() { return gBitmapArchiveOpen && gSpriteArchiveOpen; }

void Shutdown() {
  // Holders before what they hold: a sprite nobody holds gives its frames
  // back (while they are still found by name) before it goes. Whatever is
  // still held then stays alive until its holder lets go of it.
  std::vector<CSprite*> unheldSprites;
  // Collected first because the next loop erases from the map, which would upset this walk.
  for (auto& [key, object] : gResourceCache) {
    auto* sprite = dynamic_cast<CSprite*>(object);
    if (sprite && sprite->GetRefCount() <= 0) unheldSprites.push_back(sprite);
  }
  for (CSprite* sprite : unheldSprites) {
    // Erased before deletion, so the loop over the remaining objects cannot meet a dead pointer.
    gResourceCache.erase(cacheKey(sprite->GetName()));
    ReleaseSpriteFrames(*sprite);
    delete sprite;
  }
  for (auto& [key, object] : gResourceCache) {
    if (object->GetRefCount() <= 0) {
      delete object;
    } else {
      // Still counted by a holder: the last Release finds it in this set and deletes it.
      heldAfterShutdown().insert(object);
    }
  }
  gResourceCache.clear();
  gBitmapArchiveOpen = false;
  gSpriteArchiveOpen = false;
}

// One call keeps the masks, the sprite frames and the counts and shifts in step. It does not
// convert objects already cached, so it belongs before the first load.
void SetPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  SetScreenMasks(redMask, greenMask, blueMask);
  CSpriteFrame::SetPixelFormat(redMask, greenMask, blueMask);
  gScreenPixelFormat = {ChannelFormatOfMask(redMask), ChannelFormatOfMask(greenMask), ChannelFormatOfMask(blueMask)};
}

resource* Find(const char* name) {
  auto it = gResourceCache.find(cacheKey(name));
  if (it == gResourceCache.end()) return nullptr;
  // The lookup itself counts as a hold, so the caller owes a Release.
  it->second->AddRef();
  return it->second;
}

void Add(resource* object) {
  if (!object) return;
  // emplace leaves an object already under this name in place; the newcomer is counted but not
  // cached, and IsCached tells them apart by address.
  gResourceCache.emplace(cacheKey(object->GetName()), object);
  // A freshly built object goes from 0 to 1, the caller's own reference.
  object->AddRef();
}

bool IsCached(const resource* object) {
  if (!object) return false;
  auto it = gResourceCache.find(cacheKey(object->GetName()));
  return it != gResourceCache.end() && it->second == object;
}

bool IsManaged(const resource* object) {
  return IsCached(object) || heldAfterShutdown().contains(const_cast<resource*>(object));
}

size_t CacheCount() { return gResourceCache.size(); }

size_t HeldAfterShutdownCount() { return heldAfterShutdown().size(); }

// found is set, with a reference added, on a Hit alone. Miss tells the caller to load, WrongKind
// to give up.
CacheLookup FindForGetter(const char* name, const char* getter, int type, bool (*isKind)(const resource*),
                          resource*& found) {
  found = nullptr;
  auto it = gResourceCache.find(cacheKey(name));
  if (it == gResourceCache.end()) return CacheLookup::Miss;
  if (!isKind(it->second)) {
    // Handing it out would let the caller use it as the wrong class.
    const char* word = ResourceTypeWord(type);
    const char* cachedWord = ResourceTypeWord(it->second->GetType());
    std::string text = std::string("ResourceManager::") + getter + " refused '" + name + "': it is cached as a '" +
                       (cachedWord ? cachedWord : "other") + "' resource, not a '" + (word ? word : "other") + "' one.";
    PrintMessage(text.c_str(), nullptr);
    return CacheLookup::WrongKind;
  }
  it->second->AddRef();
  found = it->second;
  return CacheLookup::Hit;
}

void ReportNotFound(const char* getter, int type, const char* name, const char* archiveName) {
  report("find", getter, type, name, archiveName);
}

void ReportUnreadable(const char* getter, int type, const char* name, const char* archiveName) {
  report("read", getter, type, name, archiveName);
}

bool ReadSelectedEntry(lodFile& archive, std::vector<uint8_t>& bytes) {
  const LodEntry* entry = archive.GetSelectedEntry();
  if (!entry) return false;
  // The bytes are sized before the read, so after a false result their contents mean nothing.
  bytes.resize(entry->size);
  return archive.LodRead(bytes.data(), bytes.size()) == 0;
}

// Tries the named entry, then the default if there is one, and returns the first object built; the
// caller does the caching. With a.pcx missing and default.pcx present, one not-found report names
// a.pcx and the default's picture comes back.
resource* LoadEntry(lodFile& archive, const char* archiveName, const char* name, const char* defaultName,
                    const char* getter, int reportType, EntryBuilder build, void* context) {
  for (const char* entryName : {name, defaultName}) {
    if (!entryName) break;
    if (!archive.LodSelectEntry(entryName)) {
      ReportNotFound(getter, reportType, name, archiveName);
      continue;
    }
    std::vector<uint8_t> bytes;
    if (ReadSelectedEntry(archive, bytes)) {
      // Built under the requested name even from the default entry, so later getters find the
      // substitute in the cache without reporting again.
      if (resource* made = build(name, bytes, context)) return made;
    }
    ReportUnreadable(getter, reportType, entryName, archiveName);
  }
  return nullptr;
}

resource* GetTypedEntry(const char* name, const char* getter, int reportType, uint32_t archiveType,
                        bool (*isKind)(const resource*), EntryBuilder build) {
  if (!name) return nullptr;
  resource* found = nullptr;
  switch (FindForGetter(name, getter, reportType, isKind, found)) {
    case CacheLookup::Hit: return found;
    case CacheLookup::WrongKind: return nullptr;
    case CacheLookup::Miss: break;
  }
  const LodEntry* entry = gBitmapArchive.LodGetEntry(name);
  // The archive's type code must match too, and a mismatch is reported as not found; no default
  // entry is tried here.
  if (!entry || entry->type != archiveType) {
    ReportNotFound(getter, reportType, name, kBitmapArchiveName);
    return nullptr;
  }
  resource* made = LoadEntry(gBitmapArchive, kBitmapArchiveName, name, nullptr, getter, reportType, build);
  if (made) Add(made);
  return made;
}

TGenericResource* GetResource(const char* name) {
  return static_cast<TGenericResource*>(
      GetTypedEntry(name, "GetResource", kResourceData, LodEntry::kTypeData, IsKind<TGenericResource>, buildGeneric));
}

Bitmap816* GetBitmap8(const char* name) {
  return getPicture<Bitmap816>(name, false, "GetBitmap8", kResourceBitmap8, "default.pcx", buildBitmap8);
}

Bitmap24Bit* GetBitmap24(const char* name) {
  return getPicture<Bitmap24Bit>(name, false, "GetBitmap24", kResourceBitmap24, "dfault24.pcx", buildBitmap24);
}

Bitmap16Bit* GetBitmap16(const char* name, bool isPrivate) {
  // It reads a 24-bit entry, so it reports as one.
  return getPicture<Bitmap16Bit>(name, isPrivate, "GetBitmap16", kResourceBitmap24, "dfault24.pcx", buildBitmap16);
}

TPalette16* GetPalette(const char* name, bool isPrivate) {
  return getPicture<TPalette16>(name, isPrivate, "GetPalette", kResourcePalette, "default.pal", buildPalette16);
}

uint16_t GamePaletteColour(int entry) {
  uint16_t colour = 0;
  if (TPalette16* palette = GetPalette("game.pal")) {
    // The low byte alone counts, so 256 reads entry 0 and -1 reads entry 255. The colour is copied
    // out first because Release may delete the palette.
    colour = palette->GetColors()[entry & 0xFF];
    Release(palette);
  }
  return colour;
}

TPalette24* GetPalette24(const char* name) {
  if (!name) return nullptr;
  // Not looked up or stored in the cache: each call builds a new palette that the caller deletes.
  return static_cast<TPalette24*>(LoadEntry(gBitmapArchive, kBitmapArchiveName, name, "default.pal", "GetPalette",
                                            kResourcePalette, buildPalette24));
}

void Release(resource* object) {
  if (!object) return;
  // DropRef returns the count left: 2 becomes 1 and the object stays, 1 becomes 0 and it goes. An
  // unnamed object stays at -1 and is ignored here.
  if (object->DropRef() != 0) return;
  // Only the object cached under the name goes: another object that shares
  // the name was never cached and stays with its owner.
  if (IsCached(object)) {
    gResourceCache.erase(cacheKey(object->GetName()));
  } else if (heldAfterShutdown().erase(object) == 0) {
    // Neither cached nor held since Shutdown, so its owner deletes it.
    return;
  }
  delete object;
}

void GetBackdrop(const char* name, Bitmap16Bit& target) {
  Bitmap816* picture = GetBitmap8(name);
  if (!picture) {
    ReportNotFound("GetBackdrop", kResourceBitmap8, name, kBitmapArchiveName);
    return;
  }
  picture->DrawToBitmap16(0, 0, picture->GetWidth(), picture->GetHeight(), target, 0, 0, false);
  // The target now has the pixels, and the picture goes unless someone else holds it.
  Release(picture);
}

void GetBackdrop24(const char* name, Bitmap16Bit& target) {
  Bitmap24Bit* picture = GetBitmap24(name);
  if (!picture) {
    ReportNotFound("GetBackdrop24", kResourceBitmap24, name, kBitmapArchiveName);
    return;
  }
  picture->DrawToBitmap16(0, 0, picture->GetWidth(), picture->GetHeight(), target, 0, 0);
  Release(picture);
}

// Select and read work as a pair on the archive's current entry. A getter that loads also selects
// in this archive, so none may run between the two calls.
bool SelectBitmapEntry(const char* name) { return gBitmapArchive.LodSelectEntry(name); }

int ReadBitmapEntry(void* buffer, size_t length) { return gBitmapArchive.LodRead(buffer, length); }

int64_t BitmapEntrySize(const char* name) {
  const LodEntry* entry = gBitmapArchive.LodGetEntry(name);
  // -1 marks a missing entry, as 0 is a valid size.
  return entry ? int64_t{entry->size} : -1;
}

bool SelectSpriteEntry(const char* name) { return gSpriteArchive.LodSelectEntry(name); }

int ReadSpriteEntry(void* buffer, size_t length) { return gSpriteArchive.LodRead(buffer, length); }

bool ReadBitmapArchiveEntry(const char* name, std::vector<uint8_t>& bytes) {
  bytes.clear();
  return gBitmapArchiveOpen && gBitmapArchive.LodSelectEntry(name) && ReadSelectedEntry(gBitmapArchive, bytes);
}

bool ReadSpriteArchiveEntry(const char* name, std::vector<uint8_t>& bytes) {
  bytes.clear();
  return gSpriteArchiveOpen && gSpriteArchive.LodSelectEntry(name) && ReadSelectedEntry(gSpriteArchive, bytes);
}

void RefreshColors() {
  // Palettes rebuild from gColorBoost and ignore the argument, so that flag has to be changed
  // before the walk. An override must not add or erase cache entries during it.
  for (auto& [key, object] : gResourceCache) object->RefreshColors(false);
}

void RefreshColorsBoosted() {
  for (auto& [key, object] : gResourceCache) object->RefreshColors(true);
}

void FlushCache() {
  // Emptied before the deletes, so a lookup made meanwhile finds nothing. Counts are ignored:
  // pointers from earlier getters are dead afterwards.
  auto cache = std::move(gResourceCache);
  gResourceCache.clear();
  for (auto& [key, object] : cache) delete object;
}

bool DumpCache(const char* fileName) {
  std::FILE* out = std::fopen(fileName, "w");
  if (!out) return false;
  for (const auto& [key, object] : gResourceCache) {
    // Key and name have at most 12 characters, so a width of 13 keeps the columns in line.
    std::fprintf(out, "%13s: %13s 0x%08x %d\n", key.c_str(), object->GetName(),
                 static_cast<unsigned>(object->GetType()), object->GetRefCount());
  }
  std::fclose(out);
  return true;
}

}  // namespace ResourceManager
