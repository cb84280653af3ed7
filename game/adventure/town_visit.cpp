// Town visits, hero meetings, dwelling recruitment and the removal of a
// defeated hero.
#include "game/adventure/town_visit.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_screens.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/hero_meeting.h"
#include "game/adventure/object_phrases.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/creature_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/seam.h"
#include "game/state/computer_player.h"
#include "game/state/end_of_game.h"
#include "game/state/game.h"
#include "game/state/turn_globals.h"
#include "game/ui/requester.h"

#include <algorithm>
#include <cstdio>

namespace {

// Settles what happens when the current hero reaches a town, another hero or a dwelling. VisitTown
// takes one of three paths: an allied town is entered, an undefended one is captured and entered,
// a defended one is fought for and captured if the battle's outcome is 0. Both captures go through
// captureTown, whose false means the game has ended and the visit must stop. Human players get
// screens and windows, while enterTown and RecruitFromPool hand a computer's choices to
// ComputerPlayer.
constexpr int kTextNoneForHire = 423;
constexpr int kTextCannotJoin = 426;

// The radar, the hero list and the town list after a town changes hands.
void redrawAfterCapture(advManager& manager) {
  manager.RedrawRadar(true, false, false, false);
  if (manager.window) {
    manager.window->UpdateHeroList(-1, true, true);
    manager.window->UpdateTownList(-1, true, true);
  }
}

// The town goes to the current player; false when that ended the game.
bool captureTown(advManager& manager, town& taken, int formerOwner) {
  // Ownership moves first, so the loss test and the redraw below work on the town's new state. The
  // former owner has to come from the caller, since it can't be read from the town afterwards.
  gGame->SetTownOwner(taken.id, gCurrentPlayerIndex, false, true);
  taken.DemoteDuplicateCapitol();
  if (gGame->header.loss.TestTownLost(formerOwner, taken)) CheckGameOver(0);
  if (gGameOver) return false;
  redrawAfterCapture(manager);
  return true;
}

void enterTown(town& entered, hero* visitor, bool human) {
  if (human) {
    MapScreens().OpenTownScreen(static_cast<int>(entered.id));
  } else {
    ComputerPlayer().VisitTown(visitor, &entered);
  }
}

}  // namespace

void OpenHeroExchange(advManager& manager, hero& visitor, hero& visited) {
  SendHeroMeeting(visitor, visited);
  MapScreens().RunHeroExchange(&visitor, &visited);
  manager.RedrawAdventureScreen(false);
}

// The visitor may be null, which skips only the level check; the victory tests and CheckGameOver
// still run.
void FinishTownVisit(town& visited, hero* visitor) {
  visited.TeachSpellsToHeroes(nullptr);
  if (visitor) visitor->CheckLevelUp();
  victoryCondition& victory = gGame->header.victory;
  victory.TestCreatures();
  victory.TestResources();
  CheckGameOver(0);
}

void VisitTown(advManager& manager, mapCell*, mapPoint position, bool human) {
  if (!gGame || !gCurrentPlayer) return;
  const int townIndex = gGame->FindTownAt(position.x(), position.y(), position.level());
  hero* visitor = gGame->GetCurrentHero();
  if (townIndex < 0 || !visitor) return;
  town& visited = gGame->towns[static_cast<size_t>(townIndex)];
  // Kept now because captureTown overwrites the owner and still needs the old one for the loss
  // test.
  const int formerOwner = visited.owner;
  manager.PutCurrentHeroOnMap(false, true);
  victoryCondition& victory = gGame->header.victory;

  if (gGame->AreAllies(visited.owner, gCurrentPlayerIndex)) {
    // An ally's town passes the outer test but not this one: only the player's own town counts for
    // the artifact condition. Meeting it ends the visit before the town screen opens.
    if (visited.owner == gCurrentPlayerIndex && victory.TestArtifactInTown(*visitor, position)) {
      CheckGameOver(0);
      return;
    }
    enterTown(visited, visitor, human);
    FinishTownVisit(visited, visitor);
    return;
  }

  // The visitor may already be recorded as this town's visiting hero and must not be taken for a
  // defender.
  const bool otherVisitor = visited.visitingHero != -1 && visited.visitingHero != visitor->id;
  // A garrison hero alone does not bring on a battle: with no stack in the garrison army and no
  // other hero at the gate, that hero is removed and the town falls.
  if (!visited.GetGarrisonArmy().HasAnyStack() && !otherVisitor) {
    if (visited.garrisonHero != -1) {
      RemoveDefeatedHero(manager, IsValidHeroId(visited.garrisonHero) ? &gGame->heroes[visited.garrisonHero] : nullptr,
                         -1);
      visited.garrisonHero = -1;
    }
    if (!captureTown(manager, visited, formerOwner)) return;
    if (victory.TestArtifactInTown(*visitor, position)) {
      CheckGameOver(0);
      return;
    }
    enterTown(visited, visitor, human);
    FinishTownVisit(visited, visitor);
    return;
  }

  hero* defender = nullptr;
  armyGroup* defenders = &visited.GetGarrisonArmy();
  if (otherVisitor && IsValidHeroId(visited.visitingHero)) {
    hero* inGate = &gGame->heroes[visited.visitingHero];
    // With heroes both at the gate and in the garrison, the battle gets no town and its outcome is
    // not used, so the town cannot change hands on this visit.
    if (visited.garrisonHero != -1) {
      // Only the hero in the gate fights this time; the garrison stays.
      StartAdventureBattle(manager, position, visitor, &visitor->army, inGate->owner, nullptr, inGate, &inGate->army,
                           -1, true, false);
      visitor->CheckLevelUp();
      CheckGameOver(0);
      return;
    }
    // With no garrison hero, the hero at the gate defends the town, so the garrison's strongest
    // troops are moved into that hero's army, the one that fights.
    inGate->army.TakeStrongestFrom(visited.garrisonArmy);
    defender = inGate;
    defenders = &inGate->army;
  } else if (IsValidHeroId(visited.garrisonHero)) {
    defender = &gGame->heroes[visited.garrisonHero];
  }
  const int outcome = StartAdventureBattle(manager, position, visitor, &visitor->army, visited.owner, &visited,
                                           defender, defenders, -1, true, false);
  // Outcome 0 is the one that hands the town over. The garrison slot is emptied before the
  // capture, and the town screen is not opened on this path.
  if (outcome == 0) {
    visited.garrisonHero = -1;
    if (!captureTown(manager, visited, formerOwner)) return;
  }
  FinishTownVisit(visited, visitor);
}

