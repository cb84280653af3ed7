// The campaign selection window and its handler.
#include "game/menus/campaign_window.h"

#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/resources/video.h"
#include "game/shell/key_symbols.h"
#include "game/state/campaign_state.h"
#include "game/state/game.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <cstring>


namespace {

constexpr int kBackgroundId = 100;
constexpr int kCancelId = kRequesterAnswerCancel;
// Descriptions, pictures and check marks take adjoining id ranges: 101 to 107, 108 to 114 and 115
// to 121. The handler gets from a picture to its description by arithmetic, so picture 110 belongs
// to description 110 - 108 + 101 = 103. Another campaign would make the ranges collide.
constexpr int kDescriptionFirstId = 101;
constexpr int kCheckFirstId = 115;
constexpr int kPictureWidth = 200, kPictureHeight = 116;
constexpr int kDescriptionHeight = 34;
constexpr int kHelpCampaignScreen = 11;  // section 12 of "Help.txt"
constexpr int kSecretCampaign = 6;
constexpr const char* kMenuMusic = "MainMenu";

struct CampaignLayout {
  const char* picture;
  int x, y;
  int video;
  int textX, textY, textWidth;
};

// Rows follow the campaign id, not the place on the screen, and the id also selects the picture's
// item id, its video and its text box.
constexpr CampaignLayout kLayout[kCampaignCount] = {
    {"campgd1s.pcx", 90, 72, 7, 58, 192, 270},   {"campgd2s.pcx", 42, 244, 8, 8, 364, 270},
    {"campneus.pcx", 313, 244, 10, 276, 364, 270}, {"campgd3s.pcx", 33, 414, 9, 0, 532, 270},
    {"campev1s.pcx", 539, 72, 11, 504, 192, 270}, {"campev2s.pcx", 585, 244, 12, 565, 364, 235},
    {"campscts.pcx", 404, 414, 13, 368, 532, 270},
};

// The check marks, in creation order: campaign, position.
struct CheckMark {
  int campaign, x, y;
};
constexpr CheckMark kChecks[] = {{0, 96, 146}, {1, 48, 318}, {3, 39, 488}, {4, 545, 146},
                                 {5, 590, 319}, {2, 319, 318}, {6, 410, 487}};

const char* description(int campaign) {
  const std::vector<HelpTextPair>& pairs = gHelpText[kHelpCampaignScreen];
  // Row 0 of the section is passed over, so campaign 6 reads row 7. A section with too few rows
  // gives an empty description.
  const size_t row = static_cast<size_t>(campaign) + 1;
  return row < pairs.size() ? pairs[row].name : "";
}

void startVideoOf(int campaign) {
  const CampaignLayout& layout = kLayout[campaign];
  StartVideo(layout.video, layout.x, layout.y, kPictureWidth, kPictureHeight, true, false);
}

int endWindow(uiEvent* event, int result) {
  // DoModal returns modalResult, so the answer must be stored there. The event itself is rewritten
  // into a close command, and its old itemId is lost after this call.
  if (gWindowManager) gWindowManager->modalResult = result;
  event->type = kEventCommand;
  event->subtype = kCommandClose;
  event->itemId = kDialogClosedByCommand;
  return kEventAct;
}

void hideDescriptions(heroWindow& window) {
  // This only clears flags; the change needs a redraw by the caller to show.
  for (int c = 0; c < kCampaignCount; ++c) window.ClearWidgetFlags(kDescriptionFirstId + c, kWidgetVisible);
}

}  // namespace

void OpenCampaignsWonLeadTo(campaignState& state) {
  const uint8_t* won = state.campaignWon;
  // Campaigns are opened here but never closed, so calling this again does no harm. With 0, 2 and
  // 4 won but not 1 and 5, campaign 3 keeps the state it had.
  if (won[0] && won[2] && won[4]) state.campaignOpen[5] = state.campaignOpen[1] = 1;
  if (won[1] && won[5]) state.campaignOpen[3] = 1;
  if (won[3]) state.campaignOpen[6] = 1;
  // Comes last because campaign 6 may have been opened on the line above.
  state.secretCampaignOpen = state.campaignOpen[kSecretCampaign];
}

