// The set-up screens' information pop-ups and their layouts.
#include "game/menus/setup_popups.h"

#include "game/heroes/creature_table.h"
#include "game/menus/setup_widgets.h"
#include "game/resources/bitmap8.h"
#include "game/resources/font.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/base_manager.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/scenario_records.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <bit>

namespace {

// Builds small framed dialogs centred on the screen out of text, picture and icon widgets, and
// closes them when the right mouse button goes up. Each Init makes the frame first, because the
// widget positions are worked out from the dialog's width, and then adds its widgets from top to
// bottom. The base class supplies the frame, the centred text helper and the message handler. The
// team dialog groups the colours in its constructor, so that its Init can size the frame by the
// number of teams.
constexpr int kPopupFlags = kWindowSaveUnder | kWindowShadow;
constexpr int kTextColour = 1;
constexpr int kTextHero = 78, kTextSpecialty = 79, kTextTownCreatures = 80, kTextTownType = 81;
constexpr int kTextTeams = 658, kTextTeamLabel = 657;
constexpr int kCreatureLevels = 7;
constexpr int kFlagWidth = 15, kFlagHeight = 20, kFlagStep = 18;
const char* const kMediumFont = "medfont.fnt";
const char* const kSmallFont = "smalfont.fnt";

// Types 0 to 7 index a run of array texts starting at kArrayTownTypes; any other value, such as -1
// for no town, gives an empty name instead of a neighbouring text.
std::string townTypeName(int type) { return type >= 0 && type < 8 ? ArrayTextOrEmpty(kArrayTownTypes + type) : ""; }

}  // namespace

CSingleSelPopup::CSingleSelPopup() : TDialogBox(kPopupFlags) {}

// Rewrites the release in place as a close command and reports it as an action. Other events go
// straight to heroWindow's handler, past the immediate base TDialogBox.
int CSingleSelPopup::HandleMessage(uiEvent* event) {
  if (event->type != kEventRightUp) return heroWindow::HandleMessage(event);
  // The item id has to be saved here, before it is overwritten below with the closing code.
  if (gWindowManager) gWindowManager->modalResult = event->itemId;
  event->type = kEventCommand;
  event->subtype = kCommandClose;
  event->itemId = kDialogClosedByCommand;
  return kEventAct;
}

void CSingleSelPopup::BuildCentredFrame(int requestWidth, int requestHeight) {
  // Half of the space left over goes on each side: a 200-wide dialog on an 800-wide screen starts
  // at x 300.
  BuildFrame((gScreenLayer.screenWidth - requestWidth) / 2, (gScreenLayer.screenHeight - requestHeight) / 2,
             requestWidth, requestHeight);
}

void CSingleSelPopup::AddText(int textX, int textY, int textWidth, int textHeight, const char* text,
                              const char* fontName) {
  AddWidget(Own(new textWidget(textX, textY, textWidth, textHeight, text, fontName, kTextColour, -1, kAlignCentre, 0)));
}

// Shared by both forms of Init. The body box runs from y 120 to the bottom edge, so a height of
// 150 leaves it 30 pixels.
void CBonusDlg::addTexts(const char* caption, const char* text) {
  AddText(10, 95, width - 20, 18, caption, kSmallFont);
  AddText(15, 120, width - 30, height - 120, text, kSmallFont);
}

// A null sprite is accepted: it counts as 0 by 0, and its widget draws nothing while the texts
// still appear. The picture goes in before the texts below it.
bool CBonusDlg::Init(const char* title, CSprite* sprite, int frame, const char* caption, const char* text) {
  BuildCentredFrame(200, 150);
  AddText(10, 26, width - 20, 36, title, kMediumFont);
  const int pictureWidth = sprite ? sprite->GetWidth() : 0;
  const int pictureHeight = sprite ? sprite->GetHeight() : 0;
  AddWidget(Own(new CSpriteWidget(CentredX(pictureWidth), 60, pictureWidth, pictureHeight, sprite, frame)));
  addTexts(caption, text);
  return true;
}

// Same layout as Init, for a picture that is a plain bitmap and so has no frame to choose.
bool CBonusDlg::InitWithBitmap(const char* title, Bitmap816* picture, const char* caption, const char* text) {
  BuildCentredFrame(200, 150);
  AddText(10, 26, width - 20, 36, title, kMediumFont);
  const int pictureWidth = picture ? picture->GetWidth() : 0;
  const int pictureHeight = picture ? picture->GetHeight() : 0;
  AddWidget(Own(new CBitmapWidget(CentredX(pictureWidth), 60, pictureWidth, pictureHeight, picture)));
  addTexts(caption, text);
  return true;
}

bool CHeroDlg::Init(Bitmap816* portrait, const char* heroName, CSprite* specialty, int frame,
                    const char* specialtyText, const char* className) {
  BuildCentredFrame(300, 256);
  AddText(30, 26, width - 60, 36, GeneralTextOrEmpty(kTextHero).c_str(), kMediumFont);
  const int portraitWidth = portrait ? portrait->GetWidth() : 0;
  const int portraitHeight = portrait ? portrait->GetHeight() : 0;
  AddWidget(Own(new CBitmapWidget(CentredX(portraitWidth), 56, portraitWidth, portraitHeight, portrait)));
  // Null names are replaced because passing a null pointer to %s is undefined.
  const std::string nameLine = FormatString("%s - %s", heroName ? heroName : "", className ? className : "");
  AddText(30, 91, width - 60, 18, nameLine.c_str(), kSmallFont);
  AddText(30, 122, width - 60, 36, GeneralTextOrEmpty(kTextSpecialty).c_str(), kMediumFont);
  const int spriteWidth = specialty ? specialty->GetWidth() : 0;
  const int spriteHeight = specialty ? specialty->GetHeight() : 0;
  AddWidget(Own(new CSpriteWidget(CentredX(spriteWidth), 149, spriteWidth, spriteHeight, specialty, frame)));
  // The text follows the sprite's height, two pixels below its bottom edge: the sprite starts at
  // 149, so one 44 high puts the text at 195. Without a sprite it sits at 151.
  AddText(30, spriteHeight + 151, width - 60, 36, specialtyText, kSmallFont);
  return true;
}

