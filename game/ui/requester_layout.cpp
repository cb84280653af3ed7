// The requester's pictures (sprite, frame, caption and size by kind) and
// the layout of the dialog around its text and pictures.
#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/seam.h"
#include "game/ui/requester.h"

#include <algorithm>

// Every hook starts out null. The code below reaches them through CallHook with a null fallback,
// so a name that start-up has not supplied leaves its part of the caption empty while the picture
// still shows.
RequesterHooks gRequesterHooks;

namespace {

constexpr const char* kCaptionFont = "smalfont.fnt";
constexpr const char* kTextFont = "medfont.fnt";
// A caption starts at least 50 pixels wide, or as wide as its icon, and grows no wider than 110.
constexpr int kMinCaptionWidth = 50;
constexpr int kMaxCaptionWidth = 110;
constexpr int kPictureGap = 40;
constexpr int kRowGap = 20;
constexpr int kButtonSpace = 50;
constexpr int kMinTextWidth = 256;
constexpr int kMaxTextWidth = 718;
constexpr int kMaxTextHeight = 201;
constexpr int kPopupMinWidth = 128;
// Amounts below this carry the amount + 100000 and are shown plainly.
constexpr int kAmountOffset = 100000;

// General texts.
constexpr int kTextAmountLoss = 4;
constexpr int kTextExperienceUnknown = 443;
constexpr int kTextSpellPoints = 388;

// Indexed by kind - 22, which is the town type, so the order must match the building kinds: kind
// 25 takes entry 3, HALLINFR.def.
const char* const kBuildingSprites[] = {"HALLCSTL.def", "HALLRAMP.def", "HALLtowr.def", "HALLINFR.def",
                                        "HALLNECR.def", "HALLDUNG.def", "HALLSTRN.def", "HALLFORT.def"};

// Rounds up to a multiple of step, for values from 0 up: 306 with step 64 gives 369 / 64 = 5, so
// 320.
int roundUp(int value, int step) { return (value + step - 1) / step * step; }
// A zero divisor gives 0, which covers a requester without pictures: 0 rows, hence 0 pictures per
// row.
int ceilDiv(int a, int b) { return b ? (a + b - 1) / b : 0; }

// A std::string must not be built from a null pointer, and both the text tables and the hooks may
// answer null.
std::string textOrEmpty(const char* text) { return text ? text : ""; }
std::string general(int index) { return textOrEmpty(GetGeneralText(index)); }

// Kinds 0-6 and 35.
std::string amountCaption(int value) {
  // The sign and range choose the form: 500 shows "500", 0 shows nothing, -100500 shows "-500",
  // and -250 fills 250 into general text 4. Exactly -100000 still takes the last form.
  if (value >= 1) return FormatString("%d", value);
  if (value == 0) return "";
  if (value < -kAmountOffset) return FormatString("%d", value + kAmountOffset);
  return FormatString(GetGeneralText(kTextAmountLoss) ? GetGeneralText(kTextAmountLoss) : "%d", -value);
}

// The value packs the creature id in the low 16 bits and the count above them. (3 << 16) | 5 is
// three of creature 5, captioned "3" and the plural name; a count of 1 takes the singular, and a
// count of 0 gives the plural name without a number.
std::string creatureCaption(int value) {
  int creature = value & 0xFFFF;
  int count = value >> 16;
  if (count == 0) return textOrEmpty(CallHook(gRequesterHooks.creatureName, nullptr, creature, true));
  const char* name = CallHook(gRequesterHooks.creatureName, nullptr, creature, count != 1);
  if (!name) return "";
  return FormatString("%d %s", count, name);
}

// Sprite, frame and caption of a kind; false when the value cannot be shown.
bool describe(RequesterPicture& picture) {
  const int kind = picture.kind;
  const int value = picture.value;
  std::string& caption = picture.caption;
  if (kind >= kPictureFirstResource && kind <= kPictureLastResource) {
    picture.spriteName = "resour82.def";
    picture.frame = kind;
    caption = amountCaption(value);
  } else if (kind == 7 || kind == 18 || kind == 19 || kind > kPictureGold) {
    // These kinds have no caption; the kind itself is the frame, and the frame check in
    // SetRequesterPicture decides whether it can be shown.
    picture.spriteName = "resour82.def";
    picture.frame = kind;
  } else if (kind == kPictureArtifact) {
    int artifact = value & 0xFFFF;
    picture.spriteName = "artifact.def";
    picture.frame = artifact;
    caption = textOrEmpty(CallHook(gRequesterHooks.artifactName, nullptr, artifact));
  } else if (kind == kPictureSpell) {
    if (value < 0) return false;
    picture.spriteName = "spellScr.def";
    picture.frame = value;
    caption = textOrEmpty(CallHook(gRequesterHooks.spellName, nullptr, value));
  } else if (kind == kPictureCrest) {
    if (value < 0 || value > 7) return false;
    picture.spriteName = "crest58.def";
    picture.frame = value;
    caption = textOrEmpty(gPlayerColorNames[value]);
  } else if (kind >= kPictureLuckGood && kind <= kPictureLuckBad) {
    picture.spriteName = "ilck82.def";
    // Runs backwards through the frames: good is 4, neutral 3, bad 2. Morale below does the same.
    picture.frame = kPictureLuckGood + 4 - kind;
  } else if (kind >= kPictureMoraleGood && kind <= kPictureMoraleBad) {
    picture.spriteName = "imrl82.def";
    picture.frame = kPictureMoraleGood + 4 - kind;
  } else if (kind == kPictureExperience) {
    picture.spriteName = "pskill.def";
    picture.frame = 4;
    // -1 shows general text 443 in place of a number, and 0 leaves the picture without a caption.
    if (value == -1) caption = general(kTextExperienceUnknown);
    else if (value != 0) caption = FormatString("%d", value);
  } else if (kind == kPictureSecondarySkill) {
    // Frames 3 and up: three levels of each skill.
    if (value < 3) return false;
    picture.spriteName = "secsk82.def";
    picture.frame = value;
    const char* level = gSkillLevelNames[value % 3];
    caption = textOrEmpty(level) + " " + textOrEmpty(CallHook(gRequesterHooks.secondarySkillName, nullptr, value / 3 - 1));
  } else if (kind == kPictureCreature) {
    picture.spriteName = "twcrport.def";
    // Creature frames start at 2, so creature 0 is frame 2.
    picture.frame = (value & 0xFFFF) + 2;
    caption = creatureCaption(value);
  } else if (kind >= kPictureFirstBuilding && kind <= kPictureLastBuilding) {
    if (value < 0) return false;
    picture.spriteName = kBuildingSprites[kind - kPictureFirstBuilding];
    picture.frame = value;
    caption = textOrEmpty(CallHook(gRequesterHooks.buildingName, nullptr, kind - kPictureFirstBuilding, value));
  } else if (kind >= kPictureAttack && kind <= kPictureKnowledge) {
    picture.spriteName = "pskill.def";
    picture.frame = kind - kPictureAttack;
    const char* name = gPrimarySkillNames[kind - kPictureAttack];
    // A 1 in the high half marks a plain amount: 65541 (65536 + 5) shows "5" and the skill name,
    // while a bare 3 shows "+3" and the name. 0 shows no caption.
    if ((value >> 16) == 1) {
      caption = FormatString("%d %s", value & 0xFFFF, name ? name : "");
    } else if (value != 0) {
      caption = FormatString("+%d %s", value, name ? name : "");
    }
  } else if (kind == kPictureSpellPoints) {
    picture.spriteName = "pskill.def";
    picture.frame = 5;
    caption = FormatString("%d %s", value, GetGeneralText(kTextSpellPoints) ? GetGeneralText(kTextSpellPoints) : "");
  } else if (kind == kPictureGold) {
    picture.spriteName = "resource.def";
    picture.frame = 6;
    caption = amountCaption(value);
  } else {
    // Only negative kinds get this far; the branches above cover everything from 0 up.
    return false;
  }
  return true;
}

// Needs iconWidth already set, since the caption starts from it. Without the font the caption
// sizes stay 0.
void measureCaption(RequesterPicture& picture) {
  font* small = ResourceManager::GetFont(kCaptionFont);
  if (!small) return;
  const char* text = picture.caption.c_str();
  int width = std::max(picture.iconWidth, kMinCaptionWidth);
  width = std::min(std::max(width, small->LongestWordWidth(text) + 2), kMaxCaptionWidth);
  int lines = small->LineCount(text, width);
  int height = lines * small->GetLineHeight();
  // Widens by half while the wrapped caption is taller than two thirds of its width, for example
  // 50, 75, then 110 (112 capped). The cap also ends the loop.
  while (lines > 1 && height * 3 > width * 2 && width < kMaxCaptionWidth) {
    width = std::min(width + width / 2, kMaxCaptionWidth);
    lines = small->LineCount(text, width);
    height = lines * small->GetLineHeight();
  }
  picture.captionWidth = width;
  picture.captionHeight = height;
  ResourceManager::Release(small);
}

// The icon x positions of a row of k pictures (W dialog width, e extra).
void placeRow(RequesterPicture* row, int k, int dialogWidth, int extra) {
  const int w0 = row[0].iconWidth;
  switch (k) {
    case 1:
      row[0].iconX = (dialogWidth - w0) / 2;
      break;
    case 2:
      // The middle gap is 40 plus extra, to leave room for captions wider than their icons. In a
      // dialog 320 wide with icons of 60 and extra 20, the left icon is at 130 - 60 = 70 and the
      // right one at 190.
      row[0].iconX = (dialogWidth - (extra + kPictureGap)) / 2 - w0;
      row[1].iconX = (dialogWidth + extra + kPictureGap) / 2;
      break;
    case 3:
      row[1].iconX = (dialogWidth - row[1].iconWidth) / 2;
      row[0].iconX = row[1].iconX - (w0 + kPictureGap);
      row[2].iconX = row[1].iconX + row[1].iconWidth + kPictureGap;
      break;
    case 4:
      row[1].iconX = (dialogWidth - (extra + kPictureGap)) / 2 - row[1].iconWidth;
      row[0].iconX = row[1].iconX - (w0 + kPictureGap);
      row[2].iconX = (dialogWidth + extra + kPictureGap) / 2;
      row[3].iconX = row[2].iconX + row[2].iconWidth + kPictureGap;
      break;
    default:
      break;
  }
}

}  // namespace

