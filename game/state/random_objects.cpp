// The game's random draws (artifacts by class, spells by level, creatures
// by level), the map's random objects made concrete, the pictures of
// objects that change, new objects put on the map, the merchants' monthly
// artifacts and the army value the computer player weighs.
#include "game/state/random_objects.h"

#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/shell/random.h"
#include "game/state/def_template_sprite.h"
#include "game/state/game.h"
#include "game/state/object_kinds.h"
#include "game/state/object_pictures.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int kLastMapCreature = kCreaturesWithMapSprites - 1;
constexpr int kArtifact = 5;
constexpr int kResource = 79;
constexpr int kHeroValue = 500;

// The n-th (from 0) of the ids 0 .. count - 1 that pass, in id order; -1
// when fewer pass.
template <typename Passes>
int nthPassing(int count, int n, Passes passes) {
  for (int id = 0; id < count; ++id) {
    if (passes(id) && n-- == 0) return id;
  }
  return -1;
}

template <typename Passes>
int countPassing(int count, Passes passes) {
  int passing = 0;
  for (int id = 0; id < count; ++id) passing += passes(id) ? 1 : 0;
  return passing;
}

bool inClasses(int artifact, int classMask) { return (gArtifactTraits[artifact].classBit & classMask) != 0; }

bool isSchoolSpellOfLevel(int spell, int level) {
  return gSpellTraits[spell].level == level && gSpellTraits[spell].schools != 0;
}

// What a random object of the kind becomes: its new kind and the subtype
// drawn for it (kind -1 for a kind that is not random; subtype -1 when no
// creature of its levels exists).
struct resolvedObject {
  int kind = -1;
  int subtype = -1;
};

resolvedObject resolveRandomKind(game& owner, int kind) {
  auto artifactOf = [&owner](int classMask) { return resolvedObject{kArtifact, owner.PickRandomArtifact(classMask)}; };
  auto monsterOf = [](int low, int high) {
    return resolvedObject{kObjectMonster, PickRandomCreatureOfLevel(low, high)};
  };
  switch (kind) {
    case 65: return artifactOf(2 | 4 | 8);
    case 66: return artifactOf(2);
    case 67: return artifactOf(4);
    case 68: return artifactOf(8);
    case 69: return artifactOf(16);
    case kObjectRandomMonster: return monsterOf(0, 6);
    case 72:
    case 73:
    case 74:
    case 75: return monsterOf(kind - 72, kind - 72);
    case 162:
    case 163:
    case 164: return monsterOf(kind - 158, kind - 158);
    case 76: return {kResource, RandomInRange(0, kResourcePictures - 1)};
    default: return {};
  }
}

// The picture of the town at the cell: by its type and what it has built.
std::string townPictureAt(const game& owner, const mapCell& cell) {
  const uint32_t index = cell.GetVisitingObjectValue();
  if (index >= owner.towns.size()) return std::string();
  const town& place = owner.towns[index];
  townPicture state = townPicture::Plain;
  if (place.IsStanding(kBuildingCapitol)) {
    state = townPicture::Capitol;
  } else if (place.IsFortified()) {
    state = townPicture::Fortified;
  }
  return TownPictureName(place.type, state);
}

// A template of one cell for a kind the map has none of: a monster blocks
// its cell and is visited there; a hole lies flat and is passed over.
objectTemplate oneCellTemplate(int kind) {
  constexpr uint64_t kAnchor = uint64_t{1} << MaskBit(0, 0);
  objectTemplate shape;
  shape.width = 1;
  shape.height = 1;
  shape.kind = kind;
  if (kind == kObjectHole) {
    shape.passMask = kAnchor;
    shape.flat = true;
  } else {
    shape.visitMask = kAnchor;
  }
  shape.maskA = ~shape.passMask & kAnchor;
  shape.maskB = shape.visitMask;
  return shape;
}

// Appends a template with its sprite; its index, or -1 when the map holds
// as many templates as an object can name.
int appendTemplate(mapData& map, objectTemplate shape) {
  if (map.templates.size() >= kMaxMapObjects) return -1;
  map.templateSprites.push_back(defTemplateSprite::Load(shape.spriteName.c_str()));
  map.templates.push_back(std::move(shape));
  return static_cast<int>(map.templates.size() - 1);
}

}  // namespace

int PickRandomCreatureOfLevel(int low, int high) {
  auto passes = [low, high](int creature) {
    const int level = gCreatureTraits[static_cast<size_t>(creature)].level;
    return level >= low && level <= high;
  };
  const int count = countPassing(kLastMapCreature + 1, passes);
  if (count == 0) return -1;
  return nthPassing(kLastMapCreature + 1, RandomInRange(0, count - 1), passes);
}

int RandomCreatureCount(int creature) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits ? RandomInRange(traits->mapCountMin, traits->mapCountMax) : 0;
}

int ComputeArmyValue(const armyGroup& army, const hero* leader) {
  int64_t value = leader ? kHeroValue : 0;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    const creatureTraits* traits = GetCreatureTraits(army.type[slot]);
    if (traits && army.count[slot] > 0) value += int64_t{army.count[slot]} * traits->hitPoints;
  }
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}

