// A stack's media and its picture on the battlefield: its samples, combat
// sprite and missile, where its parts lie on the screen, its drawing
// (walking offsets, highlight, colour effects, the count box), the balance
// of its spells, its highlight and its own redraw.
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/combat/missile_sprites.h"
#include "game/heroes/creature_sprite_groups.h"
#include "game/heroes/spell_table.h"
#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sample.h"
#include "game/resources/sound_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "game/shell/format.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kSpriteOriginX = 196;
constexpr int kSpriteOriginY = 267;
constexpr int kTwoHexCentreShift = 22;
constexpr int kMoveGroup = 0;
constexpr int kMouseOverGroup = 1;
constexpr int kSampleVolume = 64;
constexpr int kSampleGroup = 2;
constexpr int kCountBoxWidth = 30;
constexpr int kCountBoxHeight = 15;
// The tinted area is 28 by 9 pixels and starts one pixel inside the 30 by 15 box.
constexpr int kCountBoxTint = 28;
constexpr int kCountBoxTintHeight = 9;
// An entry of the sprite's palette, not a colour; Draw looks it up, and a highlight of 0 there
// means no outline colour.
constexpr int kActiveHighlight = 96;
constexpr int kHoverHighlight = 112;
constexpr int kSoundMove = 0;
// The war machines and creatures whose samples differ.
constexpr int kCreatureSpellShooterA = 37;
constexpr int kCreatureSpellShooterB = 91;
constexpr int kExtraSoundCreatures[] = {54, 55, 62, 63};

// The sample name pattern of each slot for the creature, or null.
const char* samplePattern(const combatStack& stack, int slot) {
  const bool machine = stack.TestFlags(kStackWarMachine);
  const int type = stack.creatureType;
  switch (slot) {
    case 0: return machine ? nullptr : "%smove.82M";
    // The ballista must be tested before the machine flag, or with that flag set it would get the
    // wnce pattern.
    case 1: return type == kCreatureBallista ? "%sshot.82M" : machine ? "%swnce.82M" : "%sattk.82M";
    case 2: return "%swnce.82M";
    case 3:
      return stack.TestFlags(kStackShoots) || type == kCreatureSpellShooterA || type == kCreatureSpellShooterB
                 ? "%sshot.82M"
                 : nullptr;
    case 4: return "%skill.82M";
    case 5: return machine ? "%swnce.82M" : "%sdfnd.82M";
    default: {
      const bool extra = std::find(std::begin(kExtraSoundCreatures), std::end(kExtraSoundCreatures), type) !=
                         std::end(kExtraSoundCreatures);
      if (!extra) return nullptr;
      return slot == 6 ? "%sext1.82M" : "%sext2.82M";
    }
  }
}

// The first standing frame, whose margins place the figure.
const CSpriteFrame* standingFrame(const CSprite* sprite) {
  return sprite && sprite->FrameCount(kGroupStanding) > 0 ? sprite->GetFrame(kGroupStanding, 0) : nullptr;
}

}  // namespace

const char* StackSamplePattern(const combatStack& stack, int slot) { return samplePattern(stack, slot); }

// --- Media ---

void combatStack::LoadMedia() {
  if (creatureType >= 0 && creatureType < kCreatureCount) animation = gCreatureAnimations[creatureType];
  baseMoveTime = animation.time1;
  // Must come before the test on sprite below: the view decides whether pictures are loaded, and
  // only a stack left without one is measured.
  View().LoadStackMedia(*this);
  // A hidden battle keeps no pictures, but the rules measure from the
  // picture's height (where a chain lightning jumps next): it is read from
  // the creature's sprite all the same, so hidden and shown agree.
  if (!sprite && creatureType >= 0 && creatureType < kCreatureCount) {
    const char* name = gCreatureTraits[static_cast<size_t>(creatureType)].spriteName;
    CSprite* measured = name && *name ? ResourceManager::GetSprite(name) : nullptr;
    const CSpriteFrame* standing = standingFrame(measured);
    // The baseline is the height from the origin row up to the figure's top: a top margin of 167
    // gives 100, and no frame gives the full 267.
    spriteBaseline = kSpriteOriginY - (standing ? standing->GetTopMargin() : 0);
    // Released only after the margin is read, since the frame comes from this sprite; the member
    // sprite stays null.
    ResourceManager::ReleaseSprite(measured);
  }
}