// The result is the number left in the pool, not the number recruited; count is updated to match.
// A null count gives 0.
int RecruitFromPool(advManager&, hero& h, int creatureType, int32_t* count) {
  if (!count) return 0;
  if (h.IsOwnedByHuman()) {
    const int32_t types[4] = {creatureType, -1, -1, -1};
    int32_t counts[4] = {*count, 0, 0, 0};
    MapScreens().RunRecruitment(&h, types, counts, false);
    *count = counts[0];
  } else {
    ComputerPlayer().RecruitCreaturePool(&h, creatureType, count);
  }
  return *count;
}

void OpenDwellingRecruitment(advManager&, hero& h, mapCell*, mapPoint position) {
  if (!gGame) return;
  const int index = gGame->FindDwellingAt(position.x(), position.y(), position.level());
  if (index < 0) return;
  dwelling& place = gGame->dwellings[static_cast<size_t>(index)];
  // In the player's own dwelling, level 0 creatures join without a window and higher levels ask
  // for one. If slot 0 holds 12 of level 0 and slot 1 a level 3 type, the 12 join first and the
  // window then opens with 0 in slot 0.
  if (place.owner == gCurrentPlayerIndex) {
    bool windowNeeded = false;
    std::string message;
    for (int slot = 0; slot < dwelling::kSlots; ++slot) {
      const int type = place.creatures[slot];
      if (type == -1) continue;
      const creatureTraits* traits = GetCreatureTraits(type);
      if (!traits) {
        std::fprintf(stderr, "dwelling: creature type %d is not in the creature table\n", type);
        continue;
      }
      if (traits->level != 0) {
        windowNeeded = true;
      } else if (place.available[slot] == 0) {
        message += FormatString(GeneralTextOrEmpty(kTextNoneForHire).c_str(), CreatureNameOrEmpty(type, true));
      } else if (h.army.Add(type, place.available[slot], -1)) {
        // Emptied only once the army has taken them; if Add fails, the creatures stay in the
        // dwelling.
        place.available[slot] = 0;
      } else {
        message += FormatString(GeneralTextOrEmpty(kTextCannotJoin).c_str(),
                                CreatureNameOrEmpty(type, place.available[slot] != 1));
      }
    }
    if (!message.empty()) ShowRequester(message.c_str(), kRequesterOk);
    if (!windowNeeded) return;
  }
  int32_t counts[4];
  for (int slot = 0; slot < dwelling::kSlots; ++slot) counts[slot] = place.available[slot];
  // A dwelling without an owner, with a negative index, does not count as another player's.
  const bool otherOwner = place.owner >= 0 && place.owner < kPlayerCount && place.owner != gCurrentPlayerIndex;
  MapScreens().RunRecruitment(&h, place.creatures, counts, otherOwner);
  for (int slot = 0; slot < dwelling::kSlots; ++slot) {
    // The window works on 32-bit counts but the dwelling stores 16 bits: unclamped, 40000 would be
    // stored as -25536.
    place.available[slot] = static_cast<int16_t>(std::clamp(counts[slot], 0, 32767));
  }
}

void RemoveDefeatedHero(advManager& manager, hero* h, int fadeKind) {
  if (!h) return;
  manager.RedrawMapView(true);
  manager.PresentMapView();
  // Read before RemoveFromPlayer detaches the hero, so that a lost-hero condition can still name
  // the loser.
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
