// The manager base: a closed, unnamed manager until its Open runs.
#include "game/shell/base_manager.h"

#include <cstdio>

baseManager::baseManager() = default;

void baseManager::MarkOpen(int newTypeCode, int newPriority, const char* newName) {
  typeCode = newTypeCode;
  priority = newPriority;
  std::snprintf(name, sizeof name, "%s", newName);
  state = kManagerOpen;
}