void combatStack::LoadSpritesAndSounds() {
  if (creatureType < 0 || creatureType >= kCreatureCount) return;
  const creatureTraits& traits = gCreatureTraits[static_cast<size_t>(creatureType)];
  for (int slot = 0; slot < kSounds; ++slot) {
    const char* pattern = samplePattern(*this, slot);
    if (!pattern || !traits.code || !*traits.code) continue;
    sounds[slot] = ResourceManager::GetSample(FormatString(pattern, traits.code).c_str());
    if (!sounds[slot]) continue;
    sounds[slot]->volume = kSampleVolume;
    sounds[slot]->group = kSampleGroup;
    sounds[slot]->playCount = slot == kSoundMove ? 0 : 1;
  }
  if (traits.spriteName && *traits.spriteName) sprite = ResourceManager::GetSprite(traits.spriteName);
  const CSpriteFrame* standing = standingFrame(sprite);
  spriteBaseline = kSpriteOriginY - (standing ? standing->GetTopMargin() : 0);
  if (TestFlags(kStackShoots) || creatureType == kCreatureBallista) {
    if (const char* name = MissileSpriteName(creatureType)) missileSprite = ResourceManager::GetSprite(name);
  }
}

// Clears every pointer after releasing it, so a second call does not release the same media again
// and PlaySound answers -1 from then on.
void combatStack::ReleaseMedia() {
  ResourceManager::ReleaseSprite(sprite);
  ResourceManager::ReleaseSprite(missileSprite);
  sprite = nullptr;
  missileSprite = nullptr;
  for (sample*& sound : sounds) {
    if (sound) ResourceManager::Release(sound);
    sound = nullptr;
  }
}

// A slot out of range, a slot without a sample or a missing sound manager gives -1; the same tests
// make StopSound and WaitSound do nothing.
int combatStack::PlaySound(int slot) {
  if (slot < 0 || slot >= kSounds || !sounds[slot] || !gSoundManager) return -1;
  return gSoundManager->PlaySample(sounds[slot], -1);
}

void combatStack::StopSound(int slot) {
  if (slot < 0 || slot >= kSounds || !sounds[slot] || !gSoundManager) return;
  gSoundManager->StopChannel(sounds[slot]->channel);
}

void combatStack::WaitSound(int slot) {
  if (slot < 0 || slot >= kSounds || !sounds[slot] || !gSoundManager) return;
  gSoundManager->WaitForChannel(sounds[slot]->channel, -1);
}

// --- Screen points ---

int combatStack::GetCentreX() const {
  const int x = battle_ && IsValidHex(hex) ? battle_->hexes[hex].x : 0;
  if (!TestFlags(kStackTwoHex)) return x;
  return x + (FacesRight() ? kTwoHexCentreShift : -kTwoHexCentreShift);
}

int combatStack::GetBaseY() const { return battle_ && IsValidHex(hex) ? battle_->hexes[hex].y : 0; }
// With the hex at y 300 and a baseline of 100 the centre is 250 and GetTopY gives 200.
int combatStack::GetCentreY() const { return GetBaseY() - spriteBaseline / 2; }
int combatStack::GetTopY() const { return GetBaseY() - spriteBaseline; }

int combatStack::GetFrontX() const {
  const int x = battle_ && IsValidHex(hex) ? battle_->hexes[hex].x : 0;
  const CSpriteFrame* standing = standingFrame(sprite);
  // Distance from the origin to the right edge of the standing figure: margin 170 and width 80
  // give 54, added when facing right and subtracted for the mirrored figure. Without a standing
  // frame it is 0.
  const int edge = standing ? standing->GetLeftMargin() + standing->GetStoredWidth() - kSpriteOriginX : 0;
  return FacesRight() ? x + edge : x - edge;
}

// --- Spells and highlight ---

float combatStack::GetSpellBalance() const {
  int sum = 0;
  int magnitude = 0;
  for (int spell = 0; spell < kStackSpells; ++spell) {
    if (!HasSpell(spell)) continue;
    const spellTraits* traits = GetSpellTraits(spell);
    const int kind = traits ? std::clamp(traits->attitude, -1, 1) : 0;
    sum += kind;
    magnitude += std::abs(kind);
  }
  // Neutral spells add to neither sum: two of attitude 1, one of -1 and one of 0 give 1/3. With
  // nothing but neutral spells the answer is 0, which also avoids dividing by zero.
  return magnitude == 0 ? 0.0f : static_cast<float>(sum) / static_cast<float>(magnitude);
}

// True means the state changed. Switching off clears the flag and marks the stack but leaves the
// pose alone.
bool combatStack::SetHighlighted(bool on) {
  stackFigure* figure = Figure();
  if (!figure || (figure->highlighted != 0) == on) return false;
  figure->highlighted = on ? 1 : 0;
  if (battle_) battle_->MarkStack(side, index);
  if (on) {
    if (sprite && sprite->FrameCount(kMouseOverGroup) > 0 && figure->animGroup != kMouseOverGroup) {
      figure->animGroup = kMouseOverGroup;
      figure->animFrame = 0;
    } else if (figure->animGroup != kGroupStanding) {
      figure->animGroup = kGroupStanding;
      figure->animFrame = 0;
    }
  }
  return true;
}

