// The phrases that describe an object in the roll-over line and the cell
// pop-up of the adventure map: the object's name, a separator the caller
// chooses and what the player knows of it (visited or not, the spell or
// skill it teaches, a creature bank's guards); and the guard that lets
// those texts look under a hero or boat standing on an entrance.
#pragma once

// CreatureNameOrEmpty, which the phrases name creatures by.
#include "game/heroes/creature_table.h"

#include <string>

struct hero;
struct mapCell;

// The text tables' names the cell texts read: gObjectNames of a type, the
// town type names, owner colours and key colours of the array texts; the
// empty text outside their tables.
const char* ObjectName(int type);
const char* TownTypeName(int townType);
const char* OwnerColourName(int owner);
const char* KeyColourName(int colour);

// The phrase player (the current player) has the cell's visited bit
// (bits 5-12 of its value); a player above 7 never has.
bool PhrasePlayerVisited(const mapCell& cell);
// The phrase player's seen flag of the kind slot.
bool PhrasePlayerSawKind(int kindIndex);

void TownPhrase(std::string& out, const mapCell& cell);
void HeroPhrase(std::string& out, const mapCell& cell);
void VisitedObjectPhrase63(std::string& out, const mapCell& cell, const hero* h, const char* separator);
void CreatureBankPhrase(std::string& out, const mapCell& cell, int bankType, int player, const char* separator,
                        bool list);
void ShrinePhrase(std::string& out, const hero* h, const mapCell& cell, int kindIndex, const char* separator,
                  const char* secondSeparator);
void ObjectPhrase102(std::string& out, const hero* h, const mapCell& cell, const char* separator,
                     const char* secondSeparator);
// Object types 105 and 108.
void VisitedObjectPhrase(std::string& out, const mapCell& cell, const char* separator);
void ObjectPhrase109(std::string& out, const mapCell& cell, const char* separator);
void ObjectPhrase112(std::string& out, const mapCell& cell, const char* separator);
void SkillObjectPhrase(std::string& out, const hero* h, const mapCell& cell, const char* separator,
                       const char* secondSeparator);

// While a text is built: the current hero, lifted off the map, stands on
// its cell again when the view centre is described, and a hero or boat on
// an object's entrance is set aside so that the object shows. Restore (or
// the destructor) puts everything back as it was.
class CellOccupantGuard {
 public:
  CellOccupantGuard() = default;
  ~CellOccupantGuard() { Restore(); }
  CellOccupantGuard(const CellOccupantGuard&) = delete;
  CellOccupantGuard& operator=(const CellOccupantGuard&) = delete;

  // The cell to describe for the cell at the view column and row.
  mapCell* Prepare(mapCell* cell, int viewColumn, int viewRow);
  void Restore();

 private:
  hero* liftedHero_ = nullptr;
  struct boat* liftedBoat_ = nullptr;
  hero* placedHero_ = nullptr;
  bool placedHeroWasLifted_ = false;
};
