/*
 * Changes what a sprite or an 8-bit picture shows by swapping or recolouring its palette or
 * replacing the sprite. TakeSpriteCommand routes widget commands to the sprite helpers, while the
 * picture helpers are called directly. Palettes fetched by name are held only for the length of
 * one call.
 */
#include "game/ui/widget_palettes.h"

#include "game/resources/bitmap8.h"
#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/ui/widget.h"

#include <algorithm>

void SetSpritePlayerColors(CSprite* sprite, int player) {
  if (!sprite) return;
  if (const uint16_t* current = sprite->GetPaletteColors()) {
    // The colours are read through a const pointer, so a local copy is recoloured and handed back.
    // The 16-bit and 24-bit palettes are handled separately, since a sprite may lack either.
    uint16_t colours[TPalette16::kColors];
    std::copy_n(current, TPalette16::kColors, colours);
    SetPlayerColors16(colours, player);
    sprite->SetPalette16(colours);
  }
  if (const TPalette24* palette24 = sprite->GetPalette24()) {
    TPalette24 copy = *palette24;
    SetPlayerColors24(copy.GetColors(), player);
    sprite->SetPalette24(copy);
  }
}

void SetSpritePalette(CSprite* sprite, const char* paletteName) {
  if (!sprite || !paletteName) return;
  TPalette16* palette = ResourceManager::GetPalette(paletteName);
  if (!palette) return;
  sprite->SetPalette16(palette->GetColors());
  // Pairs with GetPalette above; the early returns happen while nothing is held.
  ResourceManager::Release(palette);
}

void SetPicturePlayerColors(Bitmap816* picture, int player) {
  if (!picture) return;
  // Unlike the sprite version, this recolours the picture's own palettes in place.
  SetPlayerColors16(picture->GetPalette16().GetColors(), player);
  SetPlayerColors24(picture->GetPalette24().GetColors(), player);
}

void SetPicturePalette(Bitmap816* picture, const char* paletteName) {
  if (!picture || !paletteName) return;
  TPalette16* palette = ResourceManager::GetPalette(paletteName);
  if (!palette) return;
  picture->SetPaletteColors(palette->GetColors());
  ResourceManager::Release(palette);
}

void ReplaceSprite(CSprite*& sprite, const char* name) {
  // The old sprite is released before the lookup, so its pointer must not be used afterwards.
  ResourceManager::ReleaseSprite(sprite);
  sprite = name ? ResourceManager::GetSprite(name) : nullptr;
}

bool TakeSpriteCommand(CSprite*& sprite, const uiEvent& command) {
  // The value is a pointer only for commands 9 and 10. For 13 it is a player number, and name is
  // then never read.
  const char* name = reinterpret_cast<const char*>(command.value);
  switch (command.subtype) {
    case kCommandSetSprite:
      ReplaceSprite(sprite, name);
      return true;
    case kCommandSetPalette:
      SetSpritePalette(sprite, name);
      return true;
    case kCommandSetPlayerColour:
      SetSpritePlayerColors(sprite, static_cast<int>(command.value));
      return true;
    default:
      return false;
  }
}
