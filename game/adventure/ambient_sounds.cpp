// The looping sounds of the objects around the view centre: which loop a
// cell plays, the update over the rings around the centre that keeps the
// four nearest loops playing, and the loading and release of their samples.
#include "game/adventure/ambient_sounds.h"

#include "game/adventure/adv_manager.h"
#include "game/resources/sample.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sound_manager.h"
#include "game/shell/preferences.h"
#include "game/state/game.h"

#include <cstdio>

// The loop numbers index both the name table and the manager's samples, so the build stops if the
// two counts ever differ.
static_assert(kAmbientLoopCount == advManager::kAmbientLoops);

// ReleaseUnusedAmbientSamples adds a hundredth of this to its budget. At 8000 that is 80, more
// than the 70 loops there are, so no sample is released while the value stands.
int gMemoryEstimate = 8000;

namespace {


constexpr int kNoLoop = -1;
// The distance an entry holds until the current update finds its loop again. It is larger than any
// ring, so such an entry is the first to be replaced and is stopped at the end if nothing takes
// it.
constexpr int kNotFound = 127;
constexpr int kRings = 3;
// Loops farther than this many rings stop at the end of an update.
constexpr int kFarthestRing = 5;
constexpr int kAmbientGroup = 2;
constexpr int kOceanLoop = 69;
constexpr int kDwellingTableSize = 72;
// Maps of this width hold one loaded loop fewer.
constexpr int kLargeMapWidth = 144;

// The loop by the kind of the anchor cell (-1 none); kinds 16, 17, 20, 33
// and 53 are decided by their values.
int loopOfKind(int kind) {
  switch (kind) {
    case 4: return 2;
    case 7: case 99: return 26;
    case 11: return 5;
    case 12: return 6;
    case 23: case 35: case 107: return 41;
    case 25: return 11;
    case 28: return 53;
    case 30: case 48: return 16;
    case 31: return 13;
    case 32: return 54;
    case 43: case 44: return 30;
    case 45: return 31;
    case 47: return 25;
    case 51: case 78: return 27;
    case 55: return 57;
    case 60: return 14;
    case 61: return 39;
    case 64: return 15;
    case 80: case 96: return 37;
    case 84: return 8;
    case 87: return 24;
    case 88: case 89: case 90: return 38;
    case 92: return 62;
    case 94: return 21;
    case 95: return 64;
    case 97: return 49;
    case 100: return 23;
    case 103: return 55;
    case 106: return 12;
    case 109: return 28;
    case 111: return 67;
    case 112: return 66;
    default: return kNoLoop;
  }
}

// The loop of a dwelling's creature.
int loopOfCreature(int creature) {
  switch (creature) {
    case 0: return 36;
    case 2: case 100: return 1;
    case 4: case 30: return 19;
    case 6: return 42;
    case 8: return 32;
    case 10: case 14: return 21;
    case 12: return 37;
    case 16: return 50;
    case 18: return 52;
    case 20: return 35;
    case 22: return 54;
    case 24: return 44;
    case 26: case 68: case 82: return 11;
    case 28: return 18;
    case 34: case 36: return 25;
    case 38: return 60;
    case 40: return 43;
    case 42: case 50: case 114: return 14;
    case 44: case 52: return 65;
    case 46: return 10;
    case 48: case 70: case 74: case 94: return 7;
    case 54: return 9;
    case 56: return 63;
    case 58: case 60: case 62: case 64: case 66: return 8;
    case 72: return 20;
    case 76: return 59;
    case 78: case 102: return 0;
    case 80: return 58;
    case 84: return 56;
    case 86: return 68;
    case 88: case 98: return 34;
    case 90: return 61;
    case 92: return 4;
    case 96: return 3;
    case 104: return 23;
    case 106: case 108: return 33;
    case 110: return 22;
    case 112: return 46;
    case 113: return 51;
    case 115: return 16;
    default: return kNoLoop;
  }
}

// An index past the list is reported and plays nothing. The index is unsigned, so one comparison
// bounds it at both ends.
int loopOfMine(uint32_t index) {
  if (!gGame || index >= gGame->mines.size()) {
    std::fprintf(stderr, "ambient sound: mine record %u is not in the game's list\n", index);
    return kNoLoop;
  }
  const mine& record = gGame->mines[index];
  // An abandoned mine has its own loop whatever its resource, so this test comes before the
  // switch.
  if (record.abandoned) return 7;
  switch (record.resource) {
    case 0: return 24;
    case 1: return 39;
    case 2: case 3: return 40;
    case 4: return 47;
    case 5: return 17;
    case 6: return 29;
    default: return kNoLoop;
  }
}

// The count in table must match the array behind loops, since it is the only bound on the read.
int loopOfValue(int value, int table, const int* loops, const char* what) {
  if (value >= 0 && value < table) return loops[value];
  std::fprintf(stderr, "ambient sound: %s value %d is outside its table\n", what, value);
  return kNoLoop;
}

}  // namespace

