// Running the requester: its window and widgets, the modal handlers with
// their time limits and automatic answers, the picture frames with their
// help, and the entry points the rest of the game calls.
#include "game/ui/requester.h"

#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/resources/video.h"
#include "game/shell/format.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/shell/private_rolls.h"
#include "game/shell/random.h"
#include "game/shell/seam.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/timing.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>

namespace {

constexpr const char* kTextFont = "medfont.fnt";
constexpr const char* kCaptionFont = "smalfont.fnt";
constexpr const char* kButtonBox = "Box64x30.pcx";
constexpr const char* kOkSprite = "iOkay.def";
constexpr const char* kCancelSprite = "iCancel.def";
constexpr int kBoxWidth = 66;
constexpr int kBoxHeight = 32;
// How far above the bottom edge the button boxes stand.
constexpr int kButtonRise = 62;
// A pending network message or an expiring turn timer closes a requester
// after this long.
constexpr int kForcedLimit = 15000;
// In solo play requesters close by themselves after this long.
constexpr int kSoloLimit = 2000;
// Automatic closing values from 2 up to this are durations in milliseconds; deadlineFor takes
// others as they stand.
constexpr int kMaxTimedAutoClose = 19999;
// Frames of the chosen picture's selection frame: game palette entry 45.
constexpr int kFramePaletteEntry = 45;

// General texts.
constexpr int kTextResourceHelp = 243;
constexpr int kTextExperienceHelp = 242;
constexpr int kTextSpellPointsHelp = 150;
// Lines of "Arraytxt.txt": the primary skills' help, and the good, normal
// and bad luck and morale.
constexpr int kArrayPrimarySkillHelp = 2;
// The lines follow the order of the picture kinds, so RequesterPictureHelp adds the kind's
// distance from the first one. The morale and primary skill lines work the same way.
constexpr int kArrayLuckHelp = 59;
constexpr int kArrayMoraleHelp = 84;

// One run of a requester: its window, style and chosen picture, and its
// time limits. Each run's modal handler holds its own, so a requester
// opened from inside another (a picture's help) leaves the outer one's
// answer and limits as they were.
struct RequesterRun {
  heroWindow* window = nullptr;
  int style = 0;
  // The item id of the picked picture, or -1 until one is picked.
  int chosen = -1;
  int deadline = 0;  // 0: none
  int startTick = 0;
  RequesterRun* outer = nullptr;  // the run this one was opened from
};
// The innermost run, for GetRequesterWindow.
RequesterRun* gInnermostRun = nullptr;

bool networkGame() { return CallHook(gNetworkHooks.gameActive, false); }

// A std::string must not be built from a null pointer, and text lookups may give one.
std::string textOrEmpty(const char* text) { return text ? text : ""; }

// A line outside the table gives an empty string, which the picture frames take as having no help
// to show.
std::string arrayText(int line) {
  return line >= 0 && line < kArrayTextLines ? textOrEmpty(gArrayText[line]) : std::string();
}

// The answer travels in the event's item id, whatever event is being handled. Clearing the
// deadline keeps a run that is already closing from timing out as well.
int closeWith(RequesterRun& run, uiEvent* event, int result) {
  event->itemId = result;
  run.deadline = 0;
  return CloseDialogWithItem(run.window, event);
}

// Answers for the player: OK where that is the only button, the pair's own cancel for the pair
// style, a random picture for the choice styles and plain cancel for the rest.
int automaticAnswer(RequesterRun& run, uiEvent* event) {
  int answer = kRequesterAnswerCancel;
  switch (run.style) {
    case kRequesterOk:
    case kRequesterOkOnce:
      answer = kRequesterAnswerOk;
      break;
    case kRequesterOkCancelPair:
      answer = kRequesterAnswerPairCancel;
      break;
    case kRequesterChoice:
    case kRequesterChoiceCancel: {
      // Only this machine shows the requester: its pick must not move the
      // rolls that every machine of a network game makes alike.
      const privateRolls own;
      // The private rolls last until this block's closing brace, so they cover just this roll.
      answer = RandomInRange(0, 1) ? kRequesterAnswerSecondPicture : kRequesterAnswerFirstPicture;
      break;
    }
    default:
      break;
  }
  return closeWith(run, event, answer);
}

bool choiceStyle(const RequesterRun& run) {
  return run.style == kRequesterChoice || run.style == kRequesterChoiceCancel;
}

int handleRequesterMessage(RequesterRun& run, uiEvent* event) {
  // Tested before the kind of event is looked at, so any event that arrives, not only a click, can
  // end an expired requester. The answer is the timed-out one, not the automatic one.
  if (run.deadline && TickReached(GetTickCount(), run.deadline)) {
    return closeWith(run, event, kRequesterAnswerTimedOut);
  }
  if (!IsCommand(*event, kCommandClicked)) return kEventTaken;
  const int id = event->itemId;
  switch (id) {
    case kRequesterAnswerOk:
      // In the choice styles OK answers with the picked picture's id instead of its own. Its
      // button starts disabled and is enabled by the first pick, so chosen is set by the time it
      // can be clicked.
      return closeWith(run, event, choiceStyle(run) ? run.chosen : kRequesterAnswerOk);
    case kRequesterAnswerNone:
    case kRequesterAnswerCancel:
    case kRequesterAnswerPairOk:
    case kRequesterAnswerPairCancel:
      return closeWith(run, event, id);
    case kRequesterAnswerFirstPicture:
    case kRequesterAnswerSecondPicture:
      if (choiceStyle(run) && run.window) {
        heroWindow* window = run.window;
        const int other = id == kRequesterAnswerFirstPicture ? kRequesterAnswerSecondPicture
                                                             : kRequesterAnswerFirstPicture;
        // The id belongs to the selection frame that addPictures made invisible. Picking a picture
        // only marks it and enables OK; the requester stays open, and the player can still change
        // the pick.
        window->SetWidgetFlags(id, kWidgetVisible);
        window->ClearWidgetFlags(other, kWidgetVisible);
        window->ClearWidgetFlags(kRequesterAnswerOk, kWidgetDisabled);
        run.chosen = id;
        window->Redraw(true);
      }
      return kEventTaken;
    default:
      return kEventTaken;
  }
}

// When something forces an answer: at once once the requester has been
// open for 15 s, else 15 s after it opened.
bool forceAnswer(RequesterRun& run, uiEvent* event, int* answer) {
  // Opened at tick 1000 and forced at 7000, 6000 ms have passed, so the deadline becomes 16000 and
  // the player has 9 s left. Forced at 20000, it is answered at once.
  if (GetTickCount() - run.startTick >= kForcedLimit) {
    *answer = automaticAnswer(run, event);
    return true;
  }
  // Once this is set, standardHandler stops asking its hooks, and handleRequesterMessage closes
  // the run when the tick comes.
  run.deadline = TickAfter(run.startTick, kForcedLimit);
  return false;
}

int standardHandler(RequesterRun& run, uiEvent* event) {
  CallHook(gRequesterHooks.animateAdventurePanel);
  int answer = 0;
  // When a deadline is already running the timer is not asked. If forceAnswer only sets a
  // deadline, the event still goes on to the checks below.
  if (!run.deadline && CallHook(gRequesterHooks.turnTimerExpired, false) && forceAnswer(run, event, &answer)) {
    return answer;
  }
  // The order of the tests matters: the hook that processes network messages is called only in a
  // network game and only while no deadline is set.
  if (networkGame() && !run.deadline && CallHook(gRequesterHooks.processNetMessages, false) &&
      forceAnswer(run, event, &answer)) {
    return answer;
  }
  return handleRequesterMessage(run, event);
}

// Reads no deadline, so these styles stay open until a click. The answer is cancel for each id in
// the accepted range, the OK button included.
int oneShotHandler(RequesterRun& run, uiEvent* event) {
  PumpIdle();
  if (IsCommand(*event, kCommandClicked) && event->itemId >= kRequesterAnswerNone &&
      event->itemId <= kRequesterAnswerOk) {
    return closeWith(run, event, kRequesterAnswerCancel);
  }
  return kEventTaken;
}

struct ButtonDesign {
  int id;
  const char* sprite;
  int hotKey;
};

// The box goes in before its button, and RunRequester adds widgets in that order. The button lies
// one pixel inside, 64 x 30 within 66 x 32, and the box gets an id of its own so that the two can
// be told apart.
void addButton(heroWindow& dialog, const ButtonDesign& design, int boxX, int boxY, bool disabled) {
  dialog.Own(new bitmapBorder(boxX, boxY, kBoxWidth, kBoxHeight, design.id + kRequesterBoxIdOffset, kButtonBox,
                              kTintedPicture));
  button* made = dialog.Own(new button(boxX + 1, boxY + 1, kBoxWidth - 2, kBoxHeight - 2, design.id, design.sprite, 0, 1,
                                       kButtonNoClose, design.hotKey, kButtonStyle));
  if (disabled) made->flags |= kWidgetDisabled;
}

void addButtons(heroWindow& dialog, int style) {
  const ButtonDesign ok{kRequesterAnswerOk, kOkSprite, kKeyReturn};
  const ButtonDesign cancel{kRequesterAnswerCancel, kCancelSprite, kKeyEscape};
  const int boxY = dialog.height - kButtonRise;
  const int single = (dialog.width - kBoxWidth) / 2;
  // In a dialog 320 wide the left box starts at 86 and the right one at 168, which leaves 16
  // pixels between them. In one 140 wide the left would be -4 and becomes 1, and the right is held
  // at 74 so that it ends at the edge.
  int left = dialog.width / 2 - 74;
  if (left <= 0) left = 1;
  const int right = std::min(dialog.width / 2 + 8, dialog.width - kBoxWidth);
  switch (style) {
    case kRequesterOk:
    case kRequesterOkOnce:
      addButton(dialog, ok, single, boxY, false);
      break;
    // Looks the same as the OK and cancel style but has its own ids, so the caller gets different
    // answers.
    case kRequesterOkCancelPair:
      addButton(dialog, {kRequesterAnswerPairOk, kOkSprite, kKeyReturn}, left, boxY, false);
      addButton(dialog, {kRequesterAnswerPairCancel, kCancelSprite, kKeyEscape}, right, boxY, false);
      break;
    case kRequesterOkCancel:
      addButton(dialog, ok, left, boxY, false);
      addButton(dialog, cancel, right, boxY, false);
      break;
    case kRequesterCancelOnce:
      addButton(dialog, cancel, single, boxY, false);
      break;
    case kRequesterChoice:
      // Disabled until a picture is picked, since OK would otherwise have no picture to answer
      // with.
      addButton(dialog, ok, single, boxY, true);
      break;
    case kRequesterChoiceCancel:
      addButton(dialog, ok, left, boxY, true);
      addButton(dialog, cancel, right, boxY, false);
      break;
    // Styles not listed, such as the popup, get no buttons.
    default:
      break;
  }
}

// Each picture gives an icon, a caption if it has one and a selection frame one pixel larger on
// each side. The icon has id -1; the frame carries the answer id and the kind and value for its
// help.
void addPictures(heroWindow& dialog, const RequesterDescription& d) {
  const int n = d.PictureCount();
  for (int i = 0; i < n; ++i) {
    const RequesterPicture& p = d.pictures[i];
    dialog.Own(new iconWidget(p.iconX, p.iconY, p.iconWidth, p.iconHeight, -1, p.spriteName.c_str(), p.frame, 0,
                              false, 0, kIconStyleSprite));
    if (!p.caption.empty()) {
      dialog.Own(new textWidget(p.captionX, p.captionY, p.captionWidth, p.captionHeight, p.caption.c_str(),
                                kCaptionFont, 1, -1, kAlignCentre, 0, 0));
    }
    auto* frame = dialog.Own(new type_normal_dialog_frame(p.iconX - 1, p.iconY - 1, p.iconWidth + 2, p.iconHeight + 2,
                                                          kRequesterAnswerFirstPicture + i, p.kind, p.value));
    // Stays invisible until handleRequesterMessage marks the picture as chosen.
    frame->flags &= ~kWidgetVisible;
  }
  if (d.separator && n > 0) {
    // Fetched only to measure a line and released at once; the text widget is given the font by
    // name. Without the font the height is 0.
    font* medium = ResourceManager::GetFont(kTextFont);
    int lineHeight = medium ? medium->GetLineHeight() : 0;
    if (medium) ResourceManager::Release(medium);
    // The word ends where the first caption begins: a caption at 200 and a line height of 20 put
    // it at 180, centred across the dialog.
    dialog.Own(new textWidget(0, d.pictures[0].captionY - lineHeight, dialog.width, lineHeight,
                              GetGeneralText(kTextOr), kTextFont, 1, -1, kAlignCentre, 0, 0));
  }
}

int deadlineFor(const RequesterDescription& d, int now) {
  int autoClose = d.autoClose;
  // The caller's closing time counts only in a network game, under a turn timer or in solo play.
  // Elsewhere the requester waits for the player.
  if (!networkGame() && !CallHook(gRequesterHooks.turnTimerActive, false) && !CallHook(gRequesterHooks.soloPlay, false)) {
    autoClose = 0;
  }
  // At tick 5000 a value of 10000 gives a deadline of 15000. Values outside the range are used as
  // the deadline itself, with 0 meaning none.
  int deadline = autoClose >= 2 && autoClose <= kMaxTimedAutoClose ? TickAfter(now, autoClose) : autoClose;
  if (!deadline) {
    // Reached only without a deadline so far, so a limit from the caller is not replaced by the 15
    // s one.
    bool expiring = CallHook(gRequesterHooks.turnTimerExpiresWithin, false, kForcedLimit);
    if (expiring || CallHook(gRequesterHooks.netMessagePending, false)) deadline = TickAfter(now, kForcedLimit);
  }
  // Comes last because it overrides each limit worked out above.
  if (CallHook(gRequesterHooks.gameOver, false)) deadline = 0;
  return deadline;
}

void addPicture(RequesterDescription& d, int kind, int value) {
  if (kind != kPictureNone) AddRequesterPicture(d, kind, value);
}

// The layout depends on the text, style and pictures, so it must follow them, and it must precede
// RunRequester, which reads the positions and sizes from the description.
void showWithPictures(const char* text, int style, int x, int y, int autoClose, int separator,
                      const RequesterPictureEntry (&pictures)[3]) {
  RequesterDescription d;
  d.text = text ? text : "";
  d.style = style;
  d.x = x;
  d.y = y;
  d.separator = separator;
  d.autoClose = autoClose;
  for (const RequesterPictureEntry& p : pictures) addPicture(d, p.kind, p.value);
  LayoutRequester(d);
  RunRequester(d);
}

}  // namespace

