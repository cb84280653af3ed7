// Which enemy heroes could reach one of the player's towns within a day's
// movement plus 800 and take it: one walk over the enemy heroes shared by
// two passes, the garrison purchase (buys defenders for each town found in
// danger) and the threat count (how many heroes threaten each town, which
// the building choice reads). Both mark a threatening hero's threat value.
#pragma once

#include <cstdint>

class pathFinder;
struct hero;
struct town;

// A threatening hero's value: this over the checking player's town count.
inline constexpr int32_t kAITownThreatValue = 5000000;
// What the search allows beyond the hero's full movement.
inline constexpr int kAIThreatSearchSlack = 800;

class type_town_threat_checker {
 public:
  explicit type_town_threat_checker(int playerIndex) : playerIndex_(playerIndex) {}
  // Every town's threat counter to 0.
  virtual void Begin();
  virtual bool SkipTown(town& t);
  // One more threat counted for the town.
  virtual void OnThreat(town& t);

  // The pass: Begin, then each hero of every living enemy player searched
  // and checked against the player's towns.
  void Run();
  // The searched hero against each of the player's towns the search
  // reached.
  void CheckHero(hero& enemy, pathFinder& finder);

 protected:
  int playerIndex_;
};

// The pass that buys a garrison for every town in danger.
class type_garrison_purchaser : public type_town_threat_checker {
 public:
  explicit type_garrison_purchaser(int playerIndex) : type_town_threat_checker(playerIndex) {}
  void Begin() override {}
  bool SkipTown(town&) override { return false; }
  void OnThreat(town& t) override;
};

// The hero's army, counted 1.25 times, beats the town's defenders counted
// 0.75 times in the simulated battle; the real armies stay untouched.
bool AIHeroCanTakeTown(hero& h, town& t);
