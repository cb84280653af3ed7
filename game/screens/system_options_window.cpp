// The system options window: its controls, the options' changes and what
// closing it applies.
#include "game/screens/system_options_window.h"

#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/resources/font.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/state/game.h"
#include "game/state/turn_messages.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Shows the preferences record as a window of widgets and writes each click straight back into it.
// Item ids tie the parts together: the constructor lays the controls out in runs of consecutive
// ids, OnClick finds the run an id falls in and subtracts a base to get the value, and ShadeChoice
// marks the chosen member. Since the values change at the click, what RunAndApply does after the
// window closes is to save them and, in a network game, announce quick combat. RunSystemOptions
// wraps the whole life of the window and hands back the modal result.
constexpr int kWindowX = 159, kWindowY = 56, kWindowWidth = 481, kWindowHeight = 487;
constexpr int kOwnSpeedBase = 223;    // ownMoveSpeed = id - 223
constexpr int kOtherSpeedBase = 226;  // otherMoveSpeed = id - 226
// The last of the four other-speed buttons (228-231); it gives speed 231 - 226 = 5 and also sets
// hideOtherMoves.
constexpr int kHideMovesSpeedId = 231;

// Help: the window's block of "Help.txt", one pair per control.
constexpr int kHelpSection = 5;
// Pairs 0-5 belong to the command buttons and 6-47 to ids 201-242, as GetHelpIndex maps them.
constexpr int kHelpPairs = 48;

// General texts.
constexpr int kTextTitle = 569;
// Six labels follow one another from here, 573-578, in the order of kCheckBoxes.
constexpr int kTextFirstCheckLabel = 573;
constexpr int kTextLeaveQuestion = 579;

struct CommandButton {
  int itemId;
  int x;
  int y;
  const char* sprite;
  int hotKey;
};
constexpr CommandButton kCommandButtons[] = {
    {kSystemLoad, 246, 298, "soload.def", 'l'},    {kSystemSave, 357, 298, "sosave.def", 's'},
    {kSystemRestart, 246, 357, "sorstrt.def", 'r'}, {kSystemMainMenu, 357, 357, "somain.def", 'm'},
    {kSystemQuit, 246, 415, "soquit.def", 'q'},     {kSystemReturn, 357, 415, "soretrn.def", kKeyEscape},
};

// The check boxes top to bottom.
constexpr int kCheckBoxes[] = {235, 236, 237, 238, 241, 242};

struct GroupLabel {
  int text;
  int y;
};
constexpr GroupLabel kGroupLabels[] = {{570, 56}, {571, 122}, {572, 188}, {21, 254}, {395, 339}, {396, 406}};

// Save, restart and return are left out, so they close without the question.
bool isConfirmedCommand(int id) { return id == kSystemLoad || id == kSystemQuit || id == kSystemMainMenu; }
bool isClosingCommand(int id) {
  return isConfirmedCommand(id) || id == kSystemSave || id == kSystemRestart || id == kSystemReturn;
}

}  // namespace