// Builds the dialog, runs it to its end and puts back what it changed, so the caller waits here
// until the player or a limit has answered. The answer is not returned; it is left in the window
// manager's modalResult.
void RunRequester(const RequesterDescription& d) {
  const int now = GetTickCount();
  RequesterRun run;
  run.deadline = deadlineFor(d, now);
  run.startTick = now;
  run.style = d.style;
  // Links the runs into a chain kept on the call stack. The last line restores the outer one, so
  // GetRequesterWindow follows the innermost open requester.
  run.outer = gInnermostRun;

  auto* dialog = new TDialogBox(d.x, d.y, d.width, d.height, kWindowSaveUnder | kWindowShadow);
  run.window = dialog;
  gInnermostRun = &run;
  const int local = CallHook(gRequesterHooks.localPlayer, -1);
  // A negative player means there is none, and the border keeps its colours.
  if (local >= 0) {
    for (int id = dialog->firstFrameId; id <= dialog->lastFrameId; ++id) {
      dialog->SendCommand(kEventCommand, kCommandSetPlayerColour, id, local);
    }
  }

  // Widgets the dialog already owns at this point are left out of the AddWidget loop below, which
  // handles just those made here.
  size_t firstWidget = dialog->ownedWidgets.size();
  dialog->Own(new textWidget(d.textX, d.textY, d.textWidth, d.textHeight, d.text.c_str(), kTextFont, 1, 1,
                             kAlignCentre, 0, 0));
  addButtons(*dialog, d.style);
  addPictures(*dialog, d);
  for (size_t i = firstWidget; i < dialog->ownedWidgets.size(); ++i) dialog->AddWidget(dialog->ownedWidgets[i], -1);

  int pointerSet = kPointerDefault, pointerFrame = 0;
  bool pointerHidden = false;
  // The pointer's set, frame and visibility are noted before the requester puts up its own, since
  // SetPointer and the forced show overwrite them.
  if (gMouseManager) {
    pointerSet = gMouseManager->GetSet();
    pointerFrame = gMouseManager->GetFrame();
    pointerHidden = !gMouseManager->IsVisible();
    gMouseManager->SetPointer(0, kPointerDefault);
    gMouseManager->ShowPointer(true);
  }
  PauseVideo();
  // Replaces whatever deadlineFor worked out. It counts from now, after the widgets are built, so
  // the set-up does not eat into the 2 s.
  if (CallHook(gRequesterHooks.soloPlay, false)) run.deadline = TickAfter(GetTickCount(), kSoloLimit);

  if (gWindowManager) {
    if (d.style == kRequesterOkOnce || d.style == kRequesterCancelOnce) {
      // The handler holds a reference to the local run, which stays valid because RunModal returns
      // before this function does.
      gWindowManager->RunModal(dialog, [&run](uiEvent* event) { return oneShotHandler(run, event); });
    } else if (d.style == kRequesterPopup) {
      // A popup has no handler of its own, so its deadline is not looked at.
      gWindowManager->WaitForClick(dialog);
    } else {
      gWindowManager->RunModal(dialog, [&run](uiEvent* event) { return standardHandler(run, event); });
    }
  }

  ResumeVideo();
  delete dialog;
  if (gMouseManager) {
    gMouseManager->SetPointer(pointerFrame, pointerSet);
    // The forced show emptied the hide count, so a single hide is enough to make the pointer
    // invisible again.
    if (pointerHidden) gMouseManager->HidePointer();
  }
  gInnermostRun = run.outer;
}

