// The campaign selection window: a picture for each open campaign, the
// campaign's video in its frame and its description under it while the
// pointer rests on it, check marks over won campaigns. It ends with the
// chosen campaign's picture id (108-114) or 30721.
#pragma once

#include "game/ui/hero_window.h"

struct uiEvent;

inline constexpr int kCampaignPictureFirstId = 108;

class TCampaignWindow : public heroWindow {
 public:
  // With newCampaign the campaign record starts afresh and campaigns 0, 2
  // and 4 open; without, the campaigns the won ones lead to open too.
  explicit TCampaignWindow(bool newCampaign);
  ~TCampaignWindow() override;
  // Plays "MainMenu" and runs the window; the modal result.
  int DoModal();

  // The item id under the pointer, -1 at first.
  int hoverId = -1;
};

// Opens what the won campaigns lead to: 5 and 1 once 0, 2 and 4 are won, 3
// once 1 and 5 are, 6 once 3 is; the secret flag follows campaign 6.
struct campaignState;
void OpenCampaignsWonLeadTo(campaignState& state);

int HandleCampaignWindowEvent(TCampaignWindow& window, uiEvent* event);
