// Palette changes shared by the widgets that draw sprites and 8-bit
// pictures: a player's colours into entries 224-255, or the colours of a
// palette resource named by a command.
#pragma once

class Bitmap816;
class CSprite;

// Nothing for a null sprite or picture, a player outside 0-7 or a missing
// palette name.
void SetSpritePlayerColors(CSprite* sprite, int player);
void SetSpritePalette(CSprite* sprite, const char* paletteName);
void SetPicturePlayerColors(Bitmap816* picture, int player);
void SetPicturePalette(Bitmap816* picture, const char* paletteName);
