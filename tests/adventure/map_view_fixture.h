// The adventure world with the map view's pieces put in by hand: sprites of
// solid colours (so a pixel tells which sprite drew it), map objects with
// their templates and draw layers, heroes and boats standing on cells, and
// the kit's own sprites for the pictures compared with goldens.
#pragma once

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_view.h"
#include "game/heroes/hero_record.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/format.h"
#include "game/state/def_template_sprite.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_state.h"
#include "tests/adventure/adventure_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace adventure_testing {

class MapViewWorld : public AdventureWorld {
 public:
  void SetUp() override {
    AdventureWorld::SetUp();
    manager->mapData = &g().map;
    gTurn.localPlayerBit = 1;
    gMapTerrainOnly = 0;
    gHideAdventureScreen = 0;
    manager->viewPos = mapPoint::Pack(0, 0, 0);
    ground = solid(0x0421);
    for (CSprite*& tile : manager->terrainSprites) tile = ground;
    seeAll();
  }
  void TearDown() override {
    gMapTerrainOnly = 0;
    gHideAdventureScreen = 0;
    for (CSprite* sprite : kitSprites_) ResourceManager::ReleaseSprite(sprite);
    // The manager's pointers name sprites this fixture owns.
    clearManagerSprites();
    g().map.templateSprites.clear();
    AdventureWorld::TearDown();
    owned_.clear();
  }

  void clearManagerSprites() {
    auto clear = [](auto& sprites) {
      for (CSprite*& s : sprites) s = nullptr;
    };
    clear(manager->terrainSprites);
    clear(manager->riverSprites);
    clear(manager->roadSprites);
    clear(manager->heroSprites);
    clear(manager->boatSprites);
    clear(manager->boatMoveSprites);
    clear(manager->heroFlagSprites);
    clear(manager->cornerSprites);
    for (auto& flags : manager->boatFlagSprites) clear(flags);
    manager->edgeSprite = manager->routeArrowSprite = manager->shroudSprite = manager->shroudEdgeSprite = nullptr;
    manager->radarSprite = manager->attackSprite = nullptr;
  }

  // A sprite of the size whose frames f (in every group) are solid in
  // colours[f]; kind-0 frames draw every pixel.
  CSprite* solidFrames(const std::vector<uint16_t>& colours, int width = 32, int height = 32, int groups = 1) {
    const std::string name = FormatString("solid%03zu.def", owned_.size());
    auto sprite = std::make_unique<CSprite>(name.c_str(), groups > 1 ? kSpriteHero : kSpriteAdvObj, width, height);
    std::vector<uint16_t> palette(256, 0);
    for (size_t f = 0; f < colours.size(); ++f) palette[f + 1] = colours[f];
    sprite->SetPalette16(palette.data());
    for (int g = 0; g < groups; ++g) {
      sprite->AddGroup(g, static_cast<int>(colours.size()));
      for (size_t f = 0; f < colours.size(); ++f) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, static_cast<uint8_t>(f + 1));
        const std::string frame = FormatString("s%03zu%c%03zu", owned_.size(), 'a' + g, f);
        sprite->AddFrame16(g, frame.c_str(), width, height, pixels.data(), static_cast<int>(pixels.size()), 0);
      }
    }
    owned_.push_back(std::move(sprite));
    return owned_.back().get();
  }
  CSprite* solid(uint16_t colour, int width = 32, int height = 32, int groups = 1) {
    return solidFrames({colour}, width, height, groups);
  }

  // Every cell seen by player 0, or none.
  void seeAll(bool seen = true) {
    for (int level = 0; level < g().map.LevelCount(); ++level) {
      for (int y = 0; y < g().map.size; ++y) {
        for (int x = 0; x < g().map.size; ++x) *GetShroudCell(x, y, level) = seen ? 1 : 0;
      }
    }
  }

  // An object of the footprint (width x height cells) anchored at (x, y),
  // drawn with the sprite; every footprint cell gets the draw layer.
  int addObject(int x, int y, int width, int height, int layer, CSprite* sprite, int kind = 120, bool flat = false,
                uint32_t value = 0) {
    mapData& map = g().map;
    objectTemplate shape;
    shape.spriteName = "test.def";
    shape.width = static_cast<int8_t>(width);
    shape.height = static_cast<int8_t>(height);
    shape.kind = kind;
    shape.flat = flat;
    for (int r = 0; r < height; ++r) {
      for (int c = 0; c < width; ++c) shape.maskA |= shape.maskB |= uint64_t{1} << MaskBit(c, r);
    }
    shape.visitMask = uint64_t{1} << MaskBit(0, 0);
    map.templates.push_back(shape);
    sprite->AddRef();
    map.templateSprites.push_back(std::make_unique<defTemplateSprite>(sprite));
    mapObject object;
    object.x = static_cast<uint8_t>(x);
    object.y = static_cast<uint8_t>(y);
    object.level = 0;
    object.value = value;
    object.templateIndex = static_cast<uint16_t>(map.templates.size() - 1);
    map.objects.push_back(object);
    const int index = static_cast<int>(map.objects.size() - 1);
    for (int r = 0; r < height; ++r) {
      for (int c = 0; c < width; ++c) {
        mapCell* cell = map.CellAt(x - c, y - r, 0);
        if (!cell) continue;
        cellObjectRef reference;
        reference.objectIndex = static_cast<uint16_t>(index);
        reference.offsets = static_cast<uint8_t>(c | (r << 4));
        reference.orderKey = static_cast<uint8_t>(layer);
        cell->objectRefs.push_back(reference);
        if (c == 0 && r == 0) {
          cell->kind = kind;
          cell->value = value;
          cell->objectIndex = static_cast<int16_t>(index);
          cell->SetFlag(kCellEntrance, true);
        }
      }
    }
    return index;
  }

  // A hero of player 0 standing at (x, y), drawn with the sprite.
  hero& standHero(int id, int x, int y, CSprite* sprite, int heroClass = 0, int facing = 2) {
    hero& h = addHero(id, 0, x, y);
    h.heroClass = heroClass;
    h.facing = static_cast<uint8_t>(facing);
    h.placement.level = 0;
    h.placement.PlaceOnMap(kObjectHero, id);
    manager->heroSprites[heroClass] = sprite;
    return h;
  }

  // The kit's sprite of the name, released after the test.
  CSprite* kit(const std::string& name) {
    CSprite* sprite = ResourceManager::GetSprite(name.c_str());
    kitSprites_.push_back(sprite);
    return sprite;
  }

  void compose(int x = 0, int y = 0) { manager->ComposeFrame(x, y, 0, true, false); }
  // The colour at the centre of view tile (column, row).
  uint16_t tileColour(int column, int row) {
    return screen.BackPixel(column * 32 + 16, row * 32 + 16 + kMapViewTop);
  }

  CSprite* ground = nullptr;

 private:
  std::vector<std::unique_ptr<CSprite>> owned_;
  std::vector<CSprite*> kitSprites_;
};

}  // namespace adventure_testing
