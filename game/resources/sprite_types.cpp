// The sprite types and their group names, on their own so that the DEF
// codec (and the data kit) can use them without the resource manager.
#include "game/resources/sprite.h"

#include <cstring>
#include <span>

namespace {

// Answers questions about sprite types from constant tables: a type's display name, its number
// from a lookup name, its group count, its frame header size, and the names of its groups.
// Per-type facts come from one table searched by type, while group names come from separate lists,
// or from the single name "default". Nothing here changes at run time, so calls need no order.
// Unknown types and names get fallback answers instead of errors.
struct TypeInfo {
  int type;
  const char* name;
  const char* lookupName;  // what TypeFromName accepts; null for none
  int groups;
  int frameHeader;
};
// The group counts repeat the lengths of the name lists below (22, 18 and 5) and nothing ties them
// together, so a change to a list needs the same change here.
constexpr TypeInfo kTypes[] = {
    {kSpriteSprite, "Sprite", "sprite", 1, 32},          {kSpriteDef, "SpriteDef", nullptr, 0, 16},
    {kSpriteCreature, "Creature", "creature", 22, 32},   {kSpriteAdvObj, "AdvObj", "advobj", 1, 32},
    {kSpriteHero, "Hero", "hero", 18, 32},               {kSpriteTileset, "Tileset", "tileset", 1, 32},
    {kSpritePointer, "Pointer", "pointer", 1, 32},       {kSpriteInterface, "Interface", "interface", 1, 32},
    {kSpriteFrameType, "SpriteFrame", nullptr, 0, 16},   {kSpriteCombatHero, "CombatHero", "combathero", 5, 32},
    {kSpriteAdvObjMask, "AdvObjMask", nullptr, 0, 16},   {kSpritePalette, "Palette", nullptr, 0, 16},
};

// Matches on the type field, so the order of the table doesn't matter. The result points into the
// constant table and is null for an unknown type.
const TypeInfo* typeInfo(int type) {
  for (const TypeInfo& info : kTypes) {
    if (info.type == type) return &info;
  }
  return nullptr;
}

// A name's position is its group index, so "cs_wait" is group 2; inserting or reordering names
// renumbers the groups after them.
const char* const kCreatureGroups[] = {
    "cs_walk",     "cs_fidget",    "cs_wait",     "cs_wince",      "cs_defend",     "cs_death",
    "cs_specdeath", "cs_turn_rf",  "cs_turn_fr",  "cs_turn_lf",    "cs_turn_fl",    "cs_attack_ur",
    "cs_attack_r", "cs_attack_dr", "cs_range_ur", "cs_range_r",    "cs_range_dr",   "cs_special_ur",
    "cs_special_r", "cs_special_dr", "cs_prewalk", "cs_postwalk",
};
const char* const kHeroGroups[] = {
    "hs_stand_n",   "hs_stand_ne",  "hs_stand_e",   "hs_stand_se",  "hs_stand_s",   "hs_walk_n",
    "hs_walk_ne",   "hs_walk_e",    "hs_walk_se",   "hs_walk_s",    "hs_turn_n_ne", "hs_turn_ne_n",
    "hs_turn_ne_e", "hs_turn_e_ne", "hs_turn_e_se", "hs_turn_se_e", "hs_turn_se_s", "hs_turn_s_se",
};
const char* const kCombatHeroGroups[] = {"chs_stand", "chs_fidget", "chs_defeat", "chs_victory", "chs_cast"};

// The group names of a type; types with the one "default" group give an
// empty list and their own answer.
std::span<const char* const> groupNames(int type) {
  switch (type) {
    case kSpriteCreature: return kCreatureGroups;
    case kSpriteHero: return kHeroGroups;
    case kSpriteCombatHero: return kCombatHeroGroups;
    default: return {};
  }
}

// These types have no list in groupNames, so both group lookups must ask here first.
bool hasDefaultGroupOnly(int type) {
  return type == kSpriteSprite || type == kSpriteAdvObj || type == kSpriteTileset || type == kSpritePointer ||
         type == kSpriteInterface;
}

}  // namespace

const char* CSprite::TypeName(int type) {
  const TypeInfo* info = typeInfo(type);
  return info ? info->name : "?";
}

// The match is exact and case-sensitive: "hero" is found, "Hero" gives -1. Types without a lookup
// name are skipped, as strcmp can't take null.
int CSprite::TypeFromName(const char* name) {
  if (!name) return -1;
  for (const TypeInfo& info : kTypes) {
    if (info.lookupName && std::strcmp(info.lookupName, name) == 0) return info.type;
  }
  return -1;
}

const char* CSprite::GroupName(int type, int index) {
  // The index is not looked at for these types.
  if (hasDefaultGroupOnly(type)) return "default";
  std::span<const char* const> names = groupNames(type);
  // The sign is tested before the cast, which would turn a negative index into a huge one. Types
  // with an empty list always end at "?".
  return index >= 0 && static_cast<size_t>(index) < names.size() ? names[index] : "?";
}

int CSprite::GroupFromName(int type, const char* name) {
  if (!name) return -1;
  if (hasDefaultGroupOnly(type)) return std::strcmp(name, "default") == 0 ? 0 : -1;
  std::span<const char* const> names = groupNames(type);
  for (size_t i = 0; i < names.size(); ++i) {
    if (std::strcmp(names[i], name) == 0) return static_cast<int>(i);
  }
  return -1;
}

int CSprite::GroupCountOfType(int type) {
  const TypeInfo* info = typeInfo(type);
  return info ? info->groups : 0;
}

int CSprite::FrameHeaderSize(int type) {
  const TypeInfo* info = typeInfo(type);
  // An unknown type is given the larger header size.
  return info ? info->frameHeader : 32;
}

