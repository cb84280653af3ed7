// The scenario maps of the kit ("maps/*.qzm" and the tutorial), written
// through the game's own scenario writer, and the sprite and mask entry of
// every map object template they use and of the artifacts on the map.
#include "game/heroes/artifact_tables.h"
#include "game/state/map_objects.h"
#include "game/state/object_pictures.h"
#include "game/state/scenario_map.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/mask_entries.h"
#include "tools/datakit/scenario_builder.h"
#include "tools/datakit/sprites.h"

#include <stdexcept>

namespace datakit {
namespace {

void addMapObjectTemplates(Kit&) {
  for (const KitTemplate& entry : KitTemplates()) {
    addMapObjectSprite(entry.sprite, entry.kind, entry.subtype, entry.shape, entry.frames);
    addEntry(spriteArchive(), MaskEntryName(entry.sprite),
             makeMaskEntry(entry.width(), entry.height(), entry.maskA(), entry.maskB()));
  }
  // The artifacts lying on the map, one cell each, blocking it and visited
  // there.
  constexpr uint64_t kAnchor = uint64_t{1} << MaskBit(0, 0);
  for (int artifact = 0; artifact < kArtifactCount; ++artifact) {
    const std::string name = ArtifactMapSpriteName(artifact);
    addMapObjectSprite(name, 5, artifact, {"W"}, 1);
    addEntry(spriteArchive(), MaskEntryName(name), makeMaskEntry(1, 1, kAnchor, kAnchor));
  }
}
DATAKIT_STEP(510, addMapObjectTemplates);

void writeScenarioMaps(Kit& kit) {
  const std::filesystem::path folder = kit.valdremoor() / "maps";
  std::filesystem::create_directories(folder);
  for (const std::string& name : KitMapNames()) {
    std::string error;
    if (!WriteScenarioFile((folder / name).string(), BuildKitMap(name), &error)) throw std::runtime_error(error);
  }
  // A map of an older format, which the scenario list shows as unplayable.
  scenarioMap older = BuildKitMap("test.qzm");
  older.header.formatId = kOlderFormatId;
  older.header.name = "Older format";
  std::string error;
  if (!WriteScenarioFile((folder / kOlderFormatMapName).string(), older, &error)) throw std::runtime_error(error);
}
DATAKIT_STEP(950, writeScenarioMaps);

}  // namespace
}  // namespace datakit
