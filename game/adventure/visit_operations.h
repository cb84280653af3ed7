// What the visit handlers share: taking a used-up object off the map (with
// its fade) and erasing it, an object's visit sound, the questions a visit
// asks, the team-visited flags of object kinds, meeting a hero at a
// passage's far end, and giving artifacts.
#pragma once

#include "game/adventure/map_battle.h"
#include "game/state/map_point.h"

#include <cstdint>
#include <string>

class advManager;
struct armyGroup;
struct hero;
struct mapCell;
struct town;

// The channel group of the visit and fade sounds.
inline constexpr int kVisitSoundGroup = 2;
// Plays a named sample for a visit (PlayNamedSampleInGroup); tests replace
// it to hear what a visit plays.
extern void (*gPlayVisitSample)(const char* name, int timeLimit, int group);

// Takes the visited object off the map: the view is drawn once with the
// map's colour cycling off and its animation held, the object is erased
// (recorded and sent), and it fades away with fade kind 1 (pick-up) or 0
// (defeat); the cycling and the hold are put back as they were.
inline constexpr int kDefeatFade = 0;
inline constexpr int kPickUpFade = 1;
void RemoveVisitedObject(advManager& manager, mapCell* cell, mapPoint position, int fadeKind);
// PlayVisitSound for the cell's object type and value word.
void PlayCellVisitSound(advManager& manager, const mapCell& cell);
// Removes the cell's object from every cell of its footprint inside the
// map; the cell's value word becomes -1, the guarded marks are computed
// again, the erase goes to the other players (message 1058) and, with
// record, into the recorded events. Nothing when the cell's object index
// names no object.
void EraseMapObject(advManager& manager, mapCell* cell, mapPoint position, bool record);

// The bottom panel goes back to its default, as before every question a
// visit asks.
void ResetBottomPanel(advManager& manager);
// The text asked with OK and Cancel (and the picture, when given) after
// the bottom panel is reset; true for OK.
bool AskVisitQuestion(advManager& manager, const std::string& text, int pictureKind = -1, int pictureValue = 0);

// The index of an object type in the game's team-visited flag block; -1
// for a type without one.
int VisitedKindIndex(int objectType);
// Sets, in the flag byte of the kind index, the bit of every player on the
// current player's team; nothing without a current player.
void FlagKindVisitedByTeam(int kindIndex);

// The visitor meets the hero standing on the cell at the far end of a
// passage or teleporter, as the dispatcher's hero entry has it (an ally's
// exchange, or a fight).
void MeetHeroAtExit(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human);

// The hero carries 64 artifacts or more.
bool IsBackpackFull(const hero& visitor);
// The artifact (worn when it can be), then for a computer hero the
// computer player's choice of what to wear. An id outside the table gives
// nothing.
void GiveVisitArtifact(hero& visitor, int artifact, bool human);

