// The requester: valdremoor's message box. A framed dialog with a wrapped
// text, up to eight captioned pictures (resources, artifacts, spells,
// skills, creatures, crests, luck, morale, buildings, experience) and, by
// style, no button, OK, Cancel, both, or a choice between two pictures. It
// sizes itself to its contents, centres itself, runs modally, may close
// itself after a time limit, and leaves its answer in the window manager's
// modal result. A right press on a picture shows that picture's help.
#pragma once

#include "game/resources/artifact_ids.h"
#include "game/ui/border.h"

#include <string>
#include <utility>
#include <vector>

class heroWindow;

// Styles.
enum : int {
  kRequesterOk = 1,            // OK; answers 30722
  kRequesterOkCancelPair = 2,  // OK 30725 / Cancel 30726
  kRequesterOkCancel = 3,      // OK 30722 / Cancel 30721
  kRequesterPopup = 4,         // no button; closes on a click
  kRequesterOkOnce = 5,        // OK; answers 30721 whatever is pressed
  kRequesterCancelOnce = 6,    // Cancel; answers 30721
  kRequesterChoice = 7,        // pick one of two pictures, then OK
  kRequesterChoiceCancel = 10,  // pick one of two pictures, then OK, or Cancel
};

// Answers (and the item ids of the buttons and the picture frames).
enum : int {
  kRequesterAnswerNone = 30720,
  kRequesterAnswerCancel = 30721,
  kRequesterAnswerOk = 30722,
  kRequesterAnswerPairOk = 30725,
  kRequesterAnswerPairCancel = 30726,
  kRequesterAnswerFirstPicture = 30729,
  kRequesterAnswerSecondPicture = 30730,
  kRequesterAnswerTimedOut = 9999,
};
// A button's border has the button's id + 100.
inline constexpr int kRequesterBoxIdOffset = 100;

// Picture kinds of SetRequesterPicture.
enum : int {
  kPictureNone = -1,
  kPictureFirstResource = 0,  // resources 0-6, wood to gold, with amounts
  kPictureLastResource = 6,
  kPictureArtifact = 8,
  kPictureSpell = 9,
  kPictureCrest = 10,
  kPictureLuckGood = 11,
  kPictureLuckNeutral = 12,
  kPictureLuckBad = 13,
  kPictureMoraleGood = 14,
  kPictureMoraleNeutral = 15,
  kPictureMoraleBad = 16,
  kPictureExperience = 17,
  kPictureSecondarySkill = 20,
  kPictureCreature = 21,
  kPictureFirstBuilding = 22,  // 22-29: buildings of town types 0-7
  kPictureLastBuilding = 29,
  kPictureAttack = 30,  // 30-33: the primary skills
  kPictureKnowledge = 33,
  kPictureSpellPoints = 34,
  kPictureGold = 35,
};

inline constexpr int kRequesterPictureSlots = 8;
inline constexpr int kRequesterDefaultWidth = 256;
inline constexpr int kRequesterDefaultHeight = 128;

struct RequesterPicture {
  int kind = kPictureNone;
  int value = 0;
  std::string spriteName;
  std::string caption;
  int frame = 0;
  // Sizes include a 1-pixel margin (the sprite's size + 2).
  int iconX = 0;
  int iconY = 0;
  int iconHeight = 0;
  int iconWidth = 0;
  int captionX = 0;
  int captionY = 0;
  int captionHeight = 0;
  int captionWidth = 0;
};

struct RequesterDescription {
  std::string text;
  int x = -1;  // -1 centres
  int y = -1;
  int width = kRequesterDefaultWidth;
  int height = kRequesterDefaultHeight;
  int textX = 20;
  int textY = 30;
  int textWidth = 0;
  int textHeight = 0;
  // Slots in use come first; a slot of kind -1 ends the list.
  RequesterPicture pictures[kRequesterPictureSlots];
  int style = kRequesterOk;
  // 1 shows general text 5 centred between the first pictures.
  int separator = 0;
  // 0 none; 2..19999 milliseconds from the start; else the deadline tick.
  int autoClose = 0;

  int PictureCount() const;
};

// A {kind, value} pair of ShowPictureRequesters.
struct RequesterPictureEntry {
  int kind = kPictureNone;
  int value = 0;
};

