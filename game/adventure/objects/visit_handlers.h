// The handlers of the map objects, one per object type (or family of
// types), as the visit dispatcher calls them: the adventure manager, the
// visiting hero, the object's cell and position, and whether a local human
// visits. A handler that needs fixed arguments (texts, a flag bit) takes
// them after those. Each family's handlers live in a file of their own in
// this folder.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>

class advManager;
struct hero;
struct mapCell;
struct questRecord;

// Creature banks and guarded treasures (creature_banks.cpp). A looted
// type 24, 84 or 85 costs a hero 1 morale once (the flag bit set until the
// temporary bonuses are cleared).
void VisitCreatureBank(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitGuardedHoard(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitGuardedTreasure(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human,
                          int questionText, int lootedText, int heroFlagBit);
// The bank battle of types 16, 24, 25, 84 and 85: the guards of the cell's
// bank record fought with CreatureBankSeed, then, for a victory at an object
// not yet looted, the summary (human), the treasure and the looted bit 25;
// true when the treasure was taken.
bool FightCreatureBank(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
// x * 170101 + y * 223252 + level * 250037 + 82037 in unsigned 32 bits.
uint32_t CreatureBankSeed(mapPoint position);

// Resources and treasure (resource_objects.cpp).
void VisitGoldAndResourceFind(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitArtifactRemains(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitResourceFind(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitWeeklyResourceObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitWeeklyResourceObject2(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitResource(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitChest(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitArtifactGift(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitTreasureChest(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitArtifactOrResourceGift(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
// A resource pile that carries an object definition: its guards are fought
// (or its message shown) before the resource is given.
void PickUpGuardedResource(advManager& manager, mapCell* cell, hero& visitor, mapPoint position, bool human);
// The choice between the gold and the experience it is worth to the hero
// (experience factor x (gold - 500), never below 0); the caller runs the
// level-up.
void OfferGoldOrExperience(advManager& manager, hero& visitor, int gold, bool human);

// Artifacts and scrolls lying on the map (lying_artifacts.cpp): the
// visits of types 5 and 93 and the pick-ups they choose by the cell's
// condition. TakeArtifactFromCell gives the artifact of the cell at the
// position, takes the object off the map and runs the level-up check.
void TakeArtifactFromCell(advManager& manager, hero& visitor, mapPoint position, bool human);
void PickUpArtifact(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
// Taken only by a hero with the secondary skill; else the text (advevent)
// names the artifact.
void PickUpArtifactNeedingSkill(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, int skill,
                                int text, bool human);
// The price: gold and amount of the resource in bits 12-15 of the value
// word, asked with the text (advevent).
void BuyArtifactFromCell(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, int text, int gold,
                         int amount, bool human);
void PickUpGuardedArtifact(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void PickUpArtifactWithMessage(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void PickUpGuardedScroll(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);

// The monster, the town and dwellings' recruitment: map_monsters.h,
// town_visit.h and dwellings.h.

// The handlers of the other objects. The skill, experience and spell
// objects (4, 23, 32, 41, 47, 51, 61, 63, 81, 88-90, 92, 100, 102) live in
// skill_objects.cpp, the morale, luck, movement and spell-point objects
// (11, 14, 28, 30, 31, 38, 48, 49, 52, 56, 64, 94, 96, 110) in
// bonus_objects.cpp, the teleporters (43, 45, 111) in teleporters.cpp and
// the single-visit gifts (107-109, 112, 113) in single_visit_gifts.cpp;
// the rest in the files of their families (boats.cpp, map_events.cpp...).
void VisitLandingObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitAttackOrDefenseChoice(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitArtifact(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitEventObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitBoat(advManager& manager, hero& visitor, mapCell* cell);
void VisitKeyGate(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitKeyGiver(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitMoraleObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitLuckRestObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitRevealObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitDwelling(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitDefenseObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitLuckObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitLuckChangeObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitMoraleMovementObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitKnowledgeObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitHero(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitWeekdayBonusObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitAllSkillsObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitFlaggedObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitOneWayTeleporter(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitTwoWayTeleporter(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitBuyPowerOrKnowledge(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitSpellPointDoubler(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitSpellPointRestorer(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitAttackObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitLuckObject2(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitMine(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitMoraleMovementObject2(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitPowerObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitCaptiveHero(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitGuardedSpellObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitMoraleLuckMovementObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position,
                                   bool human);
void VisitRecruitObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitSkillGiftObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
// The seer hut's quest record; null when the cell names none.
void VisitSeerHut(advManager& manager, hero& visitor, questRecord* quest);
void VisitShipyard(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitSpellShrine(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human, int text,
                      int value);
void VisitArmyExperienceObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitSpellScroll(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitMovementUpgradeObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitWeekdayMoraleObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitExperienceObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitLevelUpObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitBuyAttackOrDefense(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitArtifactDigSite(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitGoldGift(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitMoraleMovementObject3(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void HalveWeakestStack(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitHazardTeleporter(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitResourceGift(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitSkillTeacher(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);

// The objects the dispatcher handles in place: a window of another
// subsystem for a human, the computer player's rule otherwise, or a rule
// of their own. Each family has its file: altar_of_sacrifice.cpp,
// artifact_merchant.cpp, garrisons.cpp, hill_fort.cpp, university.cpp,
// war_machine_factory.cpp, two_level_passage.cpp, market_objects.cpp (the
// trading post, the tavern and the thieves guild) and lookouts_and_signs.cpp
// (messages, signs, obelisks, lookouts and the reveals).
void VisitAltarOfSacrifice(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitArtifactMerchant(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void ComputerVisitsArtifactMerchant(advManager& manager, hero& visitor, mapCell* cell, mapPoint position,
                                    bool human);
void VisitTerrainRevealForGold(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
// A message of "advevent.txt" (types 27, 44 and 80).
void ShowObjectMessage(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human,
                       int text);
void VisitGarrison(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void ComputerVisitsGarrison(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitHillFort(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void ComputerVisitsHillFort(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void RevealMessageObjects(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitObelisk(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void ComputerVisitsObelisk(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
// Types 58 and 60: the area around the object is revealed, with the text.
void RevealAroundObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human,
                        int text);
// Types 59 (taken away afterwards) and 91.
void VisitSign(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human, bool remove);
void VisitTavernObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitThievesGuild(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitMarketplace(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitTwoLevelPassage(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitUniversity(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void ComputerVisitsUniversity(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void VisitWarMachineFactory(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
void ComputerVisitsWarMachineFactory(advManager& manager, hero& visitor, mapCell* cell, mapPoint position,
                                     bool human);
