// Heroes meeting on the map, captives freed, and a defeated hero taken
// out of play.
#include "game/adventure/objects/hero_encounters.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/hero_exchange.h"
#include "game/adventure/hero_meeting.h"
#include "game/adventure/map_battle.h"
#include "game/adventure/objects/town_visit.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_order.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/idle_pump.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A meeting is sorted by whose hero stands on the cell: allies share spells and exchange, an enemy
// in a town is handed to the town visit, and any other is fought. Freeing a captive and removing a
// loser both change the game's records between a redraw of the map and a fade, then refresh the
// hero list. Cells name their hero by index in their value, which is checked before it is used on
// the game's hero tables.
enum : int {
  kTextCaptiveFreed = 102,
  kTextTooManyHeroes = 103,
  kTextPrisonEmpty = 104,
};
// Pieces of one sentence that ShareSpellsOnMeeting joins: the teacher's name, the spells taught
// and to whom, then the spells learned and from whom.
enum : int {
  kTextTeaches = 140,
  kTextTheSpells = 141,
  kTextTo = 143,
  kTextLearns = 148,
  kTextFrom = 149,
};

// Found in heroOwner while a hero sits in prison; any other value there means the prison has
// nobody to free.
constexpr uint8_t kHeroCaptive = 65;
constexpr int kTeachingSkill = 18;

void tell(int text) { ShowRequester(AdventureEventText(text).c_str(), kRequesterOk); }

// Commas separate the names except before the last, which gets the "and" text: three spells read
// A, B and C, two read A and B, and one stands alone.
std::string spellNames(const std::vector<int32_t>& spells) {
  std::string names;
  for (size_t i = 0; i < spells.size(); ++i) {
    if (i > 0) names += i + 1 == spells.size() ? GeneralTextOrEmpty(kTextAnd) : ", ";
    const char* name = SpellName(spells[i]);
    names += name ? name : "";
  }
  return names;
}

}  // namespace

void ShareSpellsOnMeeting(hero& first, hero& second) {
  // On equal grades the first hero is the teacher.
  const bool secondTeaches = second.skillLevel[kTeachingSkill] > first.skillLevel[kTeachingSkill];
  hero& teacher = secondTeaches ? second : first;
  hero& learner = secondTeaches ? first : second;
  const int grade = teacher.skillLevel[kTeachingSkill];
  // The teacher has the higher grade of the two, so zero here means neither hero can teach.
  if (grade <= 0) return;
  if (!teacher.IsWearingArtifact(kSpellBookArtifact) || !learner.IsWearingArtifact(kSpellBookArtifact)) return;
  // The lower of two limits counts. With grade 2 and no wisdom, min(3, 2) lets a hero learn up to
  // level 2; with grade 1 and wisdom 3, min(2, 5) also gives 2.
  const int learnerLimit = std::min(grade + 1, learner.skillLevel[kSecondarySkillWisdom] + 2);
  const int teacherLimit = std::min(grade + 1, teacher.skillLevel[kSecondarySkillWisdom] + 2);
  // Spells are learned whoever is playing, but they are listed only on a local human's turn.
  // Otherwise both lists stay empty and the function returns before any message.
  const bool tell = gTurn.IsLocalHumanTurn();
  std::vector<int32_t> learnerGot;
  std::vector<int32_t> teacherGot;
  for (int spell = 0; spell < hero::kSpells; ++spell) {
    const int level = gSpellTraits[static_cast<size_t>(spell)].level;
    // A spell moves in one direction at most, as it must be known to exactly one of the two
    // heroes.
    if (teacher.spellBook[spell] && !learner.spellBook[spell] && level <= learnerLimit) {
      learner.LearnSpell(spell);
      if (tell) learnerGot.push_back(spell);
    } else if (learner.spellBook[spell] && !teacher.spellBook[spell] && level <= teacherLimit) {
      teacher.LearnSpell(spell);
      if (tell) teacherGot.push_back(spell);
    }
  }
  if (learnerGot.empty() && teacherGot.empty()) return;
  // Sorted before use, because the sentence and the pictures both follow these lists, the
  // learner's spells first.
  SortSpellsByLevelAndName(learnerGot.data(), learnerGot.data() + learnerGot.size());
  SortSpellsByLevelAndName(teacherGot.data(), teacherGot.data() + teacherGot.size());
  std::string message = FormatString(GeneralTextOrEmpty(kTextTeaches).c_str(), teacher.name);
  if (!learnerGot.empty()) {
    message += GeneralTextOrEmpty(kTextTheSpells) + spellNames(learnerGot) +
               FormatString(GeneralTextOrEmpty(kTextTo).c_str(), learner.name);
  }
  if (!learnerGot.empty() && !teacherGot.empty()) message += "," + GeneralTextOrEmpty(kTextAnd);
  if (!teacherGot.empty()) {
    message += GeneralTextOrEmpty(kTextLearns) + spellNames(teacherGot) +
               FormatString(GeneralTextOrEmpty(kTextFrom).c_str(), learner.name);
  }
  message += ".";
  std::vector<RequesterPictureEntry> pictures;
  for (int32_t spell : learnerGot) pictures.push_back({kPictureSpell, spell});
  for (int32_t spell : teacherGot) pictures.push_back({kPictureSpell, spell});
  ShowPictureRequesters(message.c_str(), pictures);
}

