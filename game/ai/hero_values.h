// The computer player's prices of a hero's spells and secondary skills in
// army-value units: a small model of the hero's casting answers what a
// spell, one more point of power or knowledge, or a refill of spell points
// is worth; a rule table what a skill is worth; a survey of the map sets
// the factors of the two terrain skills. The per-hero values are kept in
// the hero record, refreshed at the start of every computer turn.
#pragma once

#include "game/heroes/hero_record.h"

#include <cstdint>
#include <vector>

// The hero's casting as the computer values it; all 0 without a spell
// book or under artifact 126.
struct AIHeroSpellModel {
  explicit AIHeroSpellModel(const hero& h);

  struct entry {
    int type = -1;
    int value = 0;
    int count = 0;
  };
  const hero* owner;
  int armyValue = 0;
  int power = 0;
  int duration = 0;
  int spellPoints = 0;
  // One per occupied army slot, the most valuable first.
  std::vector<entry> stacks;
};

// The effect classes of spells (the spell table's flags).
inline constexpr uint32_t kAIAllSpellClasses = 0xfc000;

int AISpellValue(const AIHeroSpellModel& model, int spell);
// The best value of a spell the hero can cast whose class meets the mask;
// 0 while the model's power is 0.
int AIBestSpellValue(const AIHeroSpellModel& model, uint32_t classMask);
// What raising the model's power, duration and spell points adds to the
// best spell value over the base value.
int AISpellGain(AIHeroSpellModel& model, int base, int power, int duration, int spellPoints);
// The damage-spell value with base v and n casts (0 for a base of 0 or
// less).
int AIDamageSpellValue(const AIHeroSpellModel& model, int spell, int schoolLevel, int base, int casts);

int AISpellLearnValue(const hero& h, int spell);
int AISpellLearnValueWithWisdom(const hero& h, int spell);

// E in the hero's aiWeight; P1, D1, K1, R1 and R2 in aiScratch[0-4].
void AIRefreshHeroValues(hero& h);
inline int AIPowerPointValue(const hero& h) { return h.aiScratch[0]; }
inline int AIDurationPointValue(const hero& h) { return h.aiScratch[1]; }
inline int AIKnowledgePointValue(const hero& h) { return h.aiScratch[2]; }
inline int AIRefillValue(const hero& h) { return h.aiScratch[3]; }
inline int AIDoubleRefillValue(const hero& h) { return h.aiScratch[4]; }

int AISecondarySkillValue(const hero& h, int skill, bool exact);
int AISkillStepValue(const hero& h, int skill);
bool AIWantsSkill(const hero& h, int skill, bool exact);
int AIChooseLevelUpSkill(const hero& h, int a, int b, bool exact);

// The map survey: the shares of land cells costly at pathfinding levels
// 0-2 and of water cells among the counted cells (1.0 until a survey
// counts any).
void AIAnalyzeMap();
struct aiMapShares {
  double costlyLand[3] = {1.0, 1.0, 1.0};
  double water = 1.0;
};
const aiMapShares& AIMapShares();

// The worth of changing morale (luck) from a by b steps, as a share of an
// army's value: raising counts 0.0173 a step above 0 and 0.0833 (luck
// 0.0122) below; lowering the same, negative.
double AIMoraleStepValue(int current, int change);
double AILuckStepValue(int current, int change);
