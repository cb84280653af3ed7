// The visit dispatcher's table, its two entry points and the visit sounds.
#include "game/adventure/visit_dispatch.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/objects/map_monsters.h"
#include "game/adventure/objects/town_visit.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/mouse_manager.h"

#include <cstdio>

namespace {

using plainHandler = void (*)(advManager&, hero&, mapCell*, mapPoint, bool);

// The entry call of a handler that takes the visit as it comes.
template <plainHandler Handler>
void plain(const visitCall& call) {
  // Handler is a template argument, so each handler named in the table gets its own function with
  // the visitHandler signature. The entry's fixed arguments are dropped here; a handler that needs
  // them has its own wrapper below.
  Handler(call.manager, call.visitor, call.cell, call.position, call.human);
}

void guardedTreasure(const visitCall& call) {
  // The three numbers keep their order from the table: type 24 passes 41, 42 and 11 as the last
  // three parameters.
  VisitGuardedTreasure(call.manager, call.visitor, call.cell, call.position, call.human, call.arguments[0],
                       call.arguments[1], call.arguments[2]);
}
void spellShrine(const visitCall& call) {
  VisitSpellShrine(call.manager, call.visitor, call.cell, call.position, call.human, call.arguments[0],
                   call.arguments[1]);
}
void objectMessage(const visitCall& call) {
  ShowObjectMessage(call.manager, call.visitor, call.cell, call.position, call.human, call.arguments[0]);
}
void revealAround(const visitCall& call) {
  RevealAroundObject(call.manager, call.visitor, call.cell, call.position, call.human, call.arguments[0]);
}
void sign(const visitCall& call) {
  // The first argument becomes a flag, so type 59 (1) passes true and type 91, which leaves it at
  // 0, passes false.
  VisitSign(call.manager, call.visitor, call.cell, call.position, call.human, call.arguments[0] != 0);
}
void boat(const visitCall& call) { VisitBoat(call.manager, call.visitor, call.cell); }
// This handler takes the cell before the hero, so its signature does not fit plain and it needs
// its own wrapper.
void monster(const visitCall& call) { VisitMonster(call.manager, call.cell, call.visitor, call.position, call.human); }
void townVisit(const visitCall& call) { VisitTown(call.manager, call.cell, call.position, call.human); }
void seerHut(const visitCall& call) {
  std::vector<questRecord>& quests = gGame->map.quests;
  // The cell's value is the index into the quest records. A null cell gives the largest 32-bit
  // value, which fails the size test below, so the handler gets a null quest rather than an
  // element past the end.
  const uint32_t index = call.cell ? call.cell->value : 0xFFFFFFFFu;
  VisitSeerHut(call.manager, call.visitor, index < quests.size() ? &quests[index] : nullptr);
}

visitTable makeTable() {
  // Value-initialised, so a type with no line below keeps null handlers and false flags, and
  // visiting it runs no handler.
  visitTable table{};
  // The type itself is the index and is not range-checked here, so it must not exceed
  // kLastVisitType. The returned reference points into the table, which lets a line below go on to
  // change the same entry.
  auto set = [&table](int type, visitHandler handler) -> visitEntry& {
    visitEntry& entry = table[static_cast<size_t>(type)];
    entry.handlers[0] = handler;
    return entry;
  };
  auto humanOnly = [&](int type, visitHandler handler) -> visitEntry& {
    visitEntry& entry = set(type, handler);
    entry.humanOnly = true;
    return entry;
  };
  // The computer handler sits beside the human one rather than in handlers[1], because both slots
  // of handlers run in one visit.
  auto withComputer = [&](int type, visitHandler human, visitHandler computer) -> visitEntry& {
    visitEntry& entry = set(type, human);
    entry.computerHandler = computer;
    return entry;
  };
  auto withArguments = [&](int type, visitHandler handler, int first, int second, int third) -> visitEntry& {
    visitEntry& entry = set(type, handler);
    entry.arguments[0] = first;
    entry.arguments[1] = second;
    entry.arguments[2] = third;
    return entry;
  };

  humanOnly(2, plain<VisitAltarOfSacrifice>).pointerForHuman = true;
  set(3, plain<VisitLandingObject>);
  set(4, plain<VisitAttackOrDefenseChoice>);
  set(5, plain<VisitArtifact>);
  set(6, plain<VisitEventObject>);
  withComputer(7, plain<VisitArtifactMerchant>, plain<ComputerVisitsArtifactMerchant>);
  set(8, boat);
  set(9, plain<VisitKeyGate>);
  set(10, plain<VisitKeyGiver>);
  set(11, plain<VisitMoraleObject>);
  set(12, plain<VisitGoldAndResourceFind>);
  humanOnly(13, plain<VisitTerrainRevealForGold>);
  set(14, plain<VisitLuckRestObject>);
  set(15, plain<VisitRevealObject>);
  set(16, plain<VisitCreatureBank>);
  set(17, plain<VisitDwelling>);
  set(20, plain<VisitDwelling>);
  set(22, plain<VisitArtifactRemains>);
  set(23, plain<VisitDefenseObject>);
  withArguments(24, guardedTreasure, 41, 42, 11);
  set(25, plain<VisitGuardedHoard>);
  humanOnly(27, objectMessage).arguments[0] = 48;
  set(28, plain<VisitLuckObject>);
  set(29, plain<VisitResourceFind>);
  set(30, plain<VisitLuckChangeObject>);
  set(31, plain<VisitMoraleMovementObject>);
  set(32, plain<VisitKnowledgeObject>);
  // Held by name because two flags are set on it. This is the one entry that shows the pointer for
  // a computer's visit as well.
  visitEntry& garrison = withComputer(33, plain<VisitGarrison>, plain<ComputerVisitsGarrison>);
  garrison.pointerForHuman = garrison.pointerForComputer = true;
  set(34, plain<VisitHero>);
  withComputer(35, plain<VisitHillFort>, plain<ComputerVisitsHillFort>).pointerForHuman = true;
  set(37, plain<RevealMessageObjects>);
  set(38, plain<VisitWeekdayBonusObject>);
  set(39, plain<VisitWeeklyResourceObject>);
  set(41, plain<VisitAllSkillsObject>);
  set(42, plain<VisitFlaggedObject>);
  set(43, plain<VisitOneWayTeleporter>);
  humanOnly(44, objectMessage).arguments[0] = 70;
  set(45, plain<VisitTwoWayTeleporter>);
  set(47, plain<VisitBuyPowerOrKnowledge>);
  set(48, plain<VisitSpellPointDoubler>);
  set(49, plain<VisitSpellPointRestorer>);
  set(51, plain<VisitAttackObject>);
  set(52, plain<VisitLuckObject2>);
  set(53, plain<VisitMine>);
  set(54, monster);
  set(55, plain<VisitWeeklyResourceObject2>);
  set(56, plain<VisitMoraleMovementObject2>);
  withComputer(57, plain<VisitObelisk>, plain<ComputerVisitsObelisk>);
  // revealAround reads only the first argument; the zeros just fill the other two places.
  withArguments(58, revealAround, 98, 0, 0);
  humanOnly(59, sign).arguments[0] = 1;
  withArguments(60, revealAround, 99, 0, 0);
  set(61, plain<VisitPowerObject>);
  set(62, plain<VisitCaptiveHero>);
  set(63, plain<VisitGuardedSpellObject>);
  set(64, plain<VisitMoraleLuckMovementObject>);
  set(78, plain<VisitRecruitObject>);
  set(79, plain<VisitResource>);
  humanOnly(80, objectMessage).arguments[0] = 114;
  set(81, plain<VisitSkillGiftObject>);
  set(82, plain<VisitChest>);
  humanOnly(83, seerHut);
  withArguments(84, guardedTreasure, 119, 120, 10);
  withArguments(85, guardedTreasure, 122, 123, 9);
  set(86, plain<VisitArtifactGift>);
  set(87, plain<VisitShipyard>).pointerForHuman = true;
  // spellShrine reads two arguments, so the third stays unused at 0.
  withArguments(88, spellShrine, 127, 19, 0);
  withArguments(89, spellShrine, 128, 20, 0);
  withArguments(90, spellShrine, 129, 21, 0);
  humanOnly(91, sign);
  set(92, plain<VisitArmyExperienceObject>);
  set(93, plain<VisitSpellScroll>);
  set(94, plain<VisitMovementUpgradeObject>);
  humanOnly(95, plain<VisitTavernObject>).pointerForHuman = true;
  set(96, plain<VisitWeekdayMoraleObject>);
  humanOnly(97, plain<VisitThievesGuild>).pointerForHuman = true;
  set(98, townVisit).pointerForHuman = true;
  humanOnly(99, plain<VisitMarketplace>);
  set(100, plain<VisitExperienceObject>);
  set(101, plain<VisitTreasureChest>);
  set(102, plain<VisitLevelUpObject>);
  set(103, plain<VisitTwoLevelPassage>);
  withComputer(104, plain<VisitUniversity>, plain<ComputerVisitsUniversity>).pointerForHuman = true;
  set(105, plain<VisitArtifactOrResourceGift>);
  withComputer(106, plain<VisitWarMachineFactory>, plain<ComputerVisitsWarMachineFactory>);
  set(107, plain<VisitBuyAttackOrDefense>);
  set(108, plain<VisitArtifactDigSite>);
  set(109, plain<VisitGoldGift>);
  set(110, plain<VisitMoraleMovementObject3>);
  set(111, plain<HalveWeakestStack>).handlers[1] = plain<VisitHazardTeleporter>;
  set(112, plain<VisitResourceGift>);
  set(113, plain<VisitSkillTeacher>);
  return table;
}

// The adventure-map pointer, shown whatever hid it, before a window opens.
void showMapPointer() {
  if (!gMouseManager) return;
  gMouseManager->SetPointer(0, 1);
  gMouseManager->ShowPointer(true);
}

hero* currentHero() { return gGame ? gGame->GetCurrentHero() : nullptr; }

// The object types of each visit sound; the list ends at the first 0.
struct visitSound {
  const char* name;
  // The longest lists hold seven types, so the unnamed places are zero-filled and end the list.
  // Zero can mark the end because visited types start at 2.
  int types[8];
};
// Rows are searched from the top and the first match wins; no type stands in two rows. Types in no
// row, such as 8, 54 and 98, get no sound from here.
const visitSound kVisitSounds[] = {
    {"Mystery.wav", {2, 6, 7, 22, 57, 63, 97}},
    {"Nomad.wav", {4, 23, 51}},
    {"Treasure.wav", {5, 86}},
    {"Cavehead.wav", {9, 10, 103}},
    {"Morale.wav", {11, 31, 56, 64, 110}},
    {"Expernce.wav", {12, 38, 55}},
    {"Lighthouse.wav", {13, 15, 27, 37, 42, 58, 60}},
    {"Luck.wav", {14, 28, 30, 52}},
    {"Rogue.wav", {16, 24, 62, 85}},
    {"Military.wav", {17, 20, 33, 35, 78, 107}},
    {"Dragon.wav", {25}},
    {"Genie.wav", {29, 39, 105, 109, 112}},
    {"GetProtection.wav", {32, 80}},
    {"Gazebo.wav", {41, 61, 81, 100, 102, 104, 113}},
    {"Faerie.wav", {47, 48, 49}},
    {"Store.wav", {59, 87, 91, 94, 95, 99, 106}},
    {"Chest.wav", {82, 101}},
    {"Quest.wav", {83}},
    {"Graveyard.wav", {84, 108}},
    {"Temple.wav", {88, 89, 90, 96}},
    {"Danger.wav", {92, 111}},
};

}  // namespace