// Stops at the first empty slot, so emptying a slot in the middle also hides the pictures after
// it.
int RequesterDescription::PictureCount() const {
  int n = 0;
  while (n < kRequesterPictureSlots && pictures[n].kind != kPictureNone) ++n;
  return n;
}

bool SetRequesterPicture(RequesterDescription& description, int slot, int kind, int value) {
  if (slot < 0 || slot >= kRequesterPictureSlots) return false;
  RequesterPicture& picture = description.pictures[slot];
  // Clears what an earlier picture left in the slot. Kind -1 therefore empties the slot, though
  // the answer is false.
  picture = RequesterPicture{};
  picture.kind = kind;
  picture.value = value;
  if (kind == kPictureNone) return false;
  if (!describe(picture)) {
    picture = RequesterPicture{};
    return false;
  }
  // The sprite is loaded only to check the frame and read its size, then released; the slot keeps
  // just the name and frame.
  CSprite* sprite = ResourceManager::GetSprite(picture.spriteName.c_str());
  bool shown = sprite && picture.frame >= 0 && picture.frame < sprite->FrameCount(0);
  if (shown) {
    picture.iconWidth = sprite->GetWidth() + 2;
    picture.iconHeight = sprite->GetHeight() + 2;
  }
  if (sprite) ResourceManager::ReleaseSprite(sprite);
  if (!shown) {
    picture = RequesterPicture{};
    return false;
  }
  if (!picture.caption.empty()) measureCaption(picture);
  return true;
}

