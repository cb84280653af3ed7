// The visit dispatcher: a hero that reaches a map object's cell visits it
// by the object's type. Each type 2-113 has an entry in gVisitTable (its
// handlers with their fixed arguments, whether only a local human visits
// it, the computer player's branch, and whether the adventure pointer is
// shown before a window opens); VisitObject runs the entry, and the two
// entry points around it (advManager::VisitWithCurrentHero for the local
// human's current hero, HeroVisitAt for computer and replayed heroes) do
// the work before and after.
#pragma once

#include "game/state/map_point.h"

#include <array>
#include <cstdint>

class advManager;
struct hero;
struct mapCell;

inline constexpr int kFirstVisitType = 2;
inline constexpr int kLastVisitType = 113;

// One visit as an entry receives it: who visits what, whether a local
// human chooses (requesters and windows) or the computer player's rules
// do, and the entry's fixed arguments.
struct visitCall {
  advManager& manager;
  hero& visitor;
  mapCell* cell;
  mapPoint position;
  bool human;
  const int32_t* arguments;  // the entry's three
};
using visitHandler = void (*)(const visitCall& call);

struct visitEntry {
  // Run in order; the second only where a type makes two calls (111).
  visitHandler handlers[2] = {};
  // Runs instead of the handlers when no local human visits, for objects
  // where a human decides in a window.
  visitHandler computerHandler = nullptr;
  int32_t arguments[3] = {};
  // Nothing happens unless a local human visits.
  bool humanOnly = false;
  // The adventure-map pointer (frame 0 of set 1) is set and shown before
  // the human's window opens; for the garrison before the computer's visit
  // too.
  bool pointerForHuman = false;
  bool pointerForComputer = false;
};

using visitTable = std::array<visitEntry, kLastVisitType + 1>;
// Entry t is object type t; entries 0 and 1 and the types that do nothing
// are empty. Tests replace entries with recorders and put the table back.
extern visitTable gVisitTable;
// The table as the game has it.
const visitTable& DefaultVisitTable();

// One visit of the hero at the cell: the current selection is refreshed
// (keeping the route), then the entry of the cell's object type runs.
// Types outside 2-113 do nothing.
void VisitObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);
// The visit of a hero moved without the local player's input: a stored
// destination reached is cleared, one movement point is paid (never below
// 0), the object is visited without a human, and then the level-up check
// (while the hero still has an owner) and the creature and resource
// victory tests run.
void HeroVisitAt(advManager& manager, mapCell* cell, hero& visitor, mapPoint position);
// The creature and resource victory tests, each ending the game when it
// holds; run after every visit.
void TestVisitVictory();

// The visit sound of an object type ("mystery.wav" or "flagmine.wav" for a
// mine, by whether the mine the value names still has guards); null for a
// type without one.
const char* VisitSoundName(int objectType, uint32_t cellValue);
// Plays it once in channel group 2.
void PlayVisitSound(advManager& manager, int objectType, uint32_t cellValue);