TSystemOptionsWindow::TSystemOptionsWindow() : TOptionsWindow(kWindowX, kWindowY, kWindowWidth, kWindowHeight) {
  ownedWidgets.reserve(44);
  // Taken before any click can change the preference; RunAndApply compares against it after the
  // window has closed.
  quickCombatAtStart = gPreferences.quickCombat;
  auto* background =
      Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kSystemBackground, "SysOpBck.pcx", kTintedPicture));
  background->SetPlayerColor(gGame ? gGame->GetLocalPlayerIndex() : 0);
  for (const CommandButton& command : kCommandButtons) {
    Own(new button(command.x, command.y, 100, 48, command.itemId, command.sprite, 1, 0, kButtonNoClose, command.hotKey,
                   kButtonStyle));
  }
  // The two rows of lights share their columns: 18 pixels wide at a step of 19, which leaves a
  // one-pixel gap. The offset k in the id is the volume that a click on the light sets.
  for (int k = 0; k < kVolumeLights; ++k) {
    Own(new iconWidget(29 + 19 * k, 359, 18, 36, kSystemMusicFirst + k, "syslb.def", 0, 0, false, 0, kIconStyleSprite));
    Own(new iconWidget(29 + 19 * k, 425, 18, 36, kSystemEffectsFirst + k, "syslb.def", 0, 0, false, 0,
                       kIconStyleSprite));
  }
  for (int k = 0; k < 4; ++k) {
    const std::string own = "sysopb" + std::to_string(1 + k) + ".def";
    const std::string other = "sysopb" + std::to_string(5 + k) + ".def";
    Own(new button(28 + 48 * k, 77, 46, 32, kSystemOwnSpeedFirst + k, own.c_str(), 0, 1, kButtonNoClose, 0,
                   kButtonStyle));
    Own(new button(28 + 48 * k, 144, 46, 32, kSystemOtherSpeedFirst + k, other.c_str(), 0, 1, kButtonNoClose, 0,
                   kButtonStyle));
  }
  // Listed rather than built from a number, because the names drop the letter p from ten on.
  const char* const scrollSprites[] = {"sysopb9.def", "sysob10.def", "sysob11.def"};
  for (int k = 0; k < 3; ++k) {
    Own(new button(28 + 64 * k, 210, 62, 32, kSystemScrollSpeedFirst + k, scrollSprites[k], 0, 1, kButtonNoClose, 0,
                   kButtonStyle));
  }
  Own(new button(28, 276, 94, 32, kSystemChoiceOn, "sysob12.def", 0, 1, kButtonNoClose, 0, kButtonStyle));
  Own(new button(124, 276, 94, 32, kSystemChoiceOff, "sysob13.def", 0, 1, kButtonNoClose, 0, kButtonStyle));
  for (int k = 0; k < 6; ++k) {
    Own(new iconWidget(246, 55 + 32 * k, 32, 24, kCheckBoxes[k], "sysopchk.def", 0, 0, false, 0, kIconStyleSprite));
  }
  Own(new textWidget(26, 19, 432, 28, GeneralTextOrEmpty(kTextTitle).c_str(), "bigfont.fnt", 7, -1,
                     kAlignCentre | kAlignMiddle, 0));
  for (const GroupLabel& label : kGroupLabels) {
    Own(new textWidget(26, label.y, 193, 20, GeneralTextOrEmpty(label.text).c_str(), "medfont.fnt", 7, -1,
                       kAlignCentre | kAlignMiddle, 0));
  }
  // Label k stands beside check box k, with the same start and step of 32 rows, so a change of
  // order in kCheckBoxes needs the same change in the texts.
  for (int k = 0; k < 6; ++k) {
    Own(new textWidget(282, 55 + 32 * k, 182, 24, GeneralTextOrEmpty(kTextFirstCheckLabel + k).c_str(),
                       "medfont.fnt", 1, -1, kAlignMiddle, 0));
  }
  AddOwnedWidgets();

  // From here on widgets are addressed by item id, so these calls must come after AddOwnedWidgets.
  ShowVolume(kSystemMusicFirst, gPreferences.musicVolume);
  ShowVolume(kSystemEffectsFirst, gPreferences.effectsVolume);
  ShadeChoice(kSystemOwnSpeedFirst, 4, gPreferences.ownMoveSpeed + kOwnSpeedBase);
  ShadeChoice(kSystemOtherSpeedFirst, 4, gPreferences.otherMoveSpeed + kOtherSpeedBase);
  ShadeChoice(kSystemScrollSpeedFirst, 3, gPreferences.mapScrollSpeed + kSystemScrollSpeedFirst);
  // The off button has the lower id: option239 of 0 shades 239 and 1 shades 240.
  ShadeChoice(kSystemChoiceOff, 2, gPreferences.option239 + kSystemChoiceOff);
  for (int id : kCheckBoxes) SendCommand(kEventCommand, kCommandSetFrame, id, *CheckBoxField(id));
  // Outside ordinary games the end-of-turn question and quick combat stay
  // off.
  if (gGame && gGame->tutorial != 0) {
    // Only the two widgets change: frame 0, shaded and deaf to the mouse. The stored preferences
    // keep their values.
    for (int id : {236, 237}) {
      SendCommand(kEventCommand, kCommandSetFrame, id, 0);
      SetWidgetFlags(id, kShadeValue);
      ClearWidgetFlags(id, kWidgetMouseSensitive);
    }
  }
  Refresh(true);
}

