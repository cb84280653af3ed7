// The campaign briefing: the campaign's region map with its won and open
// scenarios, the chosen scenario's name, description, map size and allied
// and enemy colours, and its starting bonuses. Playable, the player picks a
// scenario and a bonus and Begin sets the scenario up; view-only (from the
// map), it shows the scenario being played and offers Restart and Video.
#pragma once

#include "game/state/scenario_records.h"
#include "game/ui/hero_window.h"

#include <cstdint>
#include <vector>

struct uiEvent;

// Results: Begin (the scenario is then set up), Cancel, Restart.
inline constexpr int kBriefBegin = 30722;
inline constexpr int kBriefCancel = 30721;
inline constexpr int kBriefRestart = 111;
inline constexpr int kBriefVideo = 112;
inline constexpr int kBriefBonusFirst = 226;
inline constexpr int kBriefBonusFrameFirst = 229;
inline constexpr int kBriefRegionWonFirst = 130;
inline constexpr int kBriefRegionOpenFirst = 162;
inline constexpr int kBriefRegionChosenFirst = 194;
inline constexpr int kBriefAlliedFlagFirst = 113;
inline constexpr int kBriefEnemyFlagFirst = 121;

class TCampaignBrief : public heroWindow {
 public:
  explicit TCampaignBrief(bool viewOnly);
  ~TCampaignBrief() override;
  int DoModal();

  // Scenario i becomes the chosen one (nothing when it may not be chosen).
  void SelectScenario(int scenario);
  // The bonus picked: its frame shown, Begin enabled, the flags again.
  void ChooseBonus(int bonus);
  void RefreshFlags();
  // The item id drawn at a screen point of the region map (0: none).
  int RegionAt(int x, int y) const;
  int BonusCount() const;

  std::vector<uint16_t> regionMap;
  // What the briefing keeps of each scenario while it is open: its map's
  // header and its set-up.
  std::vector<mapHeader> headers;
  std::vector<gameSetup> setups;
  int savedMusicVolume = 0;
  bool viewOnly = false;
  // The flash: due to start with the first event, steps left, and when the
  // next is due.
  bool startFlash = true;
  int flashCount = 0;
  int flashNext = 0;
};

// The open briefing, or null.
extern TCampaignBrief* gCampaignBrief;
extern int gCampaignBriefChosen;

int HandleCampaignBriefEvent(TCampaignBrief& brief, uiEvent* event);

// The view-only briefing from the map; 111 when the player asks to play
// the scenario again.
int RunCampaignBriefingToView();
