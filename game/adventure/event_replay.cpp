// The replay of the recorded events on the adventure map: the map's side of
// each record (eventReplayView) and the loop that rewinds and replays them.
#include "game/adventure/event_replay.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/visit_operations.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/preferences.h"
#include "game/shell/ui_event.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

namespace {

// Shows the recorded events again on the adventure map and then puts the viewer's player,
// selection and preferences back. ReplayEventRecords undoes the records from newest to oldest and
// replays them from oldest to newest, each record calling adventureReplayView, which passes the
// request on to the advManager. What has to be restored is read before the rewind, because both
// passes may change the current player and the selection.
constexpr int kPlayerDeathMs = 5000;
// Other players' heroes walk at most this fast in a replay.
constexpr int kFastestReplaySpeed = 4;

class adventureReplayView : public eventReplayView {
 public:
  explicit adventureReplayView(advManager& manager) : manager_(manager) {}

  // The leading :: is needed: without it the name would find this one-parameter method and the
  // call with two arguments would not compile.
  void SetReplayPlayer(int player) override { ::SetReplayPlayer(manager_, player); }

  void MakeHeroCurrent(int heroId, bool redraw) override {
    if (!gGame || !gTurn.currentPlayer) return;
    // Selecting is skipped only for a hero that is both current and lifted; a current hero that is
    // not lifted still goes through SetCurrentHero.
    if (gGame->GetCurrentHeroIndex() != heroId || !manager_.heroLifted) {
      manager_.SetCurrentHero(heroId, true, false, redraw);
    }
  }

  void StepHero(int heroId, int direction, int dx, int dy, bool animate) override {
    hero& walker = gGame->heroes[heroId];
    // Decided anew for each step, so a walk can be animated for the part in view only.
    gMapAnimationOn = animate && IsHeroStepVisible(walker, direction);
    if (direction != manager_.heroFacing) manager_.SetHeroFacing(direction);
    manager_.AnimateHeroStep(walker, direction, dx, dy);
  }

  void TeleportHero(int heroId, mapPoint to, bool animate) override {
    manager_.TeleportHero(gGame->heroes[heroId], to, nullptr, false, animate, true);
  }

  void EraseObject(mapPoint position, bool animate) override {
    manager_.ReselectCurrent(true, false, animate);
    EraseMapObject(manager_, manager_.GetCell(position), position, false);
    if (animate && (GetShroudBits(position.x(), position.y(), position.level()) & gTurn.localPlayerBit)) Redraw();
    manager_.PutCurrentHeroOnMap(false, animate);
  }

  void ClearLiftedHero() override { manager_.ForgetCurrentHero(); }

  void ShowPlayerDeath(int player) override {
    const char* pattern = GetGeneralText(kTextPlayerDefeated);
    const std::string text = FormatString(pattern ? pattern : "%s", gGame->GetPlayerName(player).c_str());
    ShowRequester(text.c_str(), 1, -1, -1, kPictureCrest, player, kPictureNone, 0, 0, kPlayerDeathMs);
  }

  void Redraw() override {
    manager_.RedrawMapView(false);
    manager_.PresentMapView();
  }

 private:
  advManager& manager_;
};

// Mouse moves and button releases are not listed, so letting go of the button that started the
// replay does not skip it.
bool skipsReplay(const uiEvent& event) {
  return event.type == kEventKeyDown || event.type == kEventLeftDown || event.type == kEventRightDown ||
         event.type == kEventCommand;
}

}  // namespace

void SetReplayPlayer(advManager& manager, int player) {
  if (!gGame || player < 0 || player >= kPlayerCount) return;
  // The old player's town and hero are deselected while that player is still current, hence before
  // SetCurrentPlayer.
  if (player != gTurn.currentPlayerIndex) {
    manager.DeselectTown(false);
    manager.DeselectHero(false);
  }
  gGame->SetCurrentPlayer(player);
}

void ReplayEventRecords(advManager& manager, game& g) {
  adventureReplayView view(manager);
  const int viewer = gTurn.currentPlayerIndex;
  player& watching = g.players[viewer >= 0 && viewer < kPlayerCount ? viewer : 0];
  int heroId = g.GetCurrentHeroIndex();
  // 255 stands for no town and becomes -1, so that hero and town share one test for nothing
  // selected.
  int townId = watching.selectedTown == 255 ? -1 : watching.selectedTown;
  if (heroId < 0 && townId < 0) {
    if (watching.heroCount > 0) heroId = watching.heroes[0];
    else if (watching.townCount > 0 && watching.towns[0] != 255) townId = watching.towns[0];
  }

  gReplayingEvents = 1;
  // Newest first, because each record can only be undone from the state it left behind: steps A to
  // B and B to C are taken back as C to B, then B to A.
  for (auto record = g.eventRecords.rbegin(); record != g.eventRecords.rend(); ++record) (*record)->Rewind(g);
  view.Redraw();

  const int32_t speed = gPreferences.otherMoveSpeed;
  const int32_t hidden = gPreferences.hideOtherMoves;
  // The preference itself is capped for the time of the replay: 6 becomes 4, while 2 stays 2.
  if (gPreferences.otherMoveSpeed > kFastestReplaySpeed) gPreferences.otherMoveSpeed = kFastestReplaySpeed;
  gPreferences.hideOtherMoves = 0;

  bool skipped = false;
  for (const auto& record : g.eventRecords) {
    // Records after a skip are still replayed, only without animation; leaving them out would keep
    // the game in its rewound state. The viewer's own records are not animated either.
    record->Replay(g, view, !skipped && record->owner != viewer);
    if (!gInputManager) continue;
    const uiEvent event = gInputManager->GetEvent();
    if (skipsReplay(event)) skipped = true;
    else if (event.type != kEventNone) YieldToSystem();
  }

  gReplayingEvents = 0;
  gMapAnimationOn = 1;
  // The player comes first, since the hero and town selected next are the viewer's.
  SetReplayPlayer(manager, viewer);
  if (heroId >= 0) manager.SetCurrentHero(heroId, false, false, true);
  if (townId >= 0) manager.SetCurrentTown(townId, false, true);
  gPreferences.otherMoveSpeed = speed;
  gPreferences.hideOtherMoves = hidden;
  view.Redraw();
}

void advManager::ReplayOtherPlayers() {
  if (gGame) ReplayEventRecords(*this, *gGame);
}
