// Digging for the grail: the current hero digs where it stands, once a day
// before its first step, on clear land. Every dig leaves a hole; at the
// grail's cell the grail goes to the hero, and every player reads its
// puzzle again. A human hears each refusal; a computer only forgets its
// puzzle target, so that it chooses another place.
#include "game/adventure/adv_manager.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/hero_record.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/map_cell.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"

#include <string>

namespace {

constexpr int kTextMovedToday = 57;
constexpr int kTextGrailNoRoom = 58;
constexpr int kTextGrailFound = 59;
constexpr int kTextNothingFound = 60;
constexpr int kTextWater = 61;
constexpr int kTextNotClearLand = 98;
constexpr int kTextBackpackFull = 248;
constexpr int kFullBackpack = 64;
// The default wait for a sample to end.
constexpr int kSampleWaitMs = -1;

void tell(int entry) {
  const char* text = GetGeneralText(entry);
  ShowRequester(text ? text : "", kRequesterOk);
}

}  // namespace

void advManager::DigForArtifact() {
  if (!gGame || !gTurn.currentPlayer) return;
  hero* digger = gGame->GetCurrentHero();
  if (!digger) return;
  player& owner = *gTurn.currentPlayer;
  const bool human = owner.human != 0;
  const bool shown = owner.IsLocalHuman();
  auto refuse = [&](int entry) {
    if (!human) owner.puzzleTarget.bits = 0xFFFFFF;
    else if (shown) tell(entry);
  };
  if (digger->movementLeft != digger->maxMovement) return refuse(kTextMovedToday);
  if (digger->backpackCount == kFullBackpack) return refuse(kTextBackpackFull);
  ReselectCurrent(false, false, false);
  const int x = digger->placement.x, y = digger->placement.y, level = digger->placement.level;
  const mapCell* cell = GetCell(mapPoint::Pack(x, y, level));
  if (!cell) return;
  if (!human && !cell->IsFreeLand()) return refuse(kTextNotClearLand);
  if (cell->terrain == kTerrainWater) return refuse(kTextWater);
  if (!cell->IsFreeLand()) return refuse(kTextNotClearLand);

  SampleHandle sound = shown ? PlayNamedSample("DIGSOUND.82M") : gEmptySampleHandle;
  gGame->AddMapObject(x, y, level, kObjectHole, 0, 0);
  const bool atGrail = x == gGame->grailX && y == gGame->grailY && level == gGame->grailLevel;
  if (atGrail && gGame->grailBuried) {
    if (digger->CountBackpackArtifacts(false) < kFullBackpack) {
      if (shown) {
        gGameEnd.grailFinder = gTurn.currentPlayerIndex;
        PlayNamedSampleInGroup("UltimateArtifact.wav", -1, 2);
        const char* found = GetGeneralText(kTextGrailFound);
        const char* name = ArtifactName(kGrailArtifact);
        // The text ends with the grail's name; the sentence's stop and
        // the grail's picture follow it.
        ShowRequester((std::string(found ? found : "") + (name ? name : "") + ".").c_str(), kRequesterOk, -1, -1,
                      kPictureArtifact, kGrailArtifact);
        ShowRequester(digger->GetArtifactDescription({kGrailArtifact, -1}).c_str(), kRequesterOk);
        PlayViewMusic();
      }
      digger->GiveArtifact({kGrailArtifact, -1}, true);
      gGame->grailBuried = 0;
    } else if (shown) {
      tell(kTextGrailNoRoom);
    }
  } else if (shown) {
    tell(kTextNothingFound);
  }
  if (shown) WaitAndReleaseSample(sound, kSampleWaitMs);
  for (int i = 0; i < kPlayerCount; ++i) {
    if (!gGame->eliminated[i]) SetPlayerPuzzleTarget(i);
  }
  digger->movementLeft = 0;
  UpdateBottomView(true, true, true);
  RefreshAfterMove();
  InvalidatePathSearch();
}