TCampaignWindow::TCampaignWindow(bool newCampaign) : heroWindow(0, 0, 800, 600, 0) {
  campaignState& state = gGame->campaign;
  if (newCampaign) {
    // The initialisation must come before the three start campaigns are opened, or it could undo
    // them.
    InitCampaignState(state);
    state.campaignOpen[0] = state.campaignOpen[2] = state.campaignOpen[4] = 1;
  }
  OpenCampaignsWonLeadTo(state);
  Own(new bitmapBorder16(0, 0, 800, 600, kBackgroundId, "campback.pcx", 0));
  Own(new button(658, 480, 132, 106, kCancelId, "cmpscan.def", 0, 1, kButtonNoClose, 0, 2));
  for (int c = 0; c < kCampaignCount; ++c) {
    const CampaignLayout& layout = kLayout[c];
    // A campaign that is not open gets no picture and therefore no id that a click or the pointer
    // could pick.
    if (state.campaignOpen[c]) {
      startVideoOf(c);
      Own(new bitmapBorder16(layout.x, layout.y, kPictureWidth, kPictureHeight, kCampaignPictureFirstId + c,
                             layout.picture, 0));
    } else if (c == kSecretCampaign) {
      Own(new bitmapBorder16(385, 401, 238, 143, kBackgroundId, "campnosc.pcx", 0));
    }
  }
  for (size_t k = 0; k < std::size(kChecks); ++k) {
    const CheckMark& check = kChecks[k];
    if (!state.campaignWon[check.campaign]) continue;
    // The id follows the position in kChecks, not the campaign: the mark of campaign 3 is entry 2
    // and gets 117.
    Own(new bitmapBorder(check.x, check.y, 42, 40, kCheckFirstId + static_cast<int>(k), "CampChk.pcx", 0));
  }
  for (int c = 0; c < kCampaignCount; ++c) {
    const CampaignLayout& layout = kLayout[c];
    // Closed campaigns get a description too, which keeps the ids in step with the campaign
    // numbers; without a picture to point at, it stays hidden.
    Own(new textWidget(layout.textX, layout.textY, layout.textWidth, kDescriptionHeight, description(c),
                       "medfont.fnt", 1, kDescriptionFirstId + c, 1 | 4, 0));
  }
  AddOwnedWidgets();
  hideDescriptions(*this);
}

TCampaignWindow::~TCampaignWindow() {
  DeleteOwnedWidgets();
  // Leaving by Cancel or Escape does not stop the video in the handler, so it is stopped here.
  StopVideo();
}

int TCampaignWindow::DoModal() {
  if (gSoundManager) gSoundManager->PlayMusic(kMenuMusic, 0, true);
  // Without a window manager the answer is Cancel, which makes RunCampaignMenu return false.
  if (!gWindowManager) return kCancelId;
  gWindowManager->RunModal(this, [this](uiEvent* event) { return HandleCampaignWindowEvent(*this, event); }, false);
  return gWindowManager->modalResult;
}

int HandleCampaignWindowEvent(TCampaignWindow& window, uiEvent* event) {
  if (UpdateVideo()) ShowVideoFrame();
  if (!gGame) return kEventNotTaken;
  const int first = kCampaignPictureFirstId;
  if (event->type == kEventCommand && event->subtype == kCommandClicked) {
    if (event->itemId >= first && event->itemId < first + kCampaignCount) {
      campaignState& state = gGame->campaign;
      const int chosen = event->itemId - first;
      state.campaignId = static_cast<int8_t>(chosen);
      state.fileNameFixed = 0;
      // Choosing a campaign forgets which of its scenarios were won, so it starts over. The
      // campaignWon flags, and with them the check marks, are not touched.
      std::memset(state.scenarioWon[chosen], 0, sizeof state.scenarioWon[chosen]);
      StopVideo();
      return endWindow(event, event->itemId);
    }
    if (event->itemId == kCancelId) return endWindow(event, kCancelId);
    return kEventNotTaken;
  }
  if (event->type == kEventCommand && event->subtype == kCommandClose && event->itemId == kCancelId) {
    return endWindow(event, kCancelId);
  }
  if (event->type == kEventKeyDown && event->keySymbol() == kKeyEscape) return endWindow(event, kCancelId);
  if (event->type == kEventMouseMove) {
    const int under = window.WidgetIdAt(event->x, event->y);
    // Work is done only when the item under the pointer changes; otherwise each small move over a
    // picture would start its video again.
    if (under != window.hoverId) {
      window.hoverId = under;
      hideDescriptions(window);
      if (under >= first && under < first + kCampaignCount) {
        window.SetWidgetFlags(under - first + kDescriptionFirstId, kWidgetVisible);
        startVideoOf(under - first);
      } else {
        StopVideo();
      }
      if (under == kCancelId) {
        window.SetWidgetFlags(kCancelId, kWidgetHighlighted);
      } else {
        window.ClearWidgetFlags(kCancelId, kWidgetHighlighted);
      }
      // One redraw after the description and the Cancel highlight are both settled shows the two
      // changes together.
      window.Redraw(true);
    }
    return kEventNotTaken;
  }
  return kEventNotTaken;
}
