// The resource base and the plain data resource.
#include "game/resources/resource.h"

#include <cstring>

// Names type codes for reports and fills in the identity of a resource when it is made.
const char* ResourceTypeWord(int type) {
  switch (type) {
    case 0: return "null";
    case 1: return "data";
    case 2: return "text";
    case 16: return "bitmap8";
    case 17: return "bitmap24";
    case 18: return "bitmap16";
    case 19: return "bitmap565";
    case 20: return "bitmap555";
    case 21: return "bitmap1555";
    case 32: return "sfx";
    case 48: return "midi";
    case 64: return "sprite";
    case 65: return "spritedef";
    case 66: return "creature";
    case 67: return "advobj";
    case 68: return "hero";
    case 69: return "tileset";
    case 70: return "pointer";
    case 71: return "interface";
    case 72: return "sprite frame";
    case 73: return "combat hero";
    case 79: return "advmask";
    case 80: return "font";
    case 96: return "palette";
    default: return nullptr;
  }
}

resource::resource(const char* name, int type) {
  // Without a name the members keep their defaults, type 0 and count -1, whatever type was passed.
  if (name) {
    std::strncpy(name_, name, kNameLength);
    // strncpy adds no terminator when the name has 12 or more characters.
    name_[kNameLength] = '\0';
    type_ = type;
    // Counting starts at 0; ResourceManager::Add makes it 1 for the caller.
    refCount_ = 0;
  }
}

// size bytes are copied, so the source may go afterwards.
TGenericResource::TGenericResource(const char* name, size_t size, const uint8_t* bytes)
    : resource(name, kResourceData), bytes_(bytes, bytes + size) {}