void combatStack::PrepareRedraw() {
  // The stack's own frames are partial redraws: each restores the composed
  // background where the stack is and was, and draws again everything
  // there. The composed background itself keeps no figures, or they would
  // come back wherever a later frame restores it.
  if (battle_) battle_->MarkStack(side, index);
}

// --- Drawing ---

stackFigure* combatStack::Figure() const {
  if (!battle_ || !IsSide(side) || index < 0 || index >= kStacksPerSide) return nullptr;
  // A copy of a stack carries valid side and index values too; comparing addresses keeps it from
  // changing the figure of the real one.
  if (&battle_->stacks[side][index] != this) return nullptr;
  return &battle_->Drawn().figures[side][index];
}

// Gives readers a default figure when the stack has none, so they need no null test; writers go
// through Figure instead.
const stackFigure& combatStack::ShownFigure() const {
  static const stackFigure kAtRest;
  const stackFigure* figure = Figure();
  return figure ? *figure : kAtRest;
}

void combatStack::SetSpellOverlay(bool on) {
  if (stackFigure* figure = Figure()) figure->spellOverlay = on ? 1 : 0;
}

void combatStack::ShowPose(int group, int frame) {
  if (stackFigure* figure = Figure()) {
    figure->animGroup = group;
    figure->animFrame = frame;
  }
}

void combatStack::Draw(int x, int y, bool plain) {
  combatManager* battle = battle_;
  if (!battle) return;
  const stackFigure& figure = ShownFigure();
  if (IsSide(side) && index >= 0 && index < kStacksPerSide) {
    x += battle->Drawn().stackSlide[side][index][0];
    y += battle->Drawn().stackSlide[side][index][1];
  }
  const int walkFrames = sprite ? sprite->FrameCount(kMoveGroup) : 0;
  // A group without frames has no steps to walk through.
  if (figure.animGroup == kMoveGroup && !TestFlags(kStackFlies) && walkFrames > 0) {
    // Multiplied before dividing, to keep the fraction in whole numbers. Frame 4 of 8 gives half a
    // hex width; direction 0 then moves x by a quarter of the width, because kSteps counts
    // sideways in half hexes, and y up by half a row.
    const int h = figure.animFrame * kHexWidth / walkFrames;
    const int v = figure.animFrame * kHexRowHeight / walkFrames;
    static constexpr int kSteps[8][3] = {{1, 0, -1}, {2, 0, 0}, {1, 0, 1}, {-1, 0, 1},
                                         {-2, 0, 0}, {-1, 0, -1}, {0, 0, -1}, {0, 0, 1}};
    const int d = std::clamp(figure.stepDirection, 0, 7);
    x += kSteps[d][0] * h / 2;
    y += kSteps[d][2] * v;
  }
  if (!plain && sprite) {
    int highlight = 0;
    // Later tests win: the active highlight replaces the hover one on the same hex, and the
    // figure's own flag replaces both.
    if (battle->Drawn().hoverHighlightOn && hex == battle->Drawn().hoverHighlightHex) highlight = kHoverHighlight;
    if (battle->Drawn().activeHighlightOn && hex == battle->Drawn().activeHighlightHex) highlight = kActiveHighlight;
    if (figure.highlighted) highlight = kHoverHighlight;
    const uint16_t* colours = sprite->GetPaletteColors();
    std::vector<uint16_t> saved;
    const bool tinted = TestFlags(kStackTintA) || TestFlags(kStackTintB) || HasSpell(kSpellStoneGaze) ||
                        TestFlags(kStackClone);
    if (tinted && colours && sprite->GetPalette16()) {
      // The tint is written into the sprite's own palette, so the colours are kept to be put back
      // after drawing; otherwise the next frame would tint colours already tinted.
      saved.assign(colours, colours + 256);
      TPalette16 adjusted(*sprite->GetPalette16());
      // One effect at most is applied, in this order; without the two tint flags, a stone-gazed
      // clone turns grey.
      if (TestFlags(kStackTintA)) {
        adjusted.AdjustHsv(0, figure.effectTint, figure.effectTint + 1, figure.effectTint + 1);
      } else if (TestFlags(kStackTintB)) {
        adjusted.ScaleSaturation(figure.effectTint);
      } else if (HasSpell(kSpellStoneGaze)) {
        adjusted.Grayscale();
      } else {
        adjusted.AdjustHsv(0.67f, 1, 2, 2);
      }
      sprite->SetPalette16(adjusted);
    }
    const int group = figure.animGroup;
    const int frames = sprite->FrameCount(group);
    if (frames > 0) {
      // The figure may hold a frame number past this group's end, so it is brought into range.
      const int frame = std::clamp(figure.animFrame, 0, frames - 1);
      const CSpriteFrame* picture = sprite->GetFrame(group, frame);
      const int width = picture ? picture->GetFullWidth() : 0;
      // Facing left the picture is mirrored, so its origin column counts from the right: a width
      // of 450 puts left at x - 254.
      const int left = FacesRight() ? x - kSpriteOriginX : x - width + kSpriteOriginX;
      // The outline takes the highlight entry of the stack's own palette,
      // which turns with the palette's rotating ranges.
      const int outline = highlight ? sprite->GetPaletteColor(highlight) : 0;
      DrawSpriteClipped(battle->Drawn(), sprite, group, frame, left, y - kSpriteOriginY, !FacesRight(), outline);
    }
    if (!saved.empty()) sprite->SetPalette16(saved.data());
    if (figure.spellOverlay) battle->DrawStackOverlay(*this, x, y);
  }
  const bool boxWanted =
      !IsGone() && !TestFlags(kStackWarMachine) && !figure.moving && (figure.animGroup == 1 || figure.animGroup == 2);
  if (!boxWanted) return;
  int bx = 0, by = 0;
  GetCountBoxOffset(&bx, &by);
  bx += x;
  by += y;
  int cx = bx, cy = by, cw = kCountBoxWidth, ch = kCountBoxHeight;
  if (!ClipItem(battle->Drawn(), cx, cy, cw, ch)) return;
  Bitmap16Bit* screen = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
  if (!screen) return;
  const float hue = CountBoxHue(*this);
  // Tinted only where the box is drawn this time, so that no pixel is
  // tinted twice.
  const int tintLeft = std::max(bx + 1, cx);
  const int tintTop = std::max(by + 1, cy);
  // If clipping leaves cx 110 and cw 20 of a box at 100, the tint runs from 110 to 129.
  const int tintRight = std::min(bx + 1 + kCountBoxTint, cx + cw);
  const int tintBottom = std::min(by + 1 + kCountBoxTintHeight, cy + ch);
  if (tintRight > tintLeft && tintBottom > tintTop) {
    screen->ColorizeRect(tintLeft, tintTop, tintRight - tintLeft, tintBottom - tintTop, hue, 0.8f);
  }
  if (gTinyFont) {
    // A shownCount of -1 stands for the real count; another value lets the box show a number that
    // differs from it.
    const std::string number = FormatString("%d", figure.shownCount != -1 ? figure.shownCount : count);
    gTinyFont->DrawText(number.c_str(), *screen, bx, by, kCountBoxWidth, kCountBoxHeight, 1, 4);
  }
}