int game::PickRandomArtifact(int classMask) {
  auto drawable = [&](int id) { return inClasses(id, classMask) && !artifactUsed[id]; };
  int count = countPassing(kArtifactCount, drawable);
  if (count == 0) {
    // Every artifact of the classes has been drawn: they may be drawn again,
    // but those the scenario excludes.
    for (int id = 0; id < kArtifactCount; ++id) {
      if (inClasses(id, classMask)) artifactUsed[id] = artifactExcluded[id];
    }
    count = countPassing(kArtifactCount, drawable);
    if (count == 0) return 0;
  }
  const int artifact = nthPassing(kArtifactCount, RandomInRange(0, count - 1), drawable);
  artifactUsed[artifact] = 1;
  return artifact;
}

int game::PickRandomSpell(int level) {
  auto matches = [level](int spell) { return isSchoolSpellOfLevel(spell, level); };
  if (countPassing(kHeroSpellCount, matches) == 0) return -1;
  auto drawable = [&](int spell) { return matches(spell) && !spellUsed[spell]; };
  int count = countPassing(kHeroSpellCount, drawable);
  if (count == 0) {
    for (int spell = 0; spell < kHeroSpellCount; ++spell) {
      if (matches(spell)) spellUsed[spell] = 0;
    }
    count = countPassing(kHeroSpellCount, drawable);
  }
  const int spell = nthPassing(kHeroSpellCount, RandomInRange(0, count - 1), drawable);
  spellUsed[spell] = 1;
  return spell;
}

void game::ResolveRandomObjects() {
  // Level by level, row by row, as the cells lie.
  for (mapCell& cell : map.cells) {
    if (!cell.HasFlag(kCellEntrance)) continue;
    const resolvedObject made = resolveRandomKind(*this, cell.kind);
    if (made.kind < 0 || made.subtype < 0) continue;
    cell.kind = made.kind;
    cell.subtype = static_cast<int16_t>(made.subtype);
    RefreshObjectTemplate(cell);
  }
}

void game::RefreshObjectTemplate(mapCell& cell) {
  if (cell.objectIndex < 0 || static_cast<size_t>(cell.objectIndex) >= map.objects.size()) return;
  const size_t objectIndex = static_cast<size_t>(cell.objectIndex);
  const mapObject& object = map.objects[objectIndex];
  if (object.templateIndex >= map.templates.size()) return;
  objectTemplate shape = map.templates[object.templateIndex];
  const int oldKind = shape.kind;

  int kind = cell.GetVisitingObjectType();
  std::string name;
  switch (kind) {
    case kObjectRandomMonster:
    case kObjectMonster:
      kind = kObjectMonster;
      name = CreatureMapSpriteName(cell.subtype);
      break;
    case kArtifact: name = ArtifactMapSpriteName(cell.subtype); break;
    case kResource: name = ResourceMapSpriteName(cell.subtype); break;
    case kObjectRandomTown:
    case kObjectTown: name = townPictureAt(*this, cell); break;
    default: break;
  }
  if (!name.empty()) shape.spriteName = name;
  shape.kind = kind;
  shape.subtype = cell.subtype;
  const int templateIndex = appendTemplate(map, std::move(shape));
  if (templateIndex < 0) return;

  mapObject& changed = map.objects[objectIndex];
  changed.templateIndex = static_cast<uint16_t>(templateIndex);
  const objectTemplate& newShape = map.templates[static_cast<size_t>(templateIndex)];
  for (int r = 0; r < newShape.height; ++r) {
    for (int c = 0; c < newShape.width; ++c) {
      mapCell* covered = map.CellAt(changed.x - c, changed.y - r, changed.level);
      if (!covered) continue;
      if (covered->kind == oldKind && !covered->HasFlag(kCellEntrance)) covered->kind = newShape.kind;
      map.RefreshCell(*covered, false);
    }
  }
}

void game::AddMapObject(int x, int y, int level, int kind, int subtype, uint32_t value) {
  const mapCell* cell = map.CellAt(x, y, level);
  if (!cell) return;
  objectTemplate shape = oneCellTemplate(kind);
  const auto first = std::find_if(map.templates.begin(), map.templates.end(),
                                  [kind](const objectTemplate& each) { return each.kind == kind; });
  if (first != map.templates.end()) shape = *first;
  shape.subtype = subtype;
  bool placed = true;
  switch (kind) {
    case kObjectMonster:
    case kObjectRandomMonster:
      shape.kind = kObjectMonster;
      shape.spriteName = CreatureMapSpriteName(subtype);
      break;
    case kObjectHole:
      shape.kind = kObjectHole;
      shape.spriteName = HoleSpriteName(cell->terrain);
      break;
    default:
      placed = false;
      break;
  }
  // Nothing stands where no sprite names the object (a creature without a
  // map picture, a hole in water or rock), nor beyond what an index holds.
  if (placed && (shape.spriteName.empty() || map.objects.size() >= kMaxMapObjects)) return;
  const int templateIndex = appendTemplate(map, std::move(shape));
  if (!placed || templateIndex < 0) return;
  mapObject object;
  object.value = value;
  object.x = static_cast<uint8_t>(x);
  object.y = static_cast<uint8_t>(y);
  object.level = static_cast<uint8_t>(level);
  object.templateIndex = static_cast<uint16_t>(templateIndex);
  object.randomByte = static_cast<uint8_t>(RandomInRange(0, 255));
  map.objects.push_back(object);
  map.PlaceObject(static_cast<int>(map.objects.size() - 1), true);
}

void game::DrawMerchantArtifacts() {
  static constexpr int kClasses[7] = {2, 2, 2, 4, 4, 4, 8};
  for (int i = 0; i < 7; ++i) townMerchantArtifacts[i] = PickRandomArtifact(kClasses[i]);
}
