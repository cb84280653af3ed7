// Heroes meeting on the map, and a defeated hero taken out of play.
#include "game/adventure/objects/hero_encounters.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/hero_meeting.h"
#include "game/adventure/map_screens.h"
#include "game/heroes/hero_record.h"
#include "game/state/end_of_game.h"
#include "game/state/game.h"

void OpenHeroExchange(advManager& manager, hero& visitor, hero& visited) {
  SendHeroMeeting(visitor, visited);
  MapScreens().RunHeroExchange(&visitor, &visited);
  manager.RedrawAdventureScreen(false);
}

void RemoveDefeatedHero(advManager& manager, hero* h, int fadeKind) {
  if (!h) return;
  manager.RedrawMapView(true);
  manager.PresentMapView();
  const int formerOwner = h->owner;
  h->RemoveFromPlayer(true, false);
  manager.FadeObjectAway(fadeKind);
  manager.RedrawMapView(true);
  if (manager.window) manager.window->UpdateHeroList(-1, true, true);
  lossCondition& loss = gGame->header.loss;
  if (loss.TestHeroLost(*h)) {
    loss.loser = static_cast<uint8_t>(formerOwner);
    CheckGameOver(0);
  }
}