void VisitHero(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  manager.PutCurrentHeroOnMap(false, true);
  if (!cell || !gGame || !IsValidHeroId(static_cast<int>(cell->value))) return;
  hero& other = gGame->heroes[cell->value];
  // A human on either side is enough, so the pointer is also hidden when the computer runs into a
  // human's hero.
  if ((human || other.IsOwnedByHuman()) && gMouseManager) {
    gMouseManager->SetPointer(0, 0);
    gMouseManager->ShowPointer(false);
  }
  // Tested before the town, so an allied hero standing in a town is met and not treated as a town
  // visit. A hero without an owner falls through to the fight.
  if (other.owner >= 0 && gTurn.currentPlayer && gGame->AreAllies(other.owner, gTurn.currentPlayerIndex)) {
    ShareSpellsOnMeeting(visitor, other);
    if (human) {
      OpenHeroExchange(manager, visitor, other);
    } else {
      ComputerPlayer().HeroesMeet(&visitor, &other);
    }
    return;
  }
  if (gGame->FindTownAt(position.x(), position.y(), position.level()) >= 0) {
    VisitTown(manager, cell, position, human);
    return;
  }
  // The result is not needed: nothing changes hands on this cell, and the battle is told to remove
  // defeated heroes.
  StartAdventureBattle(manager,
                       {.position = position,
                        .attacker = &visitor,
                        .attackingArmy = &visitor.army,
                        .defendingPlayer = other.owner,
                        .defender = &other,
                        .defendingArmy = &other.army,
                        .seed = -1},
                       defeatedHeroes::kRemoved);
}

// The captive joins the visitor's player where the prison stood; a prison
// whose hero is gone (or names none) vanishes.
void VisitCaptiveHero(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell || !gGame || !gTurn.currentPlayer) return;
  const int id = static_cast<int>(cell->value);
  // The id is checked first because it indexes heroOwner.
  if (!IsValidHeroId(id) || gGame->heroOwner[id] != kHeroCaptive) {
    if (human) tell(kTextPrisonEmpty);
    RemoveVisitedObject(manager, cell, position, 1);
    return;
  }
  // With no room for another hero the prison stays, so the player can come back for the captive.
  if (gTurn.currentPlayer->heroCount >= kMaxPlayerHeroes) {
    if (human) tell(kTextTooManyHeroes);
    return;
  }
  if (human) tell(kTextCaptiveFreed);
  // Colour cycling and map animation are held still until the fade is over. Their former values
  // are saved because either may already have been off.
  const bool cycling = gColourCycling;
  gColourCycling = false;
  const uint8_t paused = manager.animationPaused;
  manager.animationPaused = 1;
  if (gMapAnimationOn) {
    manager.RedrawMapView(false);
    manager.PresentMapView();
  }
  EraseMapObject(manager, cell, position, true);
  hero& freed = gGame->heroes[id];
  // The prison's traces are cleared before the hero joins; done afterwards, this would wipe the
  // hero's own mark from the cell.
  cell->kind = kObjectNone;
  cell->SetFlag(kCellEntrance, false);
  // Joining records the hero's appearance, lists it last, stamps it on the
  // cell and tells the other machines.
  freed.JoinPlayer(visitor.owner, position, true);
  // The freed hero starts with full movement and can act in the same turn.
  freed.maxMovement = freed.movementLeft = freed.GetMaxMovementNow();
  manager.FadeObjectAway(1);
  manager.animationPaused = paused;
  gColourCycling = cycling;
  if (manager.window) manager.window->UpdateHeroList(-1, true, true);
}

void OpenHeroExchange(advManager& manager, hero& visitor, hero& visited) {
  // Sent before the exchange, which keeps control until the player closes it.
  SendHeroMeeting(visitor, visited);
  RunHeroExchange(&visitor, &visited);
  // The exchange covered the whole screen: all of the map's screen is
  // drawn again and shown.
  manager.RedrawAdventureScreen(true);
}

void RemoveDefeatedHero(advManager& manager, hero* h, int fadeKind) {
  if (!h) return;
  manager.RedrawMapView(true);
  manager.PresentMapView();
  // Read before the removal, since the loss test below still has to name the player who lost the
  // hero.
  const int formerOwner = h->owner;
  h->RemoveFromPlayer(true, false);
  manager.FadeObjectAway(fadeKind);
  manager.RedrawMapView(true);
  if (manager.window) manager.window->UpdateHeroList(-1, true, true);
  lossCondition& loss = gGame->header.loss;
  // The end of the game is checked only if this hero's loss meets the scenario's loss condition.
  if (loss.TestHeroLost(*h)) {
    loss.loser = static_cast<uint8_t>(formerOwner);
    CheckGameOver(0);
  }
}
