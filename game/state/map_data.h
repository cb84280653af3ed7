// The adventure map of one game: N x N cells on one or two levels, the
// object templates and instances that cover them with the bookkeeping that
// keeps each cell's summary, the side tables of per-object data, the timed
// and town events, and the shroud table beside the cells.
#pragma once

#include "game/state/map_cell.h"
#include "game/state/map_objects.h"
#include "game/state/map_point.h"
#include "game/state/map_records.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;
struct scenarioReadContext;

inline constexpr int kMaxMapSize = 256;
// Objects and templates are named by 16-bit indices in cells and objects.
inline constexpr size_t kMaxMapObjects = 0xFFFF;
// The side tables hold at most this many records; a scenario object
// beyond them keeps no message, treasure or reward.
inline constexpr size_t kMaxGuardedMessages = 4000;
inline constexpr size_t kMaxMonsterTreasures = 4000;
inline constexpr size_t kMaxRewards = 400;

// What the map data reads of a template's sprite: a DEF sprite of the
// resource manager in the game (defTemplateSprite), a stand-in in tests.
class templateSprite {
 public:
  virtual ~templateSprite() = default;
  // Frames in the sprite's first group; more than one makes the cells that
  // the template covers animated.
  virtual int FirstGroupFrameCount() const = 0;
  // Another reference to the same sprite, for a map whose template of the
  // same name takes it over without a look-up; null when this sprite cannot
  // give one, and the template's sprite is then got by its name.
  virtual std::unique_ptr<templateSprite> Share() const { return nullptr; }
};

struct mapData {
  std::vector<objectTemplate> templates;
  std::vector<mapObject> objects;  // a cell refers to an object by its index here
  // One sprite per template, parallel to templates.
  std::vector<std::unique_ptr<templateSprite>> templateSprites;
  std::vector<guardedMessage> guardedMessages;
  std::vector<monsterTreasure> monsterTreasures;
  std::vector<rewardRecord> rewards;
  std::vector<questRecord> quests;
  std::vector<timedEvent> timedEvents;
  std::vector<townEvent> townEvents;
  // size x size x levels cells: the cell of (x, y, level) is
  // cells[x + size * (y + size * level)].
  std::vector<mapCell> cells;
  int32_t size = 0;
  bool twoLevels = false;
  // The indices into cells of the cells IsRebuiltAfterLoad picks, in
  // ascending order: noted by Read as it reads the cells (so that the
  // rebuild after the load need not walk every cell again) or by
  // NoteRebuiltCells. They hold while rebuiltCellsNoted is set; the
  // rebuild clears it as it takes them.
  std::vector<uint32_t> rebuiltCells;
  bool rebuiltCellsNoted = false;

  mapData() = default;
  mapData(const mapData&) = delete;
  mapData& operator=(const mapData&) = delete;
  mapData(mapData&&) = default;
  mapData& operator=(mapData&&) = default;
  ~mapData();

  // Replaces the cells and the shroud table with fresh ones for a map of
  // the given size. False, with nothing changed, when the size lies outside
  // 1-256.
  bool Allocate(int newSize, bool newTwoLevels);
  // Allocate for a reader that sets every field of every cell: cells of
  // the same size and levels are kept as they are (each cell's object list
  // keeps its room), the shroud cleared all the same.
  bool AllocateForOverwrite(int newSize, bool newTwoLevels);
  void FreeCells();
  // Notes rebuiltCells afresh by a pass over every cell.
  void NoteRebuiltCells();

  int LevelCount() const { return twoLevels ? 2 : 1; }
  bool IsInside(int x, int y, int level) const {
    return x >= 0 && y >= 0 && level >= 0 && x < size && y < size && level < LevelCount();
  }
  // Null outside the map.
  mapCell* CellAt(int x, int y, int level);
  const mapCell* CellAt(int x, int y, int level) const;

  // The order key of every footprint cell of an object, at [c * 6 + r].
  void ComputeOrderKeys(const mapObject& object, uint8_t keys[kFootprintCells]) const;
  // Puts a reference into a cell's list at its place in key order.
  void InsertObjectRef(mapCell& cell, const cellObjectRef& reference);
  // Decides the cell's summary (kind, subtype, objectIndex, value and the
  // standable, blocked, entrance and animated flags) from its references.
  // With update on, the cell's value word goes back into its old deciding
  // object first, and the new deciding object's value comes into the cell.
  void RecomputeCell(mapCell& cell, bool update);
  // RecomputeCell with a hero or boat standing on the cell kept in place.
  void RefreshCell(mapCell& cell, bool update);
  // Adds the object to every cell of its footprint and refreshes them.
  // False when the index names no object or the object no template.
  bool PlaceObject(int index, bool update);
  void PlaceAllObjects();

  // Empties the templates, objects, sprites and side tables, and in gGame
  // the towns and their set-up entries, the sign texts, mines, dwellings,
  // garrisons, boats, skill sets and creature banks; a scenario load also
  // empties the artifact merchants' stocks.
  void ClearForLoad(bool scenario);

