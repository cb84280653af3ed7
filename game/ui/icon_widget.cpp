/*
 * Shows one frame of a sprite's group in a widget and steps creature pictures through a randomised
 * idle animation. Messages, commands and the idle steps alter only the stored frame, group, sprite
 * or user value; nothing here asks for a redraw, so a change appears when Draw next runs. Draw
 * reads that state and picks the sprite entry point by style and sprite kind. An idle step first
 * runs out the current group, then rolls a weighted table for the next one, passing through
 * transition groups where the sprite has them.
 */
#include "game/ui/icon_widget.h"

#include "game/resources/bitmap16.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/random.h"
#include "game/ui/widget_palettes.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <iterator>

namespace {

// {group, weight} tables of the idle animation; the weights add up to 100.
constexpr int kIdleTable[][2] = {{0, 65}, {2, 15}, {4, 5},  {1, 5},  {3, 4},  {11, 1},
                                 {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}};
// These weights add up to 100 as well: rolls 1 to 94 give group 2, 95 and 96 give group 14.
constexpr int kIdleTableAlt[][2] = {{2, 94}, {14, 2}, {15, 2}, {16, 2}};

// The frame of group 2 that places a creature in its picture box.
constexpr int kPictureBoxPlacementGroup = 2;

// An icon takes presses while hidden too, and its help request keeps the
// keyboard modifiers.
constexpr widget::PressRules kIconPresses{false, false, true};

}  // namespace

// Frame and group are stored as given, without the wrap that SetFrame applies, and the user value
// is cut to 16 bits.
iconWidget::iconWidget(int x, int y, int width, int height, int itemId, const char* spriteName, int frame, int group,
                       bool mirror, int userValue, int style)
    : widget(x, y, width, height, itemId, style),
      frame(frame),
      group(group),
      mirror(mirror),
      userValue(static_cast<int16_t>(userValue)) {
  if (spriteName) sprite = ResourceManager::GetSprite(spriteName);
}

iconWidget::iconWidget() = default;

iconWidget::~iconWidget() { ResourceManager::ReleaseSprite(sprite); }

int iconWidget::GetHeight() { return sprite ? sprite->GetHeight() : 0; }

int iconWidget::GetWidth() { return sprite ? sprite->GetWidth() : 0; }

int iconWidget::FrameCount() const { return sprite ? sprite->FrameCount(group) : 0; }

// With 4 frames, n = 9 selects frame 1 and answers 2. Division truncates towards zero, so n = -1
// leaves a remainder of -1, which becomes frame 3, and answers 0.
int iconWidget::SetFrame(int n) {
  const int count = FrameCount();
  if (count <= 0) {
    frame = 0;
    return 0;
  }
  frame = n % count;
  // A negative n still selects a frame of the group.
  if (frame < 0) frame += count;
  return n / count;
}

// The frame restarts because the old number may not exist in the new group. The group itself is
// not checked for frames.
void iconWidget::SetGroup(int g) {
  group = g;
  frame = 0;
}

void iconWidget::SetSprite(const char* name) { ReplaceSprite(sprite, name); }

void iconWidget::SetPalette(const char* name) { SetSpritePalette(sprite, name); }

int iconWidget::HandleMessage(uiEvent* event) {
  if (!IsMouseSensitive() || IsFrozen()) return HandleWhileInert(event);
  switch (event->type) {
    case kEventLeftDown:
    case kEventRightDown:
      return HandleMousePress(event, kIconPresses);
    case kEventLeftUp:
    case kEventRightUp:
      return HandleMouseRelease(event, kIconPresses);
    case kEventCommand:
      return HandleCommand(event);
    default:
      break;
  }
  // The disabled flag is tested only here, after the switch, so presses, releases and commands
  // still reach their handlers on a disabled icon.
  if (flags & kWidgetDisabled) return kEventNotTaken;
  return HandleCommonMessage(event);
}

bool iconWidget::TakeCommand(uiEvent* event) {
  // The low 16 bits are read as signed: 0xFFFF becomes -1, which SetFrame turns into the group's
  // last frame.
  const int low = static_cast<int16_t>(event->value & 0xFFFF);
  switch (event->subtype) {
    case kCommandSetFrame:
      SetFrame(low);
      return true;
    case kCommandSetColour:  // the user value
      userValue = static_cast<int16_t>(low);
      return true;
    case kCommandSetGroup:
      SetGroup(low);
      return true;
    default:
      return TakeSpriteCommand(sprite, *event);
  }
}