int AmbientVolumeForRing(int ring) {
  static constexpr int kVolumes[8] = {32, 28, 20, 10, 3, 2, 1, 0};
  return ring >= 0 && ring < 8 ? kVolumes[ring] : 0;
}

// Ground comes before objects: a water cell with picture 20 or lower plays the ocean loop even
// when it is also an entrance.
int advManager::AmbientLoopOfCell(int x, int y, int level) {
  if (!mapData) return kNoLoop;
  const mapCell* cell = mapData->CellAt(x, y, level);
  if (!cell) return kNoLoop;
  if (cell->terrain == kTerrainWater && cell->terrainPicture <= 20) return kOceanLoop;
  // Away from an entrance, just special ground and kind 158 have a loop. The other cells of a
  // large object stay silent, so the object sounds from its entrance.
  if (!cell->HasFlag(kCellEntrance)) {
    if (cell->kind == kObjectNone) {
      const int ground = cell->GetSpecialGroundKind();
      return ground == 21 ? 48 : ground == 46 ? 25 : kNoLoop;
    }
    return cell->kind == 158 ? 45 : kNoLoop;
  }
  const int value = cell->subtype;
  switch (cell->kind) {
    case 16: {
      static constexpr int kLoops[] = {7, 50, 19, 14, 59, 60, 23};
      return loopOfValue(value, 7, kLoops, "kind 16");
    }
    case 17:
      // The value is checked before DwellingCreature is called, so a value outside 0 to 71 is
      // reported here and not passed on.
      if (value < 0 || value >= kDwellingTableSize) {
        std::fprintf(stderr, "ambient sound: dwelling value %d is outside its table\n", value);
        return kNoLoop;
      }
      return loopOfCreature(DwellingCreature(17, value, 0));
    case 20: return value == 0 ? 43 : value == 1 ? 12 : kNoLoop;
    case 33: return value == 0 ? 41 : value == 1 ? 25 : kNoLoop;
    case kObjectMine: return loopOfMine(cell->value);
    default: return loopOfKind(cell->kind);
  }
}

// One cell of the ambient update: a loop that plays is brought nearer; in
// the second pass a loop that does not play takes the farthest entry that
// is farther than the cell.
void AddAmbientCandidate(advManager& manager, int x, int y, int level, int ring, int pass) {
  // The rings run over the map's border near an edge, so cells outside it are dropped here and
  // callers need not clip.
  if (!manager.mapData || !manager.mapData->IsInside(x, y, level)) return;
  const int loop = manager.AmbientLoopOfCell(x, y, level);
  if (loop < 0 || loop >= advManager::kAmbientLoops) return;
  for (ambientChannel& entry : manager.ambientChannels) {
    if (entry.loopIndex != loop) continue;
    if (ring < entry.distance) {
      entry.distance = ring;
      manager.ambientRefreshed.set(static_cast<size_t>(loop));
    }
    // The return also covers a cell that is no nearer, which keeps a loop from ever taking a
    // second entry.
    return;
  }
  // Pass 1 only renews the distances of loops that already hold an entry. Were new loops let in
  // now, they could push out a loop whose cell has not been visited yet.
  if (pass == 1) return;
  ambientChannel* farthest = nullptr;
  for (ambientChannel& entry : manager.ambientChannels) {
    // The comparison is strict, so a loop is not replaced by another at the same ring. When no
    // entry is farther than this cell, the candidate is dropped.
    if (entry.distance > ring && (!farthest || entry.distance > farthest->distance)) farthest = &entry;
  }
  if (!farthest) return;
  // The old loop's channel is reached through the entry, so it has to be stopped before the entry
  // is overwritten.
  if (farthest->loopIndex >= 0) {
    sample* playing = manager.ambientSamples[farthest->loopIndex];
    if (playing && gSoundManager) gSoundManager->StopChannel(playing->channel);
  }
  *farthest = {loop, ring};
  // The entry already names the new loop, so the release inside LoadAmbientSample no longer
  // protects the old loop's sample and may free it.
  manager.LoadAmbientSample(loop);
  if (sample* loaded = manager.ambientSamples[loop]) {
    loaded->volume = AmbientVolumeForRing(ring);
    loaded->playCount = 0;
    loaded->group = kAmbientGroup;
    if (gSoundManager) gSoundManager->PlaySample(loaded, 0);
  }
  manager.ambientRefreshed.set(static_cast<size_t>(loop));
}