TSystemOptionsWindow::~TSystemOptionsWindow() { DeleteOwnedWidgets(); }

// Returns a pointer into gPreferences itself, so a write through it changes the option at once. An
// id that is no check box falls to the default and yields animatedSpellBook, so callers must pass
// only ids from kCheckBoxes.
int32_t* TSystemOptionsWindow::CheckBoxField(int itemId) {
  switch (itemId) {
    case 235: return &gPreferences.showRouteFirst;
    case 236: return &gPreferences.confirmEndTurn;
    case 237: return &gPreferences.quickCombat;
    case 238: return &gPreferences.videoText;
    case 241: return &gPreferences.option241;
    default: return &gPreferences.animatedSpellBook;
  }
}

// Shading marks the current choice of a group. The whole run is cleared first, so at most one
// member stays shaded; a chosen id outside the run shades none, as when ownMoveSpeed is 0 and the
// id works out to 223, below the first button 224.
void TSystemOptionsWindow::ShadeChoice(int firstId, int count, int chosenId) {
  for (int id = firstId; id < firstId + count; ++id) ClearWidgetFlags(id, kShadeValue);
  if (chosenId >= firstId && chosenId < firstId + count) SetWidgetFlags(chosenId, kShadeValue);
}

int TSystemOptionsWindow::GetHelpIndex(int itemId) {
  switch (itemId) {
    case kSystemMainMenu: return 0;
    case kSystemLoad: return 1;
    case kSystemSave: return 2;
    case kSystemRestart: return 3;
    case kSystemQuit: return 4;
    case kSystemReturn: return 5;
    default: break;
  }
  // The offset 195 carries on after the six command pairs: 201 gives 6 and 242 gives 47, the last
  // pair. The background's id 200 lies outside and gets -1.
  if (itemId >= kSystemMusicFirst && itemId <= 242) return itemId - 195;
  return -1;
}

void TSystemOptionsWindow::Refresh(bool initial) {
  if (initial) {
    // Restart is disabled as a widget, while load is shaded and made deaf to the mouse by its
    // flags.
    if (gNetGameActive) {
      if (widget* restart = FindWidget(kSystemRestart)) restart->SetEnabled(false);
      SetWidgetFlags(kSystemLoad, kShadeValue);
      ClearWidgetFlags(kSystemLoad, kWidgetMouseSensitive);
    }
    return;
  }
  Redraw(true);
}

const char* TSystemOptionsWindow::HelpText(int itemId) const {
  const int pair = GetHelpIndex(itemId);
  const std::vector<HelpTextPair>& block = gHelpText[kHelpSection];
  // The index is tested against the fixed pair count and also against the block's real size, so a
  // help block with fewer pairs gives null instead of a read past its end.
  return pair >= 0 && pair < kHelpPairs && static_cast<size_t>(pair) < block.size() ? block[pair].name : nullptr;
}

bool TSystemOptionsWindow::IsCheckBox(int id) const {
  // Searched in the list rather than tested as a range, because 239 and 240 lie between the check
  // boxes and are the two-way choice.
  return std::find(std::begin(kCheckBoxes), std::end(kCheckBoxes), id) != std::end(kCheckBoxes);
}

bool TSystemOptionsWindow::Closes(int itemId) const { return isClosingCommand(itemId); }

