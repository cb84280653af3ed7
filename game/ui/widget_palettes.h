// What the widgets that draw sprites and 8-bit pictures share: palette
// changes (a player's colours into entries 224-255, or the colours of a
// palette resource named by a command) and the sprite commands of buttons
// and icons.
#pragma once

#include "game/shell/ui_event.h"

class Bitmap816;
class CSprite;

// Nothing for a null sprite or picture, a player outside 0-7 or a missing
// palette name.
void SetSpritePlayerColors(CSprite* sprite, int player);
void SetSpritePalette(CSprite* sprite, const char* paletteName);
void SetPicturePlayerColors(Bitmap816* picture, int player);
void SetPicturePalette(Bitmap816* picture, const char* paletteName);

// Releases the sprite held and gets the named one (null: none).
void ReplaceSprite(CSprite*& sprite, const char* name);
// Commands 9, 10 and 13 to a widget showing the sprite: a new sprite, a
// named palette, a player's colours. False for any other command.
bool TakeSpriteCommand(CSprite*& sprite, const uiEvent& command);
