// The visit texts' loaders. The tables stay in the resource cache for the
// whole run, so the pointers into their lines stay valid.
#include "game/adventure/visit_texts.h"

#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"

#include <algorithm>

TTextResource* gAdventureEventTexts = nullptr;
const char* gArtifactEventTexts[kArtifactEventTextCount] = {};
const char* gSignTexts[kSignTextCount] = {};

namespace {

TTextResource* gArtifactEventTable = nullptr;
TTextResource* gSignTable = nullptr;

// The start-up chain fetches each table twice; the cache hands out the one
// copy it holds both times. A table too short is given back.
TTextResource* fetch(TTextResource*& held, const char* name, int needed) {
  TTextResource* table = ResourceManager::GetTextResource(name);
  if (table && !TableHasLines(name, table->GetLineCount(), needed)) {
    ResourceManager::Release(table);
    table = nullptr;
  }
  held = table;
  return table;
}

template <size_t N>
bool loadLines(TTextResource*& held, const char* name, const char* (&out)[N]) {
  TTextResource* table = fetch(held, name, static_cast<int>(N));
  if (!table) return false;
  for (size_t i = 0; i < N; ++i) out[i] = table->GetLine(static_cast<int>(i));
  return true;
}

}  // namespace

bool LoadAdventureEventTexts() { return fetch(gAdventureEventTexts, "advevent.txt", 0) != nullptr; }

bool LoadArtifactEventTexts() { return loadLines(gArtifactEventTable, "artevent.txt", gArtifactEventTexts); }

bool LoadSignTexts() { return loadLines(gSignTable, "randsign.txt", gSignTexts); }

std::string AdventureEventText(int index) {
  if (!gAdventureEventTexts || index < 0 || index >= gAdventureEventTexts->GetLineCount()) return "";
  return gAdventureEventTexts->GetLine(index);
}
