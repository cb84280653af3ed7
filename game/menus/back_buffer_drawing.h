// Texts, sprite frames and pictures the menus draw straight into the
// window manager's back buffer, each resource taken from the cache for the
// drawing and given back.
#pragma once

#include <string>

void DrawTextIntoBack(const std::string& text, const char* fontName, int x, int y, int width, int height, int colour,
                      int alignment);
// Frame of group 0 at its full size; nothing for a missing sprite.
void DrawSpriteFrameIntoBack(const char* spriteName, int frame, int x, int y);
// A whole 8-bit picture; with transparent, colour index 0 is not drawn.
void DrawPictureIntoBack(const char* pictureName, int x, int y, bool transparent);
