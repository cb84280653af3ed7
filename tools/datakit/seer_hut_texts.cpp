// The seer huts' texts, "seerhut.txt": seven slots of three variants at
// lines 5s + 1 + v (slots 0 and 2-4 formatted with one "%s"), and the 48
// quest-giver texts at lines 36-83, each a seer's errand by its name.
#include "game/state/quest_texts.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/names.h"

#include <string>
#include <vector>

namespace datakit {
namespace {

// The slots' texts; each variant tells its seer's manner apart.
const char* const kSlotTexts[kQuestTextSlots] = {
    "The seer has nothing more to ask: %s is done.",
    "You carry what the seer asked for. Hand it over for the reward?",
    "The seer reminds you: bring the %s.",
    "You already carry the %s the seer asks for. Hand it over for the reward?",
    "The seer asks you to bring the %s. Will you take the quest?",
    "The seer thanks you and waits for your return.",
    "The seer shrugs and turns away.",
};
const char* const kVariantNames[kQuestTextVariants] = {"old", "young", "blind"};

void addSeerHutTexts(Kit&) {
  std::vector<std::string> lines(kSeerHutTableLines);
  for (int slot = 0; slot < kQuestTextSlots; ++slot) {
    // Lines between the slots' variants are not read.
    for (int variant = 0; variant < kQuestTextVariants; ++variant) {
      lines[5 * slot + 1 + variant] = std::string("(The ") + kVariantNames[variant] + " seer) " + kSlotTexts[slot];
    }
  }
  lines[35] = "The quest givers.";
  for (int i = 0; i < kQuestGiverTextCount; ++i) {
    lines[36 + i] = GeneratedName(static_cast<unsigned>(500 + i)) + "'s errand";
  }
  addTextTable("seerhut.txt", lines);
}
DATAKIT_STEP(127, addSeerHutTexts);

}  // namespace
}  // namespace datakit
