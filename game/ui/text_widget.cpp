/*
 * Draws a text in a box, alone or over a sprite frame or a picture, and turns mouse input on it
 * into press and click commands. HandleMessage sorts events to the shared widget handlers, and an
 * addressed command comes back through TakeCommand before the common handling sees it. The
 * constructors fetch font, sprite and picture by name, and the destructors give them back. The two
 * backed classes draw their image first and then share DrawBackgroundAndText, which tests no
 * visibility itself.
 */
#include "game/ui/text_widget.h"

#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/font.h"
#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/ui/window_manager.h"

#include <algorithm>

namespace {

constexpr const char* kGamePaletteName = "game.pal";

}  // namespace

// ---- textWidget ----

textWidget::textWidget(int x, int y, int width, int height, const char* text, const char* fontName, int colour,
                       int itemId, int alignment, int background, int /*unused*/)
    : widget(x, y, width, height, itemId, kTextWidgetStyle),
      text(text ? text : ""),
      colour(colour),
      background(background),
      alignment(alignment) {
  if (fontName) textFont = ResourceManager::GetFont(fontName);
}

// The default widget constructor does not run Init, so the style has to be set here.
textWidget::textWidget() { style = kTextWidgetStyle; }

// Either pointer may still be null here, when no font was named or no background was ever drawn.
textWidget::~textWidget() {
  ResourceManager::Release(textFont);
  ResourceManager::Release(backgroundPalette_);
}

void textWidget::SetText(const char* value) { text = value ? value : ""; }

void textWidget::DrawInto(uint16_t* /*buffer*/, uint16_t /*colour*/) {}

void textWidget::DrawShaded() {}

// A widget that is frozen or not mouse sensitive takes the inert path for every event, commands
// included, so the cases below can count on neither being so.
int textWidget::HandleMessage(uiEvent* event) {
  if (!IsMouseSensitive() || IsFrozen()) return HandleWhileInert(event);
  const PressRules presses;
  switch (event->type) {
    case kEventLeftDown:
    case kEventRightDown:
      return HandleMousePress(event, presses);
    case kEventLeftUp:
    case kEventRightUp:
      return HandleMouseRelease(event, presses);
    case kEventCommand:
      return HandleCommand(event);
    default:
      return HandleCommonMessage(event);
  }
}

// Answering false hands the command on to HandleCommonMessage, which is how draw and flag commands
// still reach a text widget.
bool textWidget::TakeCommand(uiEvent* event) {
  switch (event->subtype) {
    case kCommandSetText:
      // The value carries a pointer. SetText is virtual, so a derived class can keep its own state
      // in step with the new text.
      SetText(reinterpret_cast<const char*>(event->value));
      return true;
    case kCommandSetColour:
      colour = static_cast<int32_t>(event->value);
      return true;
    default:
      return false;
  }
}

void textWidget::DrawBackgroundAndText() {
  Bitmap16Bit* target = BackBuffer();
  if (!target) return;
  // The game palette has 256 entries; an index outside them fills nothing.
  if (background > 0 && background < TPalette16::kColors) {
    // Fetched at the first drawing that needs it and then kept until the destructor, so a text
    // without a background never loads the palette.
    if (!backgroundPalette_) backgroundPalette_ = ResourceManager::GetPalette(kGamePaletteName);
    if (backgroundPalette_) {
      target->FillRect(ScreenX(), ScreenY(), width, height, backgroundPalette_->GetColors()[background]);
    }
  }
  if (!textFont) return;
  // With the default colour 1, a shaded text is drawn in colour 3.
  textFont->DrawText(text.c_str(), *target, ScreenX(), ScreenY(), width, height, IsShaded() ? colour + 2 : colour,
                     alignment);
}

void textWidget::Draw() {
  if (!IsVisible()) return;
  DrawBackgroundAndText();
}

// ---- iconBackedTextWidget ----

iconBackedTextWidget::iconBackedTextWidget(int x, int y, int width, int height, const char* text,
                                           const char* fontName, const char* spriteName, int colour, int itemId,
                                           int alignment, int unused)
    : textWidget(x, y, width, height, text, fontName, colour, itemId, alignment, 0, unused) {
  if (spriteName) sprite = ResourceManager::GetSprite(spriteName);
}

iconBackedTextWidget::iconBackedTextWidget() = default;

iconBackedTextWidget::~iconBackedTextWidget() { ResourceManager::ReleaseSprite(sprite); }

void iconBackedTextWidget::Draw() {
  if (!IsVisible()) return;
  Bitmap16Bit* target = BackBuffer();
  if (sprite && target) {
    // The sprite's own width and height are passed, not the widget's, so the box does not limit
    // the icon.
    sprite->Draw(frame, 0, 0, sprite->GetWidth(), sprite->GetHeight(), *target, ScreenX(), ScreenY(), false);
  }
  DrawBackgroundAndText();
}

// ---- bitmapBackedTextWidget ----

bitmapBackedTextWidget::bitmapBackedTextWidget(int x, int y, int width, int height, const char* text,
                                               const char* fontName, const char* pictureName, int colour, int itemId,
                                               int alignment, int unused)
    : textWidget(x, y, width, height, text, fontName, colour, itemId, alignment, 0, unused) {
  if (pictureName) picture = ResourceManager::GetBitmap8(pictureName);
}

bitmapBackedTextWidget::bitmapBackedTextWidget() = default;

bitmapBackedTextWidget::~bitmapBackedTextWidget() { ResourceManager::Release(picture); }

void bitmapBackedTextWidget::Draw() {
  if (!IsVisible()) return;
  Bitmap16Bit* target = BackBuffer();
  if (picture && target) {
    // A 200 x 50 picture in a 120 x 80 widget is drawn 120 x 50, from the picture's top left
    // corner. The casts give std::min two arguments of one type.
    picture->DrawToBitmap16(0, 0, std::min(picture->GetWidth(), static_cast<int>(width)),
                            std::min(picture->GetHeight(), static_cast<int>(height)), *target, ScreenX(), ScreenY(),
                            false);
  }
  // Drawn last so that the text lies over the picture; the constructor passes background 0, so no
  // fill covers it.
  DrawBackgroundAndText();
}