heroWindow* GetRequesterWindow() { return gInnermostRun ? gInnermostRun->window : nullptr; }

void ShowRequester(const char* text, int style, int x, int y, int kind1, int value1, int kind2, int value2,
                   int separator, int autoClose, int kind3, int value3) {
  showWithPictures(text, style, x, y, autoClose, separator, {{kind1, value1}, {kind2, value2}, {kind3, value3}});
}

// Differs from ShowRequester only in the order of its arguments: the closing time comes before the
// position, so take care when changing one call into the other.
void ShowRequesterEx(const char* text, int style, int autoClose, int x, int y, int kind1, int value1, int kind2,
                     int value2, int separator, int kind3, int value3) {
  ShowRequester(text, style, x, y, kind1, value1, kind2, value2, separator, autoClose, kind3, value3);
}

void ShowFileErrorMessage(const char* fileName) {
  constexpr int kTextFileError = 11;
  const std::string text = FormatString(GeneralTextOrEmpty(kTextFileError).c_str(), fileName ? fileName : "");
  ShowRequester(text.c_str(), kRequesterOk);
}

// Shows the pictures in batches of kRequesterPictureSlots, one OK requester after another, each
// waiting for the one before. The text appears only on the first.
void ShowPictureRequesters(const char* text, const std::vector<RequesterPictureEntry>& pictures, int x, int y,
                           int autoClose) {
  size_t next = 0;
  bool first = true;
  // The test stands at the end so that an empty list still shows the text once.
  do {
    RequesterDescription d;
    d.text = first && text ? text : "";
    d.style = kRequesterOk;
    d.x = x;
    d.y = y;
    d.autoClose = autoClose;
    int taken = 0;
    while (next < pictures.size() && taken < kRequesterPictureSlots) {
      // An entry of kind kPictureNone adds no picture but still uses up one of the batch's slots.
      addPicture(d, pictures[next].kind, pictures[next].value);
      ++next;
      ++taken;
    }
    LayoutRequester(d);
    RunRequester(d);
    first = false;
  } while (next < pictures.size());
}

