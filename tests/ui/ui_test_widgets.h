// Small widgets for the window-system tests: one that paints its rectangle
// in a colour and counts what it was asked, and one that turns mouse presses
// into the commands the real buttons produce.
#pragma once

#include "game/resources/bitmap16.h"
#include "game/ui/hero_window.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <string>
#include <vector>

namespace ui_test {

// Paints its rectangle; appends its name to a shared log when drawn or asked.
class PaintWidget : public widget {
 public:
  PaintWidget(int x, int y, int width, int height, int itemId, uint16_t colour, std::vector<std::string>* log = nullptr,
              std::string name = "")
      : widget(x, y, width, height, itemId, 0), colour(colour), log(log), name(std::move(name)) {}

  int HandleMessage(uiEvent* event) override {
    ++asked;
    lastEvent = *event;
    if (log && event->type != kEventCommand) log->push_back("ask " + name);
    if (answer >= 0 && event->type != kEventCommand) return answer;
    return HandleCommonMessage(event);
  }
  void Draw() override {
    ++draws;
    if (log) log->push_back("draw " + name);
    if (Bitmap16Bit* back = BackBuffer()) back->FillRect(ScreenX(), ScreenY(), width, height, colour);
  }
  void NotifyHover() override {
    ++hovers;
    widget::NotifyHover();
  }
  void GainFocus() override { ++focusGained; }
  void LoseFocus() override { ++focusLost; }

  uint16_t colour;
  std::vector<std::string>* log;
  std::string name;
  // >= 0: the answer to every event that is not a command.
  int answer = -1;
  int asked = 0;
  int draws = 0;
  int hovers = 0;
  int focusGained = 0;
  int focusLost = 0;
  uiEvent lastEvent;
};

// A press on it answers 512/12, the release after it 512/13, or 512/10
// when it closes its dialog; a right press asks for help.
class PressWidget : public PaintWidget {
 public:
  PressWidget(int x, int y, int width, int height, int itemId, bool closes)
      : PaintWidget(x, y, width, height, itemId, 0x07E0), closes(closes) {}

  int HandleMessage(uiEvent* event) override {
    if (!IsMouseSensitive() || IsFrozen()) return event->type == kEventCommand ? HandleCommonMessage(event) : 0;
    const bool inside = ContainsPoint(event->pointerX(), event->pointerY());
    switch (event->type) {
      case kEventLeftDown:
        if (!inside) return kEventNotTaken;
        flags |= kWidgetPressed;
        return Produce(event, kCommandPressed);
      case kEventLeftUp:
        if (!(flags & kWidgetPressed)) return kEventNotTaken;
        flags &= ~kWidgetPressed;
        if (!inside) return kEventNotTaken;
        return Produce(event, closes ? kCommandClose : kCommandClicked);
      case kEventRightDown:
        return inside ? ProduceHelpRequest(event) : kEventNotTaken;
      default:
        if (answer >= 0 && event->type != kEventCommand) return answer;
        return HandleCommonMessage(event);
    }
  }

  bool closes;
};

}  // namespace ui_test