bool AddRequesterPicture(RequesterDescription& description, int kind, int value) {
  // A refused picture leaves its slot empty, so the count does not move and the next call tries
  // the same slot.
  int slot = description.PictureCount();
  if (slot >= kRequesterPictureSlots) return false;
  return SetRequesterPicture(description, slot, kind, value);
}

// Works in dependent steps: picture rows and text give the width, then the height, then the
// position, and the pictures are placed last, upwards from the bottom edge. Call it once per
// description, after the pictures are set, because textY is moved relative to its current value.
void LayoutRequester(RequesterDescription& d) {
  font* medium = ResourceManager::GetFont(kTextFont);
  const int lineHeight = medium ? medium->GetLineHeight() : 0;
  const bool popup = d.style == kRequesterPopup;

  // Rows of pictures: at most four in a row.
  const int n = d.PictureCount();
  // Up to 4 pictures make one row, 5 to 8 make two, with the larger row first: 5 split as 3 and 2,
  // 7 as 4 and 3.
  const int rows = (n + 3) / 4;
  const int perRow = ceilDiv(n, rows);
  int columnWidth = 0;
  int extra = 0;
  int rowIcon[2] = {0, 0};
  int rowCaption[2] = {0, 0};
  for (int i = 0; i < n; ++i) {
    const RequesterPicture& p = d.pictures[i];
    int row = i / perRow;
    columnWidth = std::max({columnWidth, p.iconWidth, p.captionWidth});
    // How far the widest caption overhangs its icon; it stays 0 when no caption does.
    extra = std::max(extra, p.captionWidth - p.iconWidth);
    rowIcon[row] = std::max(rowIcon[row], p.iconHeight);
    rowCaption[row] = std::max(rowCaption[row], p.captionHeight);
  }
  int width = kPictureGap;
  if (n > 0) width = std::max(kPictureGap, perRow * columnWidth + (perRow - 1) * (extra + kPictureGap) + kPictureGap);

  // The text box: widened by half until it is wide and low enough.
  const char* text = d.text.c_str();
  int textWidth = kMinTextWidth;
  int textHeight = 0;
  if (medium) {
    // A word wider than the widest text box is cut by the wrap rather than
    // making the dialog wider than the screen.
    textWidth = std::clamp(medium->LongestWordWidth(text), kMinTextWidth, kMaxTextWidth);
    for (;;) {
      textHeight = medium->LineCount(text, textWidth) * lineHeight;
      int widestLine = medium->MaxLineWidth(text);
      // Text whose widest line already fits needs no more widening, and the box shrinks to that
      // line so that short messages get a small dialog.
      if (widestLine <= textWidth) {
        textWidth = widestLine;
        break;
      }
      // Accepts the wrap once it is under 201 high and no taller than two thirds of its width, or
      // once the width limit is reached. From 256 the widths tried are 384, 576 and 718, so the
      // loop ends.
      if (textWidth > kMaxTextWidth - 1 || (textHeight < kMaxTextHeight && textHeight * 3 <= textWidth * 2)) {
        textWidth = medium->WrappedWidth(text, textWidth);
        break;
      }
      textWidth = std::min(textWidth + textWidth / 2, kMaxTextWidth);
    }
  }
  d.textHeight = textHeight;

  // The dialog grows in steps of 64: a text 300 wide needs 350 and gets 384.
  d.width = std::max(roundUp(std::max(width, textWidth + 50), 64), popup ? kPopupMinWidth : kRequesterDefaultWidth);
  // At least 10 pixels wider than the width measured above, because 50 was added there and only 40
  // is taken off here.
  d.textWidth = d.width - 40;

  int content = textHeight + 60;
  if (n > 0) {
    content = textHeight + 80 + rowIcon[0] + rowCaption[0] + rowIcon[1] + rowCaption[1] + kRowGap * (rows - 1);
  }
  if (!popup) content += kButtonSpace;
  d.height = std::max(roundUp(content, 64), kRequesterDefaultHeight);
  // Moves the text down by half of what rounding added. With 40 of text and an OK button, content
  // is 150, the height 192, and textY goes from 30 to 51.
  d.textY += (d.height - content) / 2;

  // A dialog that would reach the right or bottom edge is centred on that axis, not pushed back:
  // on a screen 800 wide, x 500 with width 320 becomes 240.
  if (d.x == -1 || d.x + d.width >= gScreenLayer.screenWidth - 1) d.x = (gScreenLayer.screenWidth - d.width) / 2;
  if (d.y == -1 || d.y + d.height >= gScreenLayer.screenHeight - 1) d.y = (gScreenLayer.screenHeight - d.height) / 2;

  // Pictures, from the lowest caption line of the first row.
  int captionLine = d.height - (rowCaption[0] + 30);
  if (!popup) captionLine -= kButtonSpace;
  if (rows == 2) captionLine -= kRowGap + rowIcon[1] + rowCaption[1];
  int placed = 0;
  for (int row = 0; row < rows; ++row) {
    // Shares the remaining pictures over the remaining rows, which gives the same split as i /
    // perRow above; the row sizes measured there depend on that.
    int k = ceilDiv(n - placed, rows - row);
    RequesterPicture* first = &d.pictures[placed];
    placeRow(first, k, d.width, extra);
    for (int i = 0; i < k; ++i) {
      RequesterPicture& p = first[i];
      p.captionY = captionLine;
      p.iconY = captionLine - p.iconHeight;
      // Centres the caption under its icon; a caption of 90 under an icon of 60 starts 15 pixels
      // to its left.
      p.captionX = p.iconX + (p.iconWidth - p.captionWidth) / 2;
    }
    placed += k;
    captionLine += rowIcon[1] + rowCaption[1] + kRowGap;
  }
  if (medium) ResourceManager::Release(medium);
}

// Runs the real layout on a throwaway description, so the size agrees with what a popup will get.
// Null text counts as empty, and the result is never below 128 by 128.
std::pair<int, int> MeasureRequester(const char* text) {
  RequesterDescription d;
  d.text = text ? text : "";
  d.style = kRequesterPopup;
  LayoutRequester(d);
  return {d.width, d.height};
}