visitTable gVisitTable = makeTable();

const visitTable& DefaultVisitTable() {
  // Built separately on the first call, so entries replaced in gVisitTable do not alter it and it
  // can be used to restore them.
  static const visitTable table = makeTable();
  return table;
}

void VisitObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  // Runs before the tests below, so the selection is refreshed even when the cell is null or its
  // type has no entry.
  manager.ReselectCurrent(true, false, false);
  if (!cell) return;
  const int type = cell->kind;
  // This must come before the table is indexed, since std::array does not check the index: type
  // 114 would read past the end.
  if (type < kFirstVisitType || type > kLastVisitType) return;
  const visitEntry& entry = gVisitTable[static_cast<size_t>(type)];
  // Tested before the pointer is touched, so a refused visit changes nothing on screen here.
  if (entry.humanOnly && !human) return;
  if (human ? entry.pointerForHuman : entry.pointerForComputer) showMapPointer();
  // The call holds references and a pointer to the entry's own arguments and lives only for this
  // visit, so a handler must not keep its address.
  const visitCall call{manager, visitor, cell, position, human, entry.arguments};
  // A human visit skips this branch even if a computer handler is set. A computer's visit to an
  // entry without one runs the ordinary handlers, with human false.
  if (!human && entry.computerHandler) {
    entry.computerHandler(call);
    return;
  }
  // Both slots get the same call, so for type 111 the second handler starts from whatever the
  // first left of the hero and his army.
  for (visitHandler handler : entry.handlers) {
    if (handler) handler(call);
  }
}

