// Drawing into the back buffer for the menus.
#include "game/menus/back_buffer_drawing.h"

#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/ui/window_manager.h"

// Draws a text, one sprite frame or a whole 8-bit picture into the window manager's back buffer.
// The three functions follow one pattern: fetch the buffer and the resource, draw when both are
// there, then give the resource back even if nothing was drawn. Keep the release outside the
// drawing test, or a missing buffer would leave the cache holding it. Nothing here puts the buffer
// on the screen.
void DrawTextIntoBack(const std::string& text, const char* fontName, int x, int y, int width, int height, int colour,
                      int alignment) {
  Bitmap16Bit* back = BackBuffer();
  font* face = ResourceManager::GetFont(fontName);
  if (back && face) face->DrawText(text.c_str(), *back, x, y, width, height, colour, alignment);
  if (face) ResourceManager::Release(face);
}

void DrawSpriteFrameIntoBack(const char* spriteName, int frame, int x, int y) {
  Bitmap16Bit* back = BackBuffer();
  CSprite* sprite = ResourceManager::GetSprite(spriteName);
  if (back && sprite) {
    sprite->DrawFrame(0, frame, 0, 0, sprite->GetWidth(), sprite->GetHeight(), *back, x, y, false, false);
  }
  if (sprite) ResourceManager::ReleaseSprite(sprite);
}

void DrawPictureIntoBack(const char* pictureName, int x, int y, bool transparent) {
  Bitmap16Bit* back = BackBuffer();
  Bitmap816* picture = ResourceManager::GetBitmap8(pictureName);
  if (back && picture) {
    picture->DrawToBitmap16(0, 0, picture->GetWidth(), picture->GetHeight(), *back, x, y, transparent);
  }
  if (picture) ResourceManager::Release(picture);
}