std::string RequesterPictureHelp(int kind, int value) {
  if ((kind >= kPictureFirstResource && kind <= kPictureLastResource) || kind == kPictureGold) {
    return textOrEmpty(GetGeneralText(kTextResourceHelp));
  }
  switch (kind) {
    case kPictureArtifact:
      // The artifact is in the low 16 bits. For a spell scroll the upper bits hold the spell,
      // which OnClick reads.
      return textOrEmpty(CallHook(gRequesterHooks.artifactDescription, nullptr, value & 0xFFFF));
    case kPictureSpell:
      return value >= 0 ? textOrEmpty(CallHook(gRequesterHooks.spellDescription, nullptr, value)) : std::string();
    case kPictureExperience:
      return textOrEmpty(GetGeneralText(kTextExperienceHelp));
    case kPictureSecondarySkill:
      // Skill and level share one number, three values to a skill starting at 3. Value 7 gives
      // skill 7 / 3 - 1 = 1 and level 7 % 3 = 1, while values below 3 would give skill -1 and have
      // no help.
      return value >= 3 ? textOrEmpty(CallHook(gRequesterHooks.secondarySkillText, nullptr, value / 3 - 1, value % 3))
                        : std::string();
    case kPictureSpellPoints:
      return textOrEmpty(GetGeneralText(kTextSpellPointsHelp));
    default:
      break;
  }
  if (kind >= kPictureLuckGood && kind <= kPictureLuckBad) return arrayText(kArrayLuckHelp + kind - kPictureLuckGood);
  if (kind >= kPictureMoraleGood && kind <= kPictureMoraleBad) {
    return arrayText(kArrayMoraleHelp + kind - kPictureMoraleGood);
  }
  if (kind >= kPictureAttack && kind <= kPictureKnowledge) {
    return arrayText(kArrayPrimarySkillHelp + kind - kPictureAttack);
  }
  // An empty text tells OnClick to open nothing.
  return "";
}