void TestVisitVictory() {
  if (!gGame) return;
  // The two tests are independent: the resource test still runs after the creature test has held.
  if (gGame->header.victory.TestCreatures()) CheckGameOver(0);
  if (gGame->header.victory.TestResources()) CheckGameOver(0);
}

void advManager::VisitWithCurrentHero(mapCell* cell, mapPoint position) {
  hero* visitor = currentHero();
  InvalidatePathSearch();
  // The sound depends on the cell alone, so it plays before the object is visited and even when
  // there is no current hero.
  if (cell) PlayCellVisitSound(*this, *cell);
  if (visitor) VisitObject(*this, *visitor, cell, position, true);
  if (window) {
    RedrawRadar(true, false, false, false);
    window->UpdateHeroList(-1, true, false);
    window->UpdateTownList(-1, true, false);
    // The current hero is asked for again because the visit may have changed the selection; the
    // result may be null.
    const hero* selected = currentHero();
    window->UpdateQuestLogButton(false);
    window->UpdateSpellButton(selected);
    window->UpdateSleepButton(selected);
  }
  UpdateBottomView(true, true, true);
  if (window) window->UpdateResourceBar(true, true);
  TestVisitVictory();
}

void HeroVisitAt(advManager& manager, mapCell* cell, hero& visitor, mapPoint position) {
  // All three coordinates must match, so passing the same x and y on another level keeps the
  // stored destination.
  if (visitor.destX == position.x() && visitor.destY == position.y() && visitor.destLevel == position.level()) {
    visitor.destX = visitor.destY = -1;
  }
  // Paid before the visit, so handlers see the reduced value: 1 becomes 0, and 0 stays 0.
  if (visitor.movementLeft > 0) --visitor.movementLeft;
  VisitObject(manager, visitor, cell, position, false);
  // Tested after the visit, because a handler may have left the hero without an owner, which a
  // negative number marks.
  if (visitor.owner >= 0) visitor.CheckLevelUp();
  TestVisitVictory();
}

const char* VisitSoundName(int objectType, uint32_t cellValue) {
  if (objectType == kObjectMine) {
    // The mine's record decides; a value naming none plays nothing.
    if (!gGame || cellValue >= gGame->mines.size()) {
      // Also reached when there is no game, whatever the value. The caller gets null and stays
      // silent.
      std::fprintf(stderr, "A mine's cell names mine record %u, which does not exist.\n", cellValue);
      return nullptr;
    }
    // Guards are counted at the moment of the call, so the name must be fetched before a visit
    // that could change them.
    return gGame->mines[cellValue].guardCount != 0 ? "mystery.wav" : "flagmine.wav";
  }
  for (const visitSound& sound : kVisitSounds) {
    for (int type : sound.types) {
      // Leaving before the comparison keeps an object type of 0 from matching the filler.
      if (type == 0) break;
      if (type == objectType) return sound.name;
    }
  }
  return nullptr;
}

void PlayVisitSound(advManager&, int objectType, uint32_t cellValue) {
  // A null name means silence, so callers may pass any object type; the cell's value matters only
  // for mines.
  if (const char* name = VisitSoundName(objectType, cellValue)) gPlayVisitSample(name, -1, kVisitSoundGroup);
}
