// A map object template's sprite as the map data sees it, backed by a DEF
// sprite of the resource manager: it holds one reference and gives it back
// when it goes.
#pragma once

#include "game/state/map_data.h"

#include <memory>

class CSprite;

class defTemplateSprite : public templateSprite {
 public:
  // Takes over one reference to the sprite (which may be null).
  explicit defTemplateSprite(CSprite* sprite) : sprite_(sprite) {}
  ~defTemplateSprite() override;
  defTemplateSprite(const defTemplateSprite&) = delete;
  defTemplateSprite& operator=(const defTemplateSprite&) = delete;

  // Gets the DEF of the name (or the default sprite) from the resource manager.
  static std::unique_ptr<templateSprite> Load(const char* defName);

  int FirstGroupFrameCount() const override;
  std::unique_ptr<templateSprite> Share() const override;
  CSprite* GetSprite() const { return sprite_; }

 private:
  CSprite* sprite_;
};