void combatStack::GetCountBoxOffset(int* boxX, int* boxY) const {
  // Distances ahead of the stack, negated at the end when facing left. The left-facing 52 is 22
  // plus the box width of 30, because the offset names the box's left corner.
  int dx = FacesRight() ? 22 : 52;
  int dy = FacesRight() ? -15 : -30;
  const bool twoHex = TestFlags(kStackTwoHex);
  if (twoHex) dx += 44;
  // A two-hex stack covers hex and the next one, so the cell ahead of it is two away.
  const int front = hex + (FacesRight() ? 1 : -1) * (twoHex ? 2 : 1);
  const combatManager* battle = battle_;
  const combatStack* ahead = battle && IsValidHex(front) ? battle->hexes[front].GetStack() : nullptr;
  const bool blocked = battle && IsValidHex(front) && (battle->hexes[front].features & kHexBlocked);
  // A stack ahead that is moving does not hold the place. Otherwise the box is drawn back over
  // this stack: for one hex, 22 - 37 gives -15, and facing left 52 - 37 negated gives -15 as well,
  // which centres the 30 pixel box on the hex.
  if ((ahead && !ahead->ShownFigure().moving) || blocked) {
    dy = -15;
    dx -= 37;
  } else {
    dx += animation.value22;
  }
  *boxX = FacesRight() ? dx : -dx;
  *boxY = dy;
}

// A balance of -1, 0 or 1 gives about 0, 0.167 or 0.333, which are red, yellow and green on a hue
// circle of length 1; 0.75 lies outside that span and marks a stack with no running spell.
float CountBoxHue(const combatStack& stack) {
  const bool anySpell = std::any_of(std::begin(stack.spellDuration), std::end(stack.spellDuration),
                                    [](int32_t d) { return d > 0; });
  return anySpell ? stack.GetSpellBalance() * 0.1667f + 0.1667f : 0.75f;
}
