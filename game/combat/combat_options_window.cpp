// The combat options window: its controls, what each click changes and
// the help of each control.
#include "game/combat/combat_options_window.h"

#include "game/combat/combat_manager.h"
#include "game/resources/font.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/state/game.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <string>

// Builds the modal combat options window and turns clicks into changes to gPreferences. Controls
// are addressed by item id: the constructor creates them, ShowSettings paints them from the
// preferences, and OnClick maps an id back to the field it changes and repaints what depends on
// it. Settings are therefore kept in gPreferences and not in the widgets. Run wraps the modal loop
// and writes the preferences out afterwards if something changed.
TCombatOptionsWindow* gCombatOptionsWindow = nullptr;

namespace {

constexpr int kWindowX = 159, kWindowY = 84, kWindowWidth = 481, kWindowHeight = 431;
constexpr int kSpeeds = 3;

// Help: the window's block of "Help.txt" starts at row 330 (the return
// button's), one row per control after it.
constexpr int kHelpFirstRow = 330;
constexpr int kHelpSection = 7;

// General texts.
constexpr int kTextTitle = 393;

// One line of static text. The constructor gives these widgets the id -1, so the code here never
// addresses them again after they are built.
struct Label {
  // Number of the general text, looked up with GeneralTextOrEmpty.
  int text;
  int x;
  int y;
  int width;
  int height;
  int colour;
  int alignment;
};
constexpr Label kLabels[] = {
    // The group titles: speed, music, effects, automatic combat, information.
    {394, 26, 204, 193, 20, 7, kAlignCentre | kAlignMiddle},
    {395, 26, 283, 193, 20, 7, kAlignCentre | kAlignMiddle},
    {396, 26, 349, 193, 20, 7, kAlignCentre | kAlignMiddle},
    {397, 248, 56, 211, 20, 7, kAlignCentre | kAlignMiddle},
    {398, 248, 255, 211, 20, 7, kAlignCentre | kAlignMiddle},
    // The automatic-combat boxes' labels.
    {399, 283, 84, 182, 24, 1, kAlignMiddle},
    {400, 283, 114, 182, 24, 1, kAlignMiddle},
    {401, 283, 144, 182, 24, 1, kAlignMiddle},
    {152, 283, 174, 182, 24, 1, kAlignMiddle},
    {402, 283, 204, 182, 24, 1, kAlignMiddle},
    // The information boxes' labels.
    {403, 283, 283, 182, 24, 1, kAlignMiddle},
    {404, 283, 313, 182, 24, 1, kAlignMiddle},
    // The overlays' and the spell book's.
    {405, 61, 55, 168, 24, 1, kAlignMiddle},
    {406, 61, 88, 168, 24, 1, kAlignMiddle},
    {407, 61, 122, 168, 24, 1, kAlignMiddle},
    {578, 61, 154, 168, 24, 1, kAlignMiddle},
};

// Place and id of one box. The constructor and ShowSettings both walk kCheckBoxes, so a box added
// there is created and painted, but it also needs a case in switchField, a place in IsCheckBox's
// ranges and a help row.
struct CheckBox {
  int itemId;
  int x;
  int y;
};
constexpr CheckBox kCheckBoxes[] = {
    {225, 246, 84},  {226, 246, 114}, {227, 246, 144}, {228, 246, 174}, {229, 246, 204},
    {233, 246, 283}, {234, 246, 313}, {235, 24, 55},   {236, 24, 88},   {237, 24, 122},
    {238, 24, 154},
};

// The preference an on-off box shows; null for the information boxes.
int32_t* switchField(int itemId) {
  switch (itemId) {
    case 225: return &gPreferences.autoCombatCreatures;
    case 226: return &gPreferences.autoCombatSpells;
    case 227: return &gPreferences.autoCombatMachine118;
    case 228: return &gPreferences.autoCombatMachine119;
    case 229: return &gPreferences.autoCombatMachine120;
    case 235: return &gPreferences.showHexGrid;
    case 236: return &gPreferences.showMoveShadow;
    case 237: return &gPreferences.showCursorShadow;
    case 238: return &gPreferences.animatedSpellBook;
    default: return nullptr;
  }
}

// The colour of the player owning the battle's side that acts, else this
// machine's.
int windowColour(const combatManager* battle) {
  if (battle) {
    const int side = std::clamp(battle->controllingSide, 0, 1);
    if (battle->owner[side] >= 0 && battle->owner[side] < 8) return battle->owner[side];
  }
  return gGame ? gGame->GetLocalPlayerIndex() : 0;
}

}  // namespace

