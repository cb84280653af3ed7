// The seer huts' text table. It stays in the resource cache for the whole
// run, so the pointers into its lines stay valid.
#include "game/state/quest_texts.h"

#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"

const char* gQuestTexts[kQuestTextSlots][kQuestTextVariants] = {};
const char* gQuestGiverTexts[kQuestGiverTextCount] = {};

namespace {

constexpr int kFirstGiverLine = 36;
TTextResource* gSeerHutTable = nullptr;

}  // namespace

// Safe to repeat: once a table is held, further calls return at once. On success the table is
// deliberately not released, because the arrays point into its lines.
bool LoadSeerHutTable() {
  if (gSeerHutTable) return true;
  const char* name = "seerhut.txt";
  TTextResource* table = ResourceManager::GetTextResource(name);
  if (!table) return false;
  // Checked before anything is copied, so the highest line read below, 36 + 47 = 83, exists.
  if (!TableHasLines(name, table->GetLineCount(), kSeerHutTableLines)) {
    ResourceManager::Release(table);
    return false;
  }
  gSeerHutTable = table;
  for (int slot = 0; slot < kQuestTextSlots; ++slot) {
    for (int variant = 0; variant < kQuestTextVariants; ++variant) {
      gQuestTexts[slot][variant] = table->GetLine(5 * slot + 1 + variant);
    }
  }
  for (int i = 0; i < kQuestGiverTextCount; ++i) gQuestGiverTexts[i] = table->GetLine(kFirstGiverLine + i);
  return true;
}

std::string QuestText(int slot, int variant) {
  if (slot < 0 || slot >= kQuestTextSlots || variant < 0 || variant >= kQuestTextVariants) return "";
  const char* text = gQuestTexts[slot][variant];
  // The pointer is null until the table loads, and a std::string must not be built from null.
  return text ? text : "";
}

std::string QuestGiverText(int index) {
  if (index < 0 || index >= kQuestGiverTextCount) return "";
  const char* text = gQuestGiverTexts[index];
  return text ? text : "";
}
