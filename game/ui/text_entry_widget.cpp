#include "game/ui/text_entry_widget.h"

#include "game/resources/bitmap8.h"
#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/shell/display.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/ui/hero_window.h"
#include "game/ui/window_manager.h"

#include <algorithm>

namespace {

// Whether a character of the fonts' code page can be typed into a field:
// printable Latin-1 except the braces, which mark highlighted passages.
bool typeable(int c) {
  if (c == '{' || c == '}') return false;
  return (c >= 32 && c < 127) || (c >= 160 && c <= 255);
}

// One code point from UTF-8 at text[at], moving at past it; -1 for a
// malformed sequence (at moves past its first byte).
int32_t nextCodePoint(const unsigned char* text, size_t& at) {
  const unsigned lead = text[at++];
  if (lead < 0x80) return static_cast<int32_t>(lead);
  int extra;
  int32_t value;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07;
  } else {
    return -1;
  }
  const size_t start = at;
  for (int i = 0; i < extra; ++i) {
    if ((text[at] & 0xC0) != 0x80) {
      at = start;
      return -1;
    }
    value = (value << 6) | (text[at++] & 0x3F);
  }
  return value;
}

}  // namespace

std::string ClipboardTextFromField(const std::string& text) {
  std::string utf8;
  for (unsigned char c : text) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

std::string FieldTextFromClipboard(const char* utf8) {
  std::string text;
  if (!utf8) return text;
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
  size_t at = 0;
  while (bytes[at]) {
    const int32_t c = nextCodePoint(bytes, at);
    if (typeable(c)) text += static_cast<char>(c);
  }
  return text;
}

textEntryWidget::textEntryWidget(int x, int y, int width, int height, int maxLength, const char* text,
                                 const char* fontName, int colour, int alignment, const char* pictureName,
                                 int /*unused1*/, int itemId, int /*unused2*/, int marginKind, int marginX,
                                 int marginY)
    : textWidget(x, y, width, height, text, fontName, colour, itemId, alignment, 0),
      maxLength(static_cast<int16_t>(maxLength)) {
  if (pictureName) picture = ResourceManager::GetBitmap8(pictureName);
  if (marginKind == kTextEntryInsetMargins) {
    innerX = static_cast<int16_t>(x + marginX);
    innerY = static_cast<int16_t>(y + marginY);
    innerWidth = static_cast<int16_t>(width - 2 * marginX);
    innerHeight = static_cast<int16_t>(height - 2 * marginY);
    margins = 1;
  } else {
    innerX = static_cast<int16_t>(x);
    innerY = static_cast<int16_t>(y);
    innerWidth = static_cast<int16_t>(width);
    innerHeight = static_cast<int16_t>(height);
  }
  caret = static_cast<uint16_t>(this->text.size());
}

textEntryWidget::~textEntryWidget() {
  ResourceManager::Release(picture);
  delete saved;
}

void textEntryWidget::SetText(const char* value) {
  textWidget::SetText(value);
  caret = static_cast<uint16_t>(text.size());
}

void textEntryWidget::DrawShaded() {}

void textEntryWidget::GainFocus() { SetActive(true); }

void textEntryWidget::LoseFocus() { SetActive(false); }

void textEntryWidget::ShowChange() {
  if (!live) return;
  // A field that has not kept the screen under it yet draws nothing until
  // its window is open: the window's first drawing puts what lies under the
  // field first, and the field keeps that.
  if (saved && !saved->valid && owner && !owner->IsOpen()) return;
  Draw();
  if (gWindowManager) gWindowManager->UpdateScreenRect(ScreenX(), ScreenY(), width, height);
}

void textEntryWidget::SetActive(bool on) {
  active = on;
  ShowChange();
}

void textEntryWidget::SetSaveBackground(bool on) {
  live = on;
  // The copy covers the whole field, margins included, so that every pixel
  // the text box can touch is restored before the next drawing.
  if (on && !picture && !saved) saved = new CTextEntrySave(width, height);
}

void textEntryWidget::SaveBackground() {
  Bitmap16Bit* back = BackBuffer();
  if (!saved || !back) return;
  saved->CopyFromBitmap(*back, ScreenX(), ScreenY());
  saved->valid = true;
}

bool textEntryWidget::IsEndKey(const uiEvent& event) {
  const int key = event.keySymbol();
  return key == kKeyTab || key == kKeyReturn || key == kKeyEscape;
}

int textEntryWidget::TranslateKey(const uiEvent& event) {
  const int key = event.keySymbol();
  // The keypad's digit keys have numbers of their own; they type their
  // digit whatever the Num Lock state.
  if (key >= kKeyKeypad0 && key <= kKeyKeypad0 + 9) return '0' + (key - kKeyKeypad0);
  return typeable(key) ? key : 0;
}

int textEntryWidget::HandleKey(uiEvent* event) {
  if (!active || IsEndKey(*event)) return kEventNotTaken;
  std::string edit = text;
  size_t at = std::min<size_t>(caret, edit.size());
  // Room for the text: it stays shorter than the maximum length.
  const size_t limit = maxLength > 0 ? static_cast<size_t>(maxLength - 1) : 0;
  int key = event->keySymbol();
  const bool control = (event->flags & kModifierControl) != 0;
  bool done = false;

  if (control) {
    switch (key) {
      case 'a':
        key = kKeyHome;
        break;
      case 'e':
        key = kKeyEnd;
        break;
      case 'b':
        key = kKeyLeft;
        break;
      case 'f':
        key = kKeyRight;
        break;
      case 'd':
        key = kKeyDelete;
        break;
      case 'k':
        edit.erase(at);
        done = true;
        break;
      case 'u':
        edit.clear();
        at = 0;
        done = true;
        break;
      case 'c':
        x11_putclipboard(ClipboardTextFromField(edit).c_str());
        done = true;
        break;
      case 'x':
        x11_putclipboard(ClipboardTextFromField(edit).c_str());
        edit.clear();
        at = 0;
        done = true;
        break;
      case 'v': {
        std::string paste = FieldTextFromClipboard(x11_getclipboard());
        const size_t room = edit.size() < limit ? limit - edit.size() : 0;
        if (paste.size() > room) paste.resize(room);
        edit.insert(at, paste);
        done = true;
        break;
      }
      default:
        break;
    }
  }

  if (!done) {
    switch (key) {
      case kKeyRight:
        if (at < edit.size()) ++at;
        break;
      case kKeyLeft:
        if (at > 0) --at;
        break;
      case kKeyHome:
        at = 0;
        break;
      case kKeyEnd:
        at = edit.size();
        break;
      case kKeyBackspace:
        if (at > 0) edit.erase(--at, 1);
        break;
      case kKeyDelete:
        if (at < edit.size()) edit.erase(at, 1);
        break;
      default: {
        uiEvent typed = *event;
        typed.subtype = key;
        // A keypad digit keeps its number through the translation.
        const bool keypadDigit = key >= kKeyKeypad0 && key <= kKeyKeypad0 + 9;
        if (!keypadDigit) inputManager::TranslateKeyToChar(typed);
        // A control key that is no editing key and types no character of
        // its own (Ctrl+G, say) types nothing.
        if (control && typed.character() == 0) typed.subtype = 0;
        if (edit.size() < limit && typed.keySymbol() != 0) {
          if (const int c = TranslateKey(typed)) {
            edit.insert(at, 1, static_cast<char>(c));
            ++at;
            if (textFont && textFont->LineCount(edit.c_str(), innerWidth) > lineLimit) {
              edit.erase(--at, 1);
            }
          }
        }
        break;
      }
    }
  }
  if (at < static_cast<size_t>(std::max<int16_t>(scrollOffset, 0))) scrollOffset = static_cast<int16_t>(at);

  text = std::move(edit);
  caret = static_cast<uint16_t>(at);
  ShowChange();
  return Produce(event, kCommandPressed);
}

void textEntryWidget::Draw() {
  if (!IsVisible()) return;
  Bitmap16Bit* back = BackBuffer();
  if (!back) return;
  if (picture) {
    picture->DrawToBitmap16(0, 0, width, height, *back, ScreenX(), ScreenY(), false);
  } else if (saved) {
    if (saved->valid) {
      saved->DrawToBitmap(0, 0, saved->GetWidth(), saved->GetHeight(), *back, ScreenX(), ScreenY(), false);
    } else {
      SaveBackground();
    }
  }
  if (!textFont) return;
  const int ownerX = ScreenX() - x;
  const int ownerY = ScreenY() - y;
  // A text box lower than a line would cut the whole line away: it grows
  // to a line, as far as the field's own height allows, and the line stands
  // in the middle of the field, its caret off the field's lower edge.
  int boxY = ownerY + innerY;
  int boxHeight = innerHeight;
  const int line = textFont->GetLineHeight();
  if (boxHeight < line) {
    boxHeight = std::min(line, static_cast<int>(height));
    boxY = ScreenY() + (height - boxHeight) / 2;
  }
  textFont->DrawText(text.c_str(), *back, ownerX + innerX, boxY, innerWidth, boxHeight,
                     IsShaded() ? kTextEntryShadedColour : colour, alignment, active ? caret : -1);
}

bool textEntryWidget::TakeCommand(uiEvent* event) {
  switch (event->subtype) {
    case kCommandSetText:
      SetText(reinterpret_cast<const char*>(event->value));
      return true;
    case kCommandGetText:
      event->value = reinterpret_cast<intptr_t>(text.c_str());
      return true;
    case kCommandSetMaxLength:
      maxLength = static_cast<int16_t>(event->value);
      return true;
    default:
      return false;
  }
}

bool textEntryWidget::OnClick(bool pressed, bool rightButton) {
  if (pressed && !rightButton && !active && owner) owner->SetFocus(itemId);
  return false;
}

int textEntryWidget::HandleActivation(uiEvent* event) {
  if (IsAddressed(*event)) {
    if (!active) SetActive(true);
  } else if (active) {
    SetActive(false);
  }
  // Every field of the window must see it.
  return kEventNotTaken;
}

int textEntryWidget::HandleMessage(uiEvent* event) {
  if (IsFrozen()) return HandleWhileInert(event);
  // A field reports its presses but not their releases.
  constexpr PressRules presses{true, true, false};
  const bool disabled = (flags & kWidgetDisabled) != 0;
  switch (event->type) {
    case kEventKeyDown:
      if (!disabled && IsVisible() && !IsShaded()) return HandleKey(event);
      break;
    case kEventLeftDown:
    case kEventRightDown:
      return HandleMousePress(event, presses);
    case kEventCommand:
      // Draw and flag commands reach a disabled field too, so that it is
      // drawn and can be enabled again.
      if (event->subtype == kCommandActivateField) return HandleActivation(event);
      return HandleCommand(event);
    default:
      break;
  }
  return disabled ? kEventNotTaken : HandleCommonMessage(event);
}