TCombatOptionsWindow::TCombatOptionsWindow(const combatManager* battle)
    : TOptionsWindow(kWindowX, kWindowY, kWindowWidth, kWindowHeight) {
  gCombatOptionsWindow = this;
  ownedWidgets.reserve(64);
  auto* background = Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kCombatOptionsBackground,
                                          "comopbck.pcx", kTintedPicture));
  background->SetPlayerColor(windowColour(battle));
  // The default button's id lies directly after the background's, which gives it help row 331 in
  // HelpRow.
  Own(new button(246, 359, 100, 48, kCombatOptionsDefaults, "codefaul.def", 1, 0, kButtonNoClose, 0, kButtonStyle));
  auto* back = Own(new button(357, 359, 100, 48, kCombatOptionsReturn, "soretrn.def", 1, 0, kButtonNoClose, kKeyEscape,
                              kButtonStyle));
  // The return button already answers to Escape through its constructor; this adds the Return key
  // to the same button.
  back->AddHotKey(kKeyReturn);
  for (int k = 0; k < kVolumeLights; ++k) {
    // Lights stand in pairs 38 apart, the second of a pair 19 further right. Light 3 gets 29 + 38
    // * 1 + 19 = 86. With a width of 18 this leaves one pixel between neighbours.
    const int x = 29 + 38 * (k / 2) + (k % 2) * 19;
    Own(new iconWidget(x, 303, 18, 36, kCombatOptionsMusicFirst + k, "syslb.def", 0, 0, false, 0, kIconStyleSprite));
    Own(new iconWidget(x, 369, 18, 36, kCombatOptionsEffectsFirst + k, "syslb.def", 0, 0, false, 0,
                       kIconStyleSprite));
  }
  const char* const speedSprites[kSpeeds] = {"sysopb9.def", "sysob10.def", "sysob11.def"};
  for (int k = 0; k < kSpeeds; ++k) {
    Own(new button(28 + 64 * k, 225, 62, 32, kCombatOptionsSpeedFirst + k, speedSprites[k], 0, 1, kButtonNoClose, 0,
                   kButtonStyle));
  }
  // All boxes start on the same frame; ShowSettings below gives them their real state.
  for (const CheckBox& box : kCheckBoxes) {
    Own(new iconWidget(box.x, box.y, 32, 24, box.itemId, "sysopchk.def", 0, 0, false, 0, kIconStyleSprite));
  }
  Own(new textWidget(26, 19, 432, 28, GeneralTextOrEmpty(kTextTitle).c_str(), "bigfont.fnt", 7, -1,
                     kAlignCentre | kAlignMiddle, 0));
  for (const Label& label : kLabels) {
    Own(new textWidget(label.x, label.y, label.width, label.height, GeneralTextOrEmpty(label.text).c_str(),
                       "medfont.fnt", label.colour, -1, label.alignment, 0));
  }
  // The widgets have to be in the window before ShowSettings runs, because it reaches them by item
  // id and not by pointer.
  AddOwnedWidgets();
  ShowSettings();
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
}

TCombatOptionsWindow::~TCombatOptionsWindow() {
  DeleteOwnedWidgets();
  // Cleared only if it still points here, so that destroying this window doesn't wipe the pointer
  // to another one built later.
  if (gCombatOptionsWindow == this) gCombatOptionsWindow = nullptr;
}

// Safe to repeat at any time, as it only reads the preferences. The constructor, the defaults
// button and the speed buttons use it to bring the controls back in line with the stored values.
void TCombatOptionsWindow::ShowSettings() {
  ShowVolume(kCombatOptionsMusicFirst, gPreferences.musicVolume);
  ShowVolume(kCombatOptionsEffectsFirst, gPreferences.effectsVolume);
  for (int k = 0; k < kSpeeds; ++k) {
    // The shade marks the chosen speed and is taken off the other two. A stored speed outside 0 to
    // 2 leaves all three unshaded.
    if (k == gPreferences.combatSpeed) {
      SetWidgetFlags(kCombatOptionsSpeedFirst + k, kShadeValue);
    } else {
      ClearWidgetFlags(kCombatOptionsSpeedFirst + k, kShadeValue);
    }
  }
  for (const CheckBox& box : kCheckBoxes) {
    int on = 0;
    if (const int32_t* field = switchField(box.itemId)) {
      // Any nonzero value counts as on, so the box gets frame 0 or 1 even if the stored number is
      // larger.
      on = *field != 0;
    } else {
      // The two information boxes share one number: level 1 ticks the first, 2 the second, and 0
      // neither.
      on = gPreferences.combatInfoLevel == (box.itemId == kCombatOptionsInfoOne ? 1 : 2);
    }
    SendCommand(kEventCommand, kCommandSetFrame, box.itemId, on);
  }
}

