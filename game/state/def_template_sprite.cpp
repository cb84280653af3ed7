// Template sprites backed by DEF sprites.
#include "game/state/def_template_sprite.h"

#include "game/resources/sprite.h"

defTemplateSprite::~defTemplateSprite() { ResourceManager::ReleaseSprite(sprite_); }

std::unique_ptr<templateSprite> defTemplateSprite::Load(const char* defName) {
  return std::make_unique<defTemplateSprite>(ResourceManager::GetSprite(defName));
}

std::unique_ptr<templateSprite> defTemplateSprite::Share() const {
  // Without a sprite, the name is looked up again (it may be found now).
  if (!sprite_) return nullptr;
  sprite_->AddRef();
  return std::make_unique<defTemplateSprite>(sprite_);
}

int defTemplateSprite::FirstGroupFrameCount() const { return sprite_ ? sprite_->FrameCount(0) : 0; }