type_normal_dialog_frame::type_normal_dialog_frame(int x, int y, int width, int height, int itemId, int pictureKind,
                                                   int pictureValue)
    : coloredBorderFrame(x, y, width, height, itemId, ResourceManager::GamePaletteColour(kFramePaletteEntry),
                         kFrameStyle),
      kind(pictureKind),
      value(pictureValue) {}

bool type_normal_dialog_frame::OnClick(bool pressed, bool rightButton) {
  // Only a right press is taken here; the rest is left to the caller, so a left click can still
  // pick the picture.
  if (!pressed || !rightButton) return false;
  std::string help = RequesterPictureHelp(kind, value);
  if (!help.empty()) {
    // A scroll's help also shows its spell: the value shifted down by 16 is the spell's number.
    // This opens a requester within the current one, whose own run keeps its pick and limits.
    if (kind == kPictureArtifact && (value & 0xFFFF) == kSpellScrollArtifact) {
      ShowRequester(help.c_str(), kRequesterPopup, -1, -1, kPictureSpell, value >> 16);
    } else {
      ShowRequester(help.c_str(), kRequesterPopup);
    }
  }
  // The press counts as taken even when there was no help to show.
  return true;
}

void ConnectRequesterToShell() {
  // Lets shell code show a requester through a hook and get the answer back. ShowRequester returns
  // nothing, so the answer is read from the window manager afterwards, or is -1 when there is
  // none.
  gDialogHooks.showRequester = [](const char* text, int style) {
    ShowRequester(text, style);
    return gWindowManager ? gWindowManager->modalResult : -1;
  };
}
