// The user's settings: one fixed 216-byte record, gPreferences, kept in the
// file "qzprefs" of the preferences folder and written back whole whenever
// a setting changes. The file holds the fields at fixed offsets (noted
// beside each), little-endian, with no header and no version.
#pragma once

#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;

inline constexpr size_t kPreferencesSize = 216;

struct preferences {
  int32_t otherMoveSpeed = 0;       //   0: heroes of players not at this machine, 2-5
  int32_t ownMoveSpeed = 0;         //   4: the local human's heroes, 1-4
  int32_t musicVolume = 0;          //   8: 0-9
  int32_t effectsVolume = 0;        //  12: 0-9
  int32_t musicVolumeCopy = 0;      //  16: always the music volume
  int32_t effectsVolumeCopy = 0;    //  20: always the effects volume
  int32_t autoSave = 0;             //  24: save at the end of a local human's turn
  int32_t showRouteFirst = 0;       //  28: system option 235
  int32_t confirmEndTurn = 0;       //  32: system option 236
  int32_t quickCombat = 0;          //  36: system option 237, battles not shown
  int32_t videoText = 0;            //  40: system option 238, read by the menus
  int32_t option241 = 0;            //  44: system option 241, read by the town screen
  int32_t animatedSpellBook = 0;    //  48: system option 242, also a combat option
  int32_t mapScrollSpeed = 0;       //  52: 0-2
  int32_t hideOtherMoves = 0;       //  56: other players' moves are not shown
  int32_t autoCombatCreatures = 0;  //  60
  int32_t autoCombatSpells = 0;     //  64
  int32_t autoCombatMachine118 = 0; //  68
  int32_t autoCombatMachine119 = 0; //  72
  int32_t autoCombatMachine120 = 0; //  76
  int32_t option239 = 0;            //  80: system options 239-240 choose 0-1
  int32_t showIntro = 0;            //  84: play the intro video at the next start
  int32_t flag88 = 0;               //  88: nothing reads it
  int32_t value92 = 0;              //  92: nothing reads it
  int32_t value96 = 0;              //  96: nothing reads it
  int32_t fullScreen = 0;           // 100: with the "fullscreen" option, open full screen
  int32_t showHexGrid = 0;          // 104: combat option
  int32_t showCursorShadow = 0;     // 108: combat option
  int32_t showMoveShadow = 0;       // 112: combat option
  int32_t combatInfoLevel = 0;      // 116: combat option, 0-2
  uint8_t unused[27] = {};          // 120
  uint8_t flag147 = 0;              // 147: nothing reads it
  char networkTag[4] = {};          // 148: an upper-case letter, two letters or digits
  int32_t combatSpeed = 0;          // 152: combat animation speed, 0-2
  char receivedGameName[13] = {};   // 156: saved game received over the network
  char spareGameName[13] = {};      // 169: a third network file name; nothing reads it
  char sentGameName[13] = {};       // 182: saved game sent over the network
  char playerName[21] = {};         // 195: the player's name in network games

  // Field by field, little-endian; read fails unless all 216 bytes are there.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

extern preferences gPreferences;

// Reads "qzprefs" when it is exactly 216 bytes and clamps it; otherwise (no
// file, another size, unreadable) makes, clamps and saves the defaults.
void LoadPreferences();
// Writes the record whole; 0 when the file cannot be written.
int SavePreferences();
// The default settings, a new network tag and the file names made from it.
void ResetPreferences();
void ResetAdventurePreferences();
// Also the combat options window's default button.
void ResetCombatPreferences();
// Puts every field back into its range (flags keep their low bit), ends the
// texts within their fields and makes a new tag when the tag is too short.
void ClampPreferences();
// Three new characters for the network tag.
void GenerateNetworkTag();
