// The resource manager: every picture, palette, sprite, font, sample and
// text table is got from it by name and given back to it. Names match
// without regard to case on their first 12 characters; one cache holds one
// object per name, reference-counted, and the last release deletes it. A
// missing name is reported on standard error and replaced by the kind's
// default entry, which is then cached under the name asked for.
#pragma once

#include "game/resources/lod_file.h"
#include "game/resources/resource.h"

#include <cstdint>
#include <string>
#include <vector>

class Bitmap16Bit;
class Bitmap24Bit;
class Bitmap816;
class TPalette16;
class TPalette24;

// The two archives, opened at start-up.
extern lodFile gBitmapArchive;
extern lodFile gSpriteArchive;
// While set, the 24-bit colours of pictures, palettes and sprites get the
// colour boost as they are loaded.
extern bool gColorBoost;
// The boost: saturation and value scaled by these.
inline constexpr float kBoostSaturation = 1.5f;
inline constexpr float kBoostValue = 1.2f;

inline constexpr const char* kBitmapArchiveName = "qzbitmap.lod";
inline constexpr const char* kSpriteArchiveName = "qzsprite.lod";

namespace ResourceManager {

void SetResourcePath(const char* path);
// Opens the archives asked for (the bitmap archive first), each found with
// the disc prompt; true when every one asked for is open. Stops at the
// first that cannot be opened.
bool OpenArchives(bool sprites, bool bitmaps);
bool ArchivesOpen();
// Empties the cache, releasing in reference order: what nobody holds is
// deleted (a sprite after giving back its frames), while an object still
// held stays alive, no longer found by name, until its holder's last
// release deletes it. The archive files stay open until the program ends.
void Shutdown();
// The screen's channel masks, for pictures, palettes and sprites.
void SetPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// Cache primitives. Find raises the count of what it returns; Add enters
// an object under its own name (unless the name is taken) and raises its
// count either way.
resource* Find(const char* name);
void Add(resource* object);
// Whether this very object is the one cached under its name.
bool IsCached(const resource* object);
// Cached, or still held since the cache was shut down: the manager deletes
// it at its last release.
bool IsManaged(const resource* object);
size_t CacheCount();
// The objects still held since the cache was shut down.
size_t HeldAfterShutdownCount();

// Getters: the object with its count raised by one, or null.
TGenericResource* GetResource(const char* name);
Bitmap816* GetBitmap8(const char* name);
Bitmap24Bit* GetBitmap24(const char* name);
// A private request skips the cache both ways: the object comes back with
// count 0 and its caller deletes it.
Bitmap16Bit* GetBitmap16(const char* name, bool isPrivate = false);
TPalette16* GetPalette(const char* name, bool isPrivate = false);
// The screen colour of an entry of the game palette ("game.pal"); 0 when
// the palette cannot be had.
uint16_t GamePaletteColour(int entry);
// Never cached; the caller deletes it.
TPalette24* GetPalette24(const char* name);

// Gives an object back; the last release of a cached object (or one held
// since the shutdown) deletes it. Unnamed objects and objects that were
// never cached are left to their owner.
void Release(resource* object);

// Draws a whole picture into the target at 0,0 without transparency.
void GetBackdrop(const char* name, Bitmap16Bit& target);
void GetBackdrop24(const char* name, Bitmap16Bit& target);

// Direct entry access for readers of raw archive entries.
bool SelectBitmapEntry(const char* name);
int ReadBitmapEntry(void* buffer, size_t length);
// The uncompressed size of a bitmap-archive entry; -1 when it is missing.
int64_t BitmapEntrySize(const char* name);
// A whole bitmap-archive entry; false when it is missing or damaged.
bool ReadBitmapArchiveEntry(const char* name, std::vector<uint8_t>& bytes);
bool SelectSpriteEntry(const char* name);
int ReadSpriteEntry(void* buffer, size_t length);
// A whole sprite-archive entry; false when it is missing or damaged.
bool ReadSpriteArchiveEntry(const char* name, std::vector<uint8_t>& bytes);

// Rebuilds the screen colours of every cached object after the colour
// boost was switched off (RefreshColors) or on (RefreshColorsBoosted).
void RefreshColors();
void RefreshColorsBoosted();

// Deletes every cached object whatever its count.
void FlushCache();
// One line per cache entry in key order; false when the file cannot be made.
bool DumpCache(const char* fileName);

// ---- for the getters of every kind ----

// "ResourceManager::<getter> could not find the '<kind>' resource '<name>'
// in the file '<path><archive>'."
void ReportNotFound(const char* getter, int type, const char* name, const char* archiveName);
// The same for an entry that is there but damaged.
void ReportUnreadable(const char* getter, int type, const char* name, const char* archiveName);

// Cache lookup for a getter: a hit of the class asked for comes back with
// its count raised; a hit of another class is refused with a report.
enum class CacheLookup { Miss, Hit, WrongKind };
CacheLookup FindForGetter(const char* name, const char* getter, int type, bool (*isKind)(const resource*),
                          resource*& found);
template <typename T>
bool IsKind(const resource* object) {
  return dynamic_cast<const T*>(object) != nullptr;
}

// Reads the selected entry of an archive whole.
bool ReadSelectedEntry(lodFile& archive, std::vector<uint8_t>& bytes);

// Selects the name (else the default, when there is one), reads it whole and
// gives the bytes to build, which makes the object under the cache name or
// returns null when the bytes do not hold a valid entry. Every miss and every
// damaged entry is reported; null when neither entry gives an object.
using EntryBuilder = resource* (*)(const char* cacheName, const std::vector<uint8_t>& bytes, void* context);
resource* LoadEntry(lodFile& archive, const char* archiveName, const char* name, const char* defaultName,
                    const char* getter, int reportType, EntryBuilder build, void* context = nullptr);

// The getter of the plain entries of one archive type in the bitmap archive,
// which have no default: the cached object, else the entry when its archive
// type matches, else one report and null.
resource* GetTypedEntry(const char* name, const char* getter, int reportType, uint32_t archiveType,
                        bool (*isKind)(const resource*), EntryBuilder build);

}  // namespace ResourceManager