bool CTownDlg::Init(CSprite* townSprite, int frame, int townType) {
  BuildCentredFrame(256, 320);
  AddText(10, 26, width - 20, 36, GeneralTextOrEmpty(kTextTownType).c_str(), kMediumFont);
  const int spriteWidth = townSprite ? townSprite->GetWidth() : 0;
  const int spriteHeight = townSprite ? townSprite->GetHeight() : 0;
  AddWidget(Own(new CSpriteWidget(CentredX(spriteWidth), 60, spriteWidth, spriteHeight, townSprite, frame)));
  AddText(10, 95, width - 20, 18, townTypeName(townType).c_str(), kSmallFont);
  AddText(10, 127, width - 20, 36, GeneralTextOrEmpty(kTextTownCreatures).c_str(), kMediumFont);
  // Levels 0 to 2 form the upper row and levels 3 to 6 the lower. At a width of 256 the icons
  // start at x 60, 112 and 164, then at 40, 92, 144 and 196.
  for (int level = 0; level < kCreatureLevels; ++level) {
    const bool firstRow = level < 3;
    const int iconX = firstRow ? width / 2 - 68 + 52 * level : width / 2 - 88 + 52 * (level - 3);
    const int iconY = firstRow ? 159 : 235;
    const int creature = townType >= 0 && townType < 8 ? GetTownCreature(townType, level) : -1;
    auto* icon = Own(new iconWidget(iconX, iconY, 32, 32, level, "cprsmall.def", 0, 0, false, 0, kIconStyleSprite));
    // Creature frames start at 2, so creature 0 uses frame 2, and the -1 of an unknown town uses
    // frame 1 rather than a negative one.
    icon->SetFrame(creature + 2);
    AddWidget(icon);
    const char* name = CreatureName(creature, false);
    // The 52-wide label reaches 10 pixels past the 32-wide icon on both sides. This equals the
    // icon step, so neighbouring labels touch without overlapping.
    AddText(iconX - 10, iconY + 34 - (firstRow ? 0 : 2), 52, 32, name ? name : "", "tiny.fnt");
  }
  return true;
}

CTeamAlignmentDlg::CTeamAlignmentDlg() { BuildTeams(); }

// Safe to call again, as it clears the earlier result first. Without a game there are no teams,
// and Init then shows only the heading. Example: colours 0, 1 and 2 with team numbers 0, 1 and 0
// give masks 5 and 2, and teamCount 2.
void CTeamAlignmentDlg::BuildTeams() {
  std::fill(std::begin(teams), std::end(teams), 0);
  teamCount = 0;
  if (!gGame) return;
  const game& world = *gGame;
  auto inGame = [&](int colour) { return world.setup.playerByte[colour] != kSetupAbsent; };
  bool placed[kPlayerCount] = {};
  for (int a = 0; a < kPlayerCount; ++a) {
    if (!inGame(a) || placed[a]) continue;
    teams[teamCount] = 1 << a;
    placed[a] = true;
    for (int b = a + 1; b < kPlayerCount; ++b) {
      // Only later colours need checking: an earlier one with the same team number would already
      // have placed this colour in its own mask.
      if (!inGame(b) || world.header.teams[b] != world.header.teams[a]) continue;
      teams[teamCount] |= 1 << b;
      placed[b] = true;
    }
    ++teamCount;
  }
}

int CTeamAlignmentDlg::CountTeamPlayers(int team) const {
  if (team < 0 || team >= 8) return 0;
  // One bit is one player, so mask 5 counts 2. The cast is needed because std::popcount accepts
  // only unsigned types.
  return std::popcount(static_cast<uint32_t>(teams[team]) & 0xffu);
}

bool CTeamAlignmentDlg::Init() {
  // The height grows in steps of 64, with 50 pixels for each team: 2 teams give 156 / 64 = 2, so
  // 192; 8 teams give 456 / 64 = 7, so 512.
  const int requestHeight = ((teamCount * 50 + 56) / 64) * 64 + 64;
  BuildFrame((gScreenLayer.screenWidth - 256) / 2, (gScreenLayer.screenHeight - requestHeight) / 2, 256, requestHeight);
  AddText(10, 20, width - 20, 36, GeneralTextOrEmpty(kTextTeams).c_str(), kMediumFont);
  for (int team = 0; team < teamCount; ++team) {
    const std::string label = FormatString(GeneralTextOrEmpty(kTextTeamLabel).c_str(), team + 1);
    AddText(10, 56 + 50 * team, width - 20, 18, label.c_str(), kSmallFont);
    const int members = CountTeamPlayers(team);
    // Centres the row of flags. The 3 is the gap after the last flag (step 18 less width 15),
    // which should not count: 2 members at width 256 start at x 111 and end at 144.
    int flagX = (width - kFlagStep * members + 3) / 2;
    for (int colour = 0; colour < kPlayerCount; ++colour) {
      if (!(teams[team] & (1 << colour))) continue;
      auto* flag = Own(new iconWidget(flagX, 76 + 50 * team, kFlagWidth, kFlagHeight, -1, "itgflags.def", 0, 0, false,
                                      0, kIconStyleSprite));
      flag->SetFrame(colour);
      AddWidget(flag);
      flagX += kFlagStep;
    }
  }
  return true;
}