  // The scenario form of the map body (a scenario file after its header
  // and rumours): the cells, the templates and objects with each object's
  // record, which also fills the game's records (mines, dwellings,
  // garrisons, boats, town and hero entries, sign texts, the grail), and
  // the timed events; then every object is placed. Every count is checked
  // against the bytes left, and a value that would index outside its table
  // refuses the file. False, with the cause in the context, on failure.
  bool ReadScenario(ByteReader& reader, int newSize, bool newTwoLevels, scenarioReadContext& context);
  // One level's cells.
  bool ReadScenarioCells(ByteReader& reader, int level, std::string* problem = nullptr);
  // The templates, their sprites, and the objects.
  bool ReadScenarioObjects(ByteReader& reader, scenarioReadContext& context);
  // Object index (already in objects, its template known) with its record.
  bool ReadScenarioObject(ByteReader& reader, int index, scenarioReadContext& context);
  bool ReadScenarioTimedEvents(ByteReader& reader);

  // The saved form of the map body (Write writes what Read reads): cells,
  // templates, objects, rewards, guarded messages, monster treasures,
  // quests, timed events and town events. The size is the header's; a map
  // of another size fails the writer. Read allocates the map, reads the
  // cells, clears as ClearForLoad(false) and reads the rest. A template
  // whose sprite name is the one at the same index in spritesOf (the map of
  // the running game, for a load into a scratch game) shares that sprite
  // instead of looking it up again. A cell whose terrain, river or road is
  // outside its table fails it, with the cell named in problem. Read
  // notes rebuiltCells as it reads the cells.
  bool Read(ByteReader& reader, int newSize, bool newTwoLevels, const mapData* spritesOf = nullptr,
            std::string* problem = nullptr);
  void Write(ByteWriter& writer, int mapSize, bool mapTwoLevels) const;
  // One level's cells; those IsRebuiltAfterLoad picks are added to
  // rebuiltCells.
  bool ReadCells(ByteReader& reader, int level, std::string* problem = nullptr);
  void WriteCells(ByteWriter& writer, int level) const;
  // The templates (with their sprites) and the objects.
  bool ReadObjects(ByteReader& reader, const mapData* spritesOf = nullptr);
  void WriteObjects(ByteWriter& writer) const;
  bool ReadAllRewards(ByteReader& reader);
  void WriteAllRewards(ByteWriter& writer) const;
  bool ReadGuardedMessages(ByteReader& reader);
  void WriteGuardedMessages(ByteWriter& writer) const;
  bool ReadMonsterTreasures(ByteReader& reader);
  void WriteMonsterTreasures(ByteWriter& writer) const;
  bool ReadTimedEvents(ByteReader& reader);
  void WriteTimedEvents(ByteWriter& writer) const;
  bool ReadTownEvents(ByteReader& reader);
  void WriteTownEvents(ByteWriter& writer) const;

 private:
  // Gets every template's sprite by its name (or shares the one spritesOf
  // holds at the same index under the same name), with the load bar's steps.
  void loadTemplateSprites(const mapData* spritesOf = nullptr);
  void insertObjectRef(mapCell& cell, const cellObjectRef& reference,
                       const uint8_t keys[kFootprintCells]);
  bool positionOf(const mapCell& cell, int* x, int* y, int* level) const;
  const objectTemplate* templateOfRef(const cellObjectRef& reference) const;
  int keyInCell(int objectIndex, int x, int y, int level) const;
};

// Which of its terrain's three backgrounds a battle at the position is
// fought on, by the objects within three cells of it: 0 where the kind of
// the first group is the commonest, 1 where the second is, else 2.
int BattleSiteVariant(const mapData& map, mapPoint position);

// The map size as the shroud table and the path finder use it.
extern int gMapWidth;
extern int gMapHeight;
// Set once the map dimensions are known for this game; the new-game
// preparation clears it.
extern bool gMapDimensionsSet;

// Only while gMapDimensionsSet is clear: sets it, keeps the size in
// gMapWidth and gMapHeight and has the path finder drop its map arrays.
void SetMapDimensions(int width, int height);

// The shroud word of a cell: bit i seen by player i, bit 8 next to a map
// monster. Positions outside the table read as 0.
uint16_t GetShroudBits(int x, int y, int level);
inline constexpr uint16_t kShroudGuarded = 0x100;
// The word itself, for writers; a position outside the table gives a
// scratch word that nothing reads.
uint16_t* GetShroudCell(int x, int y, int level);
// The words of row y of the level, x from 0 (empty outside the table), for
// passes over the whole map.
std::span<uint16_t> ShroudRow(int y, int level);
// The words of a whole level, gMapWidth to a row, for readers that walk
// many cells of one level; null when the table holds no such level.
const uint16_t* GetShroudLevel(int level);
// Frees the table at exit.
void FreeShroudTable();
// Exchanges the table with another, for a load that reads into a table of
// its own and takes it over only once the whole file was read.
void SwapShroudTable(std::vector<uint16_t>& other);
// Words in the table.
size_t ShroudTableSize();

// Whether a monster (kind 54) has its entrance on the cell or one of its
// eight neighbours within the map, the excluded position left out; found
// (when given) receives the first, columns outer and rows inner.
bool FindAdjacentMonster(int x, int y, int level, mapPoint* found, mapPoint excluded);

// Sets in bits 5-12 of the word the bit of every colour on the player's
// team (from the scenario header's team numbers); other bits stay. A
// player outside 0-7 changes nothing.
void SetAlliedPlayerBits(uint16_t* word, uint16_t playerIndex);

// The object a cell reference names; null when the index names none.
mapObject* GetReferencedObject(const cellObjectRef* reference);