// Rows follow the item ids: id 201 gives 330 + 201 - 200 = 331 and id 238 gives 368. The return
// button's id lies far outside that run, so it is tested by itself and takes the first row. The
// background gives -1.
int TCombatOptionsWindow::HelpRow(int itemId) {
  if (itemId == kCombatOptionsReturn) return kHelpFirstRow;
  if (itemId > kCombatOptionsBackground && itemId <= kCombatOptionsSpellBook) {
    return kHelpFirstRow + itemId - kCombatOptionsBackground;
  }
  return -1;
}

const char* TCombatOptionsWindow::HelpText(int itemId) const {
  const int row = HelpRow(itemId);
  const std::vector<HelpTextPair>& block = gHelpText[kHelpSection];
  // For row -1 the cast yields a huge index, but the row test in the return statement comes first
  // and gives null. The size test covers a help table with fewer rows than expected.
  const size_t index = static_cast<size_t>(row - kHelpFirstRow);
  return row >= 0 && index < block.size() ? block[index].text : nullptr;
}

// The gap from 230 to 232 holds the speed buttons, which are shaded and not ticked.
bool TCombatOptionsWindow::IsCheckBox(int id) const { return (id >= 225 && id <= 229) || (id >= 233 && id <= 238); }

bool TCombatOptionsWindow::Closes(int itemId) const { return itemId == kCombatOptionsReturn; }

// Returns true when the id belongs to a setting and false for anything else, including the return
// button, whose closing is decided by Closes.
bool TCombatOptionsWindow::OnClick(int id) {
  if (id == kCombatOptionsDefaults) {
    ResetCombatPreferences();
    ShowSettings();
  } else if (id >= kCombatOptionsMusicFirst && id < kCombatOptionsMusicFirst + kVolumeLights) {
    // Light k stands for volume k, so the first light means 0. The volume and its copy are written
    // together, and before the sound manager is called, since that call is handed no volume.
    gPreferences.musicVolume = gPreferences.musicVolumeCopy = id - kCombatOptionsMusicFirst;
    ShowVolume(kCombatOptionsMusicFirst, gPreferences.musicVolume);
    WithSoundAllowed([](soundManager& sound) { sound.RefreshMusicIfEnabled(); });
  } else if (id >= kCombatOptionsEffectsFirst && id < kCombatOptionsEffectsFirst + kVolumeLights) {
    gPreferences.effectsVolume = gPreferences.effectsVolumeCopy = id - kCombatOptionsEffectsFirst;
    ShowVolume(kCombatOptionsEffectsFirst, gPreferences.effectsVolume);
    WithSoundAllowed([](soundManager& sound) { sound.ApplyEffectsVolume(); });
  } else if (id >= kCombatOptionsSpeedFirst && id < kCombatOptionsSpeedFirst + kSpeeds) {
    gPreferences.combatSpeed = id - kCombatOptionsSpeedFirst;
    ShowSettings();
  } else if (id == kCombatOptionsInfoOne || id == kCombatOptionsInfoTwo) {
    // The two boxes are a pair that can also both be off.
    const int level = id == kCombatOptionsInfoOne ? 1 : 2;
    // Clicking the ticked box switches it off, clicking the other moves the tick. From level 2, a
    // click on box one gives 1 and a second click gives 0. Both boxes are repainted because one
    // click can alter both.
    gPreferences.combatInfoLevel = gPreferences.combatInfoLevel == level ? 0 : level;
    SendCommand(kEventCommand, kCommandSetFrame, kCombatOptionsInfoOne, gPreferences.combatInfoLevel == 1);
    SendCommand(kEventCommand, kCommandSetFrame, kCombatOptionsInfoTwo, gPreferences.combatInfoLevel == 2);
  } else if (int32_t* field = switchField(id)) {
    *field = !*field;
    SendCommand(kEventCommand, kCommandSetFrame, id, *field);
  } else {
    return false;
  }
  return true;
}

void TCombatOptionsWindow::Run() {
  // Reset before the loop so that a change left over from an earlier run doesn't cause a save.
  changed = false;
  RunModal(false);
  // A file that cannot be written keeps the changes for this run.
  if (changed) SavePreferences();
}