void iconWidget::Draw() {
  if (style != kIconStyleSprite && style != kIconStyleCentred && style != kIconStylePictureBox) return;
  Bitmap16Bit* target = BackBuffer();
  if (!sprite || !target) return;
  int left = ScreenX();
  int top = ScreenY();
  const int spriteWidth = sprite->GetWidth();
  const int spriteHeight = sprite->GetHeight();

  if (style == kIconStylePictureBox) {
    const int placementWidth = sprite->GetStoredWidth(kPictureBoxPlacementGroup, 0);
    const int placementLeft = sprite->GetLeftMargin(kPictureBoxPlacementGroup, 0);
    // Centres the figure by its placement frame, not by the whole sprite. A box 100 wide with a
    // placement width of 60 and a margin of 30 gives 50 - 30 - 30 = -10.
    int offsetX = width / 2 - placementWidth / 2 - placementLeft;
    int offsetY = height - kPictureBoxFigureHeight;
    int sourceX = 0;
    int sourceY = 0;
    // A negative offset becomes a cut into the source instead: -10 means drawing starts at sprite
    // column 10 and box column 0. The rows below work alike, so a box 130 high skips the top 145
    // rows.
    if (offsetX < 0) {
      sourceX = -offsetX;
      offsetX = 0;
    }
    if (offsetY < 0) {
      sourceY = -offsetY;
      offsetY = 0;
    }
    // Takes the smaller of what the sprite has left and what the box has room for. The result
    // drops to zero or below when the cut passes the sprite's edge, hence the test that follows.
    const int drawWidth = std::min(spriteWidth - sourceX, width - offsetX);
    const int drawHeight = std::min(spriteHeight - sourceY, height - offsetY);
    if (drawWidth <= 0 || drawHeight <= 0) return;
    sprite->DrawFrameShadowed(group, frame, sourceX, sourceY, drawWidth, drawHeight, *target, left + offsetX,
                              top + offsetY, false, 0);
    return;
  }

  if (style == kIconStyleCentred) {
    // Only a sprite smaller than the widget is moved: 40 in a width of 58 shifts by 9. A larger
    // one starts at the widget's corner and is drawn at its full size.
    if (spriteWidth < width) left += (width - spriteWidth) / 2;
    if (spriteHeight + 2 < height) top += height - spriteHeight - 2;
  }
  // The sprite's entry points draw nothing for a group or frame it lacks.
  switch (sprite->GetType()) {
    case kSpriteSprite:
      sprite->DrawFrame(group, frame, 0, 0, spriteWidth, spriteHeight, *target, left, top, mirror, false);
      break;
    case kSpriteCreature:
    case kSpriteCombatHero:
      sprite->DrawFrameShadowed(group, frame, 0, 0, spriteWidth, spriteHeight, *target, left, top, mirror, 0);
      break;
    // This call and those for tilesets, pointers and interface sprites take no group, so the
    // icon's group does not choose their picture.
    case kSpriteAdvObj:
      sprite->DrawOutlined(frame, 0, 0, spriteWidth, spriteHeight, *target, left, top, mirror);
      break;
    case kSpriteHero:
      sprite->DrawFrameOutlined(group, frame, 0, 0, spriteWidth, spriteHeight, *target, left, top, mirror);
      break;
    case kSpriteTileset:
      sprite->DrawFlipped(frame, 0, 0, spriteWidth, spriteHeight, *target, left, top, mirror, false);
      break;
    case kSpritePointer:
      sprite->DrawWhole(frame, *target, left, top, mirror);
      break;
    case kSpriteInterface:
      sprite->Draw(frame, 0, 0, spriteWidth, spriteHeight, *target, left, top, mirror);
      break;
    default:
      break;
  }
}

bool iconWidget::AdvanceWithinGroup() {
  const int count = FrameCount();
  if (frame + 1 < count) {
    ++frame;
    return true;
  }
  return false;
}

int iconWidget::DrawIdleGroup(const int (*table)[2], int count) const {
  if (!sprite) return -1;
  bool any = false;
  // The loop below ends only when it rolls a group that has frames, so a table without one must be
  // turned away first.
  for (int i = 0; i < count; ++i) any = any || sprite->FrameCount(table[i][0]) > 0;
  if (!any) return -1;
  for (;;) {
    const int roll = RandomInRange(1, 100);
    int sum = 0;
    // Stands in if the weights add up to less than the roll.
    int chosen = table[count - 1][0];
    for (int i = 0; i < count; ++i) {
      // The first running sum to reach the roll wins. In kIdleTable a roll of 83 passes 65 and 80
      // and stops at 85, which is group 4.
      sum += table[i][1];
      if (sum >= roll) {
        chosen = table[i][0];
        break;
      }
    }
    // A group the sprite lacks is rolled again, so its weight is shared among the present groups
    // in proportion to theirs.
    if (sprite->FrameCount(chosen) > 0) return chosen;
  }
}

bool iconWidget::NextIdleFrame() {
  if (AdvanceWithinGroup()) return true;
  int next;
  if (group == kIdleGroupIntoStanding) {
    next = kIdleGroupStanding;
  } else if (group == kIdleGroupOutOfStanding) {
    // The group chosen before the transition out of standing began now gets its turn.
    next = returnGroup;
  } else {
    const int chosen = DrawIdleGroup(kIdleTable, static_cast<int>(std::size(kIdleTable)));
    if (chosen < 0) return false;
    // The sprite cannot be null here, since DrawIdleGroup answers -1 without one.
    if (chosen == kIdleGroupStanding && group != kIdleGroupStanding && sprite->FrameCount(kIdleGroupIntoStanding) > 0) {
      next = kIdleGroupIntoStanding;
    } else if (chosen != kIdleGroupStanding && group == kIdleGroupStanding &&
               sprite->FrameCount(kIdleGroupOutOfStanding) > 0) {
      // The chosen group has to be remembered while group 21 plays, because no new roll is made
      // when that ends.
      returnGroup = chosen;
      next = kIdleGroupOutOfStanding;
    } else {
      next = chosen;
    }
  }
  // Must be worked out before SetGroup overwrites both values. Rolling the same one-frame group
  // again changes nothing and answers false.
  const bool changed = next != group || frame != 0;
  SetGroup(next);
  return changed;
}

// Works like NextIdleFrame but enters the chosen group directly, with no transition groups and no
// use of returnGroup.
bool iconWidget::NextIdleFrameAlt() {
  if (AdvanceWithinGroup()) return true;
  const int chosen = DrawIdleGroup(kIdleTableAlt, static_cast<int>(std::size(kIdleTableAlt)));
  if (chosen < 0) return false;
  const bool changed = chosen != group || frame != 0;
  SetGroup(chosen);
  return changed;
}
