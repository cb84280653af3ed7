// The computer player's artifact values: each artifact is the sum of its
// effect evaluators (built once at start-up from a fixed table and freed at
// exit), a few are valued by rules of their own; with these values computer
// heroes wear what serves them, carry what harms them and hand artifacts
// over to one another.
#pragma once

#include "game/heroes/hero_record.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One effect of an artifact, valued for a hero. Worn: the hero already
// wears the artifact; hero-total: the evaluation is part of
// AIHeroTotalValue, which counts skills, morale, luck and spells itself.
class type_artifact_effect {
 public:
  explicit type_artifact_effect(int32_t amount) : amount_(amount) {}
  virtual ~type_artifact_effect() = default;
  virtual int Evaluate(const hero& h, bool worn, bool heroTotal) const = 0;
  int32_t amount() const { return amount_; }
  // The effect kind of the table (0-17) it was made from.
  virtual int kind() const = 0;

 protected:
  int32_t amount_;
};

inline constexpr int kAIArtifactCount = 127;
// One list of evaluators per artifact id, in the table's order.
using aiArtifactEffectList = std::vector<std::unique_ptr<type_artifact_effect>>;
extern std::array<aiArtifactEffectList, kAIArtifactCount> gArtifactEffects;

// Fills gArtifactEffects from the built-in table (lists built again are
// emptied first).
void AIBuildArtifactEffectLists();
// Numbers the planning records, builds the lists and fills the object
// type tables; FreeArtifactEffectTable empties the lists.
void InitAIPlayerTables();
void FreeArtifactEffectTable();

int AIArtifactValueForHero(int artifact, int spell, const hero& h, bool worn, bool heroTotal);
int AIArtifactSlotValue(int artifact, int spell, const hero& h, bool heroTotal);
// The best gain over the player's heroes, at least 10; 0 for none.
int AIArtifactValue(artifactEntry entry, int playerIndex);
int AIHeroTotalValue(const hero& h);

int AITakeOffHarmfulArtifacts(hero& h);
bool AITryEquipArtifact(hero& h, artifactEntry entry, int& heroTotal, hero* other, int otherSlot, int* otherTotal,
                        int threshold);
void AIEquipBackpackArtifacts(hero& h);
void AIExchangeArtifacts(hero& giver, hero& receiver);