// The answer is left in gWindowManager->modalResult (unchanged by style 4).
void ShowRequester(const char* text, int style, int x = -1, int y = -1, int kind1 = kPictureNone, int value1 = 0,
                   int kind2 = kPictureNone, int value2 = 0, int separator = 0, int autoClose = 0,
                   int kind3 = kPictureNone, int value3 = 0);
void ShowRequesterEx(const char* text, int style, int autoClose, int x = -1, int y = -1, int kind1 = kPictureNone,
                     int value1 = 0, int kind2 = kPictureNone, int value2 = 0, int separator = 0,
                     int kind3 = kPictureNone, int value3 = 0);
// General text 11 naming the file that could not be read or written, in a
// style-1 requester.
void ShowFileErrorMessage(const char* fileName);
// Style-1 requesters of up to eight pictures each, until the list is used
// up; the first shows the text, the later ones none.
void ShowPictureRequesters(const char* text, const std::vector<RequesterPictureEntry>& pictures, int x = -1,
                           int y = -1, int autoClose = 0);
// The size of a style-4 requester without pictures showing the text.
std::pair<int, int> MeasureRequester(const char* text);

// Fills one picture slot and measures it. A picture whose value is outside
// the tables it names, or whose frame its sprite lacks, is refused: the
// slot becomes empty and the answer is false.
bool SetRequesterPicture(RequesterDescription& description, int slot, int kind, int value);
// Puts the picture in the first free slot (refused pictures take none).
bool AddRequesterPicture(RequesterDescription& description, int kind, int value);
// Sizes and places the dialog, its text and its pictures.
void LayoutRequester(RequesterDescription& description);
// Shows the laid-out requester modally.
void RunRequester(const RequesterDescription& description);

// The requester window being shown; null when none.
heroWindow* GetRequesterWindow();

// The frame around a requester's picture: invisible until chosen in the
// picture-choice styles; a right press on it shows the picture's help.
class type_normal_dialog_frame : public coloredBorderFrame {
 public:
  type_normal_dialog_frame(int x, int y, int width, int height, int itemId, int kind, int value);
  bool OnClick(bool pressed, bool rightButton) override;

  int kind = kPictureNone;
  int value = 0;
};

// The help text of a picture (its pop-up on a right press); empty when the
// kind has none.
std::string RequesterPictureHelp(int kind, int value);

// What the requester needs of the game, the network, the turn timer, the
// adventure map and the heroes' and towns' tables, all of which sit above
// it. Start-up fills in what exists; a null hook answers "no", nothing or
// no name, as said beside it.
struct RequesterHooks {
  // gTurn.soloPlay: the computer plays every side. Null: false.
  bool (*soloPlay)() = nullptr;
  // gGameEnd.over. Null: false.
  bool (*gameOver)() = nullptr;
  // The local player's colour while a game runs (game::GetLocalPlayer),
  // else -1. Null: -1.
  int (*localPlayer)() = nullptr;
  // The turn timer (gTurnTimer): running; expiring within ms; expired.
  // Null: false.
  bool (*turnTimerActive)() = nullptr;
  bool (*turnTimerExpiresWithin)(int ms) = nullptr;
  bool (*turnTimerExpired)() = nullptr;
  // The current network message handler has a message waiting. Null: false.
  bool (*netMessagePending)() = nullptr;
  // Runs the current network message handler once, holding new messages;
  // true when its result flag is set and a message waits. Null: false.
  bool (*processNetMessages)() = nullptr;
  // Animates the adventure map's bottom panel when its window is up.
  void (*animateAdventurePanel)() = nullptr;

  // Names and help texts of the tables above; each answers null for an id
  // outside its table. The requester never passes a negative id.
  const char* (*artifactName)(int artifact) = nullptr;
  const char* (*artifactDescription)(int artifact) = nullptr;
  const char* (*spellName)(int spell) = nullptr;
  const char* (*spellDescription)(int spell) = nullptr;
  const char* (*secondarySkillName)(int skill) = nullptr;
  const char* (*secondarySkillText)(int skill, int level) = nullptr;
  const char* (*creatureName)(int creature, bool plural) = nullptr;
  const char* (*buildingName)(int townType, int building) = nullptr;
};
extern RequesterHooks gRequesterHooks;

// Fills the shell's requester seam (the quit question and pop-up help).
void ConnectRequesterToShell();
