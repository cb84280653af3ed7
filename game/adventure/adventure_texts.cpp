// The adventure map's text tables; the tables stay loaded for the run, so
// the pointers into their lines stay valid.
#include "game/adventure/adventure_texts.h"

#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"
#include "game/resources/text_tables.h"

const char* gCreatureGeneratorTexts[kCreatureGeneratorTexts] = {};
const char* gXtraInfoTexts[kXtraInfoTexts] = {};

namespace {

// Lines 0 .. count - 1 of the table into out; false when it is missing or
// shorter.
bool loadLines(const char* file, const char** out, int count) {
  TTextResource* table = ResourceManager::GetTextResource(file);
  if (!table) return false;
  if (!TableHasLines(file, table->GetLineCount(), count)) {
    ResourceManager::Release(table);
    return false;
  }
  for (int i = 0; i < count; ++i) out[i] = table->GetLine(i);
  return true;
}

const char* lineOf(const char* const* table, int size, int index) {
  const char* text = index >= 0 && index < size ? table[index] : nullptr;
  return text ? text : "";
}

}  // namespace

bool LoadCreatureGeneratorTables() {
  return loadLines("crgen1.txt", gCreatureGeneratorTexts, kOneCreatureDwellingTexts) &&
         loadLines("crgen4.txt", gCreatureGeneratorTexts + kOneCreatureDwellingTexts, kFourCreatureDwellingTexts);
}

bool LoadXtraInfoTable() { return loadLines("xtrainfo.txt", gXtraInfoTexts, kXtraInfoTexts); }

const char* CreatureGeneratorText(int index) {
  return lineOf(gCreatureGeneratorTexts, kCreatureGeneratorTexts, index);
}

const char* XtraInfoText(int index) { return lineOf(gXtraInfoTexts, kXtraInfoTexts, index); }
