// The scenario maps of the kit ("maps/*.qzm" and the tutorial), written
// through the game's own scenario writer, and the sprite and mask entry of
// every map object template they use.
#include "game/state/map_objects.h"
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
    addMapObjectSprite(entry.sprite, entry.width(), entry.height(), entry.frames);
    addEntry(spriteArchive(), MaskEntryName(entry.sprite),
             makeMaskEntry(entry.width(), entry.height(), entry.maskA(), entry.maskB()));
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
}
DATAKIT_STEP(950, writeScenarioMaps);

}  // namespace
}  // namespace datakit
