// The chat commands of single-player games: typed text is letter-
// substituted and compared with the command table, which is kept only in
// its substituted form; a match acts and marks the game as helped.
#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/state/chat_codes.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"

#include <iterator>

namespace {

// Turns a line typed in the adventure chat into a change for the current player.
// HandleAdventureChatCommand encodes the text and looks for an equal table entry, and the entry's
// position counted from one is the number that needsHero and runCommand work with, so reordering
// the table would change which action each text starts. Effects go straight into the hero, player
// and game records. The redraw helpers then bring the screen up to date, and do nothing when no
// adventure manager exists.
constexpr const char* kCommands[] = {
    "ljxxerthljqnd", "wjxxrthiljnhd", "axilhxzwd",       "uzdiapwaphd",   "yalrcqhdpzxhd",
    "duzyrfaard",    "fljbhthjlrd",   "dtauphrtholjzx",  "xzyrrthyao",    "yzxxrthwayyhld",
    "zezhxi",        "bzwralezdacld", "jxxrthpjozw",     "fczxihbhlertzqo", "flzotrwaxacld",
};
// Commands 1-7 and 13 act on the current hero.
bool needsHero(int command) { return (command >= 1 && command <= 7) || command == 13; }

constexpr int kPuzzlePieces = 48;
constexpr int kRevealRadius = 200;

// A type of -1 marks an empty slot. Stacks already there are left alone, so a full army gains
// nothing.
void fillEmptySlots(hero& target, int creature, int count) {
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (target.army.type[slot] == -1) target.army.Add(creature, count, slot);
  }
}

void refreshBottomView() {
  if (gAdvManager) gAdvManager->UpdateBottomView(true, true, true);
}

void redrawScreen() {
  if (gAdvManager) gAdvManager->RedrawAdventureScreen(true);
}

// Acts on command 1-15; services not in this game yet (the town screen's
// build-all flag) leave it without effect.
void runCommand(int command, hero* current) {
  player& owner = *gTurn.currentPlayer;
  switch (command) {
    case 1: fillEmptySlots(*current, 13, 5); refreshBottomView(); break;
    case 2: fillEmptySlots(*current, 66, 10); refreshBottomView(); break;
    case 3:
      for (int artifact : {5, 4, 6}) {
        if (!current->HasArtifact(artifact)) current->GiveArtifact({artifact, -1}, true);
      }
      break;
    case 4: current->GainExperience(GetExperienceForNextLevel(current->level), true, true); break;
    case 5: current->flags |= kHeroLuckForced; refreshBottomView(); break;
    case 6:
      current->flags |= kHeroUnlimitedMovement;
      // Both fields get the same value, so the hero also counts as not having moved today when
      // digging compares the two.
      current->maxMovement = current->movementLeft = current->GetMaxMovementNow();
      break;
    case 7: current->flags |= kHeroMoraleForced; refreshBottomView(); break;
    case 8:
      owner.extraPuzzlePieces = kPuzzlePieces;
      if (gAdvManager) gAdvManager->ShowPuzzleMap();
      break;
    case 9:
      // RevealArea works on one level per call, so each level of the map needs its own.
      for (int level = 0; level < gGame->map.LevelCount(); ++level) {
        gGame->RevealArea(0, 0, level, gTurn.currentPlayerIndex, kRevealRadius, false);
      }
      if (current && gAdvManager) gAdvManager->InvalidatePathSearch();
      redrawScreen();
      break;
    case 10:
      // Gold's index bounds the loop: resources numbered below it get 100 each, and gold gets its
      // own larger sum afterwards.
      for (int resource = 0; resource < kResourceGold; ++resource) owner.resources[resource] += 100;
      owner.resources[kResourceGold] += 100000;
      if (gAdvManager && gAdvManager->window) gAdvManager->window->UpdateResourceBar(true, true);
      break;
    case 11: CheckGameOver(2); break;
    case 12: CheckGameOver(1); break;
    case 13:
      current->spellPoints = 999;
      if (!current->HasArtifact(kSpellBookArtifact)) current->GiveArtifact({kSpellBookArtifact, -1}, true);
      for (int spell = 0; spell < kHeroSpellCount; ++spell) current->LearnSpell(spell);
      refreshBottomView();
      break;
    case 15:
      gColorBoost = !gColorBoost;
      // The flag has already been flipped here, so it names the new state; entering the command
      // again goes back to the plain colours.
      if (gColorBoost) {
        ResourceManager::RefreshColorsBoosted();
      } else {
        ResourceManager::RefreshColors();
      }
      redrawScreen();
      break;
    default: break;
  }
}

}  // namespace

void HandleAdventureChatCommand(std::string& text) {
  if (!gGame || !gTurn.currentPlayer) return;
  const int heroId = gTurn.currentPlayer->selectedHero;
  hero* current = IsValidHeroId(heroId) ? &gGame->heroes[heroId] : nullptr;
  const std::string encoded = EncodeChatCommand(text);
  for (int i = 0; i < static_cast<int>(std::size(kCommands)); ++i) {
    const int command = i + 1;
    // A hero command without a current hero is passed over like a text that does not match: the
    // string stays as typed and the game is not marked.
    if (encoded != kCommands[i] || (needsHero(command) && !current)) continue;
    runCommand(command, current);
    // The caller's string is overwritten in place, so the typed command is no longer in it after a
    // match.
    text = GeneralTextOrEmpty(kTextHelped);
    // The mark follows from the match, not from the effect, so it is set even if a full army took
    // no creatures.
    gGame->chatCommandUsed = 1;
    if (gIsCampaignGame) gGame->campaign.cheatUsed = 1;
    return;
  }
}