// Distances are first set to 127, pass 1 finds the playing loops again, pass 2 gives entries to
// new ones, and the last loop stops what was not found and sets the volume of the rest.
void advManager::UpdateAmbientSounds(mapPoint centre, bool restart) {
  if (!gSoundManager || !gSoundManager->effectsAllowed) return;
  for (ambientChannel& entry : ambientChannels) {
    if (entry.loopIndex < 0) continue;
    if (restart) {
      if (sample* playing = ambientSamples[entry.loopIndex]) gSoundManager->StopChannel(playing->channel);
      entry = ambientChannel{};
    } else {
      entry.distance = kNotFound;
    }
  }
  // This comes after the loop above, so a restart with a centre of x -1 stops all the loops and
  // starts none.
  if (centre.x() == -1 || gPreferences.effectsVolume == 0) return;

  ambientRefreshed.reset();
  const int cx = centre.x();
  const int cy = centre.y();
  const int level = centre.level();
  for (int pass = 1; pass <= 2; ++pass) {
    AddAmbientCandidate(*this, cx, cy, level, 0, pass);
    for (int ring = 1; ring <= kRings; ++ring) {
      // Each side starts at a corner and stops one cell short of the next, so no cell is visited
      // twice. Ring 1 has 4 x 2 = 8 cells and ring 3 has 24; with the centre, 49 cells are
      // visited.
      for (int k = 0; k < 2 * ring; ++k) {
        AddAmbientCandidate(*this, cx - ring + k, cy - ring, level, ring, pass);
        AddAmbientCandidate(*this, cx + ring, cy - ring + k, level, ring, pass);
        AddAmbientCandidate(*this, cx + ring - k, cy + ring, level, ring, pass);
        AddAmbientCandidate(*this, cx - ring, cy + ring - k, level, ring, pass);
      }
    }
  }
  for (ambientChannel& entry : ambientChannels) {
    if (entry.loopIndex < 0) continue;
    sample* playing = ambientSamples[entry.loopIndex];
    // Cells are searched up to ring 3, so an entry found in this update passes and one still at
    // 127 is stopped.
    if (entry.distance > kFarthestRing) {
      if (playing) gSoundManager->StopChannel(playing->channel);
      entry.loopIndex = kNoLoop;
    } else if (ambientRefreshed.test(static_cast<size_t>(entry.loopIndex)) && playing) {
      gSoundManager->SetChannelVolume(playing->channel, soundManager::kEffectsVolume,
                                      AmbientVolumeForRing(entry.distance));
    }
  }
}

void advManager::LoadAmbientSample(int loop) {
  if (loop < 0 || loop >= kAmbientLoops || ambientSamples[loop]) return;
  // Room is made before the new sample is loaded, so the new one comes on top of the budget.
  ReleaseUnusedAmbientSamples(4);
  ambientSamples[loop] = ResourceManager::GetSample(kAmbientLoopNames[loop]);
}

// With keep 4 and an estimate of 500, the budget is 4 + 5 + 1 = 10 samples, or 9 on a map 144
// wide.
void advManager::ReleaseUnusedAmbientSamples(int keep) {
  int budget = keep;
  if (gMemoryEstimate >= 1) budget += gMemoryEstimate / 100;
  if (gMapWidth != kLargeMapWidth) budget += 1;
  if (budget > kAmbientLoops - 1) return;
  std::bitset<kAmbientLoops> kept;
  // Loops that hold an entry are kept first, even beyond the budget, because their samples may be
  // playing. Other loaded samples then fill what is left, lowest index first.
  for (const ambientChannel& entry : ambientChannels) {
    if (entry.loopIndex >= 0 && entry.loopIndex < kAmbientLoops) kept.set(static_cast<size_t>(entry.loopIndex));
  }
  for (int loop = 0; loop < kAmbientLoops && static_cast<int>(kept.count()) < budget; ++loop) {
    if (ambientSamples[loop]) kept.set(static_cast<size_t>(loop));
  }
  for (int loop = 0; loop < kAmbientLoops; ++loop) {
    if (!ambientSamples[loop] || kept.test(static_cast<size_t>(loop))) continue;
    ResourceManager::Release(ambientSamples[loop]);
    // The null marks the loop as not loaded, so LoadAmbientSample fetches it again when it is next
    // needed.
    ambientSamples[loop] = nullptr;
  }
}