// Commands that need no question return true at once. For the others the requester's answer is
// read from the window manager's modalResult, so without a window manager the answer counts as no.
bool TSystemOptionsWindow::ConfirmClose(int itemId) {
  if (!isConfirmedCommand(itemId)) return true;
  ShowRequester(GeneralTextOrEmpty(kTextLeaveQuestion).c_str(), kRequesterOkCancelPair);
  return gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairOk;
}

// Returns true when the id belonged to an option and was applied, false for any other id. The runs
// do not overlap, so the order of the tests does not matter.
bool TSystemOptionsWindow::OnClick(int id) {
  if (id >= kSystemMusicFirst && id < kSystemMusicFirst + kVolumeLights) {
    // The first light means 0, so a click on light 204 sets the music volume to 3.
    gPreferences.musicVolume = id - kSystemMusicFirst;
    ShowVolume(kSystemMusicFirst, gPreferences.musicVolume);
    WithSoundAllowed([](soundManager& sound) { sound.RefreshMusicIfEnabled(); });
  } else if (id >= kSystemEffectsFirst && id < kSystemEffectsFirst + kVolumeLights) {
    // Both effects fields are written together so that they stay equal after a click.
    gPreferences.effectsVolume = gPreferences.effectsVolumeCopy = id - kSystemEffectsFirst;
    ShowVolume(kSystemEffectsFirst, gPreferences.effectsVolume);
    WithSoundAllowed([](soundManager& sound) { sound.ApplyEffectsVolume(); });
  } else if (id >= kSystemOwnSpeedFirst && id < kSystemOwnSpeedFirst + 4) {
    gPreferences.ownMoveSpeed = id - kOwnSpeedBase;
    ShadeChoice(kSystemOwnSpeedFirst, 4, id);
  } else if (id >= kSystemOtherSpeedFirst && id < kSystemOtherSpeedFirst + 4) {
    gPreferences.otherMoveSpeed = id - kOtherSpeedBase;
    // Any of the three other speeds clears the flag again, so it follows the chosen button.
    gPreferences.hideOtherMoves = id == kHideMovesSpeedId ? 1 : 0;
    ShadeChoice(kSystemOtherSpeedFirst, 4, id);
  } else if (id >= kSystemScrollSpeedFirst && id < kSystemScrollSpeedFirst + 3) {
    gPreferences.mapScrollSpeed = id - kSystemScrollSpeedFirst;
    ShadeChoice(kSystemScrollSpeedFirst, 3, id);
  } else if (id == kSystemChoiceOff || id == kSystemChoiceOn) {
    gPreferences.option239 = id - kSystemChoiceOff;
    ShadeChoice(kSystemChoiceOff, 2, id);
  } else if (IsCheckBox(id)) {
    int32_t& field = *CheckBoxField(id);
    // Flips between 0 and 1; the result serves directly as the frame number of the box.
    field ^= 1;
    SendCommand(kEventCommand, kCommandSetFrame, id, field);
  } else {
    return false;
  }
  return true;
}

void TSystemOptionsWindow::RunAndApply() {
  // Cleared before the run, so that the test below sees only what this run changed.
  changed = false;
  RunModal(false);
  if (!changed) return;
  // Compared with the value at the start, so a box switched on and off again sends nothing, though
  // the preferences are still saved. The local player's record is set here directly, and the
  // message carries the choice to the others.
  if (gNetGameActive && gPreferences.quickCombat != quickCombatAtStart) {
    if (gGame) gGame->GetLocalPlayer().quickCombat = gPreferences.quickCombat;
    if (netMessagePtr message = MakeQuickCombatMessage(gPreferences.quickCombat)) {
      SendMessageToPlayer(*message, kColourEveryone, false);
    }
  }
  // A file that cannot be written keeps the changes for this run.
  SavePreferences();
}

int RunSystemOptions() {
  TSystemOptionsWindow window;
  window.RunAndApply();
  // Without a window manager the result reads as a plain return, so the caller is not told to
  // load, save or quit.
  return gWindowManager ? gWindowManager->modalResult : kSystemReturn;
}
