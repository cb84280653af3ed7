// The campaign screens in turn, Begin's set-up and the restart.
#include "game/menus/campaign_flow.h"

#include "game/menus/campaign_brief.h"
#include "game/menus/campaign_videos.h"
#include "game/menus/campaign_window.h"
#include "game/menus/load_progress.h"
#include "game/menus/menu_drivers.h"
#include "game/menus/player_slots.h"
#include "game/net/net_globals.h"
#include "game/resources/sound_manager.h"
#include "game/shell/preferences.h"
#include "game/state/campaign_bonuses.h"
#include "game/state/campaign_file.h"
#include "game/state/campaign_state.h"
#include "game/state/game.h"
#include "game/state/turn_timer.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The campaign's human side plays at this machine, every other colour is
// the computer's; then the map is set up. False, after telling the player,
// when it cannot be.
bool setUpCampaignScenario(game& world) {
  campaignState& state = world.campaign;
  gHumanPlayerCount = 1;
  gMultiplayerMode = kMultiplayerSingle;
  gTurnTimer.SetDuration(0);
  world.PrepareNewGame();
  AdvanceLoadProgress(true);
  ApplyCampaignScenarioOptions(world);
  AdvanceLoadProgress(true);
  const campaignScenarioRecord* rules = CurrentCampaignRules(state);
  // The colour comes from block 0 or 1 of the rules: a carryInBlock of 1 reads humanColour[1].
  // Without rules, or with another block number, the human side falls back to colour 0.
  const int block = rules ? rules->carryInBlock : 0;
  const int colour = rules && (block == 0 || block == 1) ? rules->humanColour[block] : 0;
  player& human = world.players[colour];
  human.human = 1;
  human.playsHere = 1;
  human.SetName(gPreferences.playerName);
  gOwnPlayerIndex = colour;
  world.SelectFirstHumanPlayer();
  AdvanceLoadProgress(true);
  std::string problem;
  // Both callers run useCurrentMap first, so world.setup already names the map passed here. On
  // failure the load bar and the caller's pointer are put away before the requester opens; on
  // success the bar is left up for the caller.
  if (!world.SetupNewGame(kCampaignCurrentMapName, nullptr, &problem)) {
    HideLoadProgress();
    if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
    ShowRequester(problem.c_str(), kRequesterOk);
    return false;
  }
  AdvanceLoadProgress(true);
  return true;
}

void useCurrentMap(game& world) {
  // Clearing the whole field leaves no tail of a longer earlier name behind the new terminator.
  std::memset(world.setup.scenarioFileName, 0, sizeof world.setup.scenarioFileName);
  std::snprintf(world.setup.scenarioFileName, sizeof world.setup.scenarioFileName, "%s", kCampaignCurrentMapName);
}

}  // namespace

bool RunCampaignMenu(bool first) {
  if (!gGame) return false;
  gIsCampaignGame = true;
  for (;;) {
    int chosen;
    {
      // The inner scope destroys the window, whose destructor stops its video, before the briefing
      // is created.
      TCampaignWindow window(first);
      chosen = window.DoModal();
    }
    if (chosen == kRequesterAnswerCancel) return false;
    int begun;
    {
      TCampaignBrief brief(false);
      begun = brief.DoModal();
    }
    if (begun == kBriefBegin) return true;
    // A briefing left without Begin leads back to the selection. The window must not be built as
    // new again, since that would initialise the campaign state once more.
    first = false;
  }
}

bool BeginCampaignScenario(int scenario) {
  game& world = *gGame;
  campaignState& state = world.campaign;
  state.scenarioIndex = static_cast<int8_t>(scenario);
  std::error_code ignored;
  // The old map is removed first, so a failed rename does not leave the previous scenario's map
  // under the current name. Errors of both calls are dropped here; the result comes from the
  // set-up alone.
  std::filesystem::remove(CampaignCurrentMapPath(), ignored);
  std::filesystem::rename(CampaignScenarioMapPath(scenario), CampaignCurrentMapPath(), ignored);
  useCurrentMap(world);
  if (!(state.campaignId == 2 && scenario == 2)) PlayCampaignVideo(false);
  if (gMouseManager) gMouseManager->SetPointer(1, kPointerAdventure);
  ShowLoadProgress();
  const bool ready = setUpCampaignScenario(world);
  // The result is kept first, so the music stops whether or not the set-up worked.
  if (gSoundManager) gSoundManager->StopMusic();
  return ready;
}

bool RestartCampaignScenario() {
  if (!gGame) return false;
  game& world = *gGame;
  if (gMouseManager) gMouseManager->SetPointer(1, kPointerAdventure);
  ShowLoadProgress();
  ReadCampaignFile(world.campaign, nullptr, true, true);
  useCurrentMap(world);
  return setUpCampaignScenario(world);
}
