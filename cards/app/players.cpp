// The player record, its 'plyr' codec, and the player table.
#include "cards/app/players.h"

#include "cards/app/kvl_menu.h"
#include "cards/app/music.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_game.h"
#include "cards/game/card_images.h"
#include "cards/game/dialogs.h"
#include "cards/game/saved_game.h"
#include "cards/game/table_buffers.h"
#include "cards/game/undo.h"
#include "cards/game/utilities.h"
#include "zanthe/byte_io.h"

#include <algorithm>

// Keeps the table of players and moves each record between the preferences file and the running
// program. LoadAllPlayers decodes the stored records into gPlayers, and SetUpPlayersMenu then
// points gPlayer at one slot and has UsePrefs push its settings out to the table, music and menus.
// On the way back, SaveToPrefs brings the record up to date and SaveStatsToPrefs encodes and
// writes it. read and write share one fixed field order, so a change to either needs the same
// change in the other.
std::array<CPlayer, kMaxPlayers> gPlayers;
// Points into gPlayers and owns nothing; it stays null until SetUpPlayersMenu or AddOnePlayer
// selects a slot.
CPlayer* gPlayer = nullptr;

std::string gMidiCmdLine;
bool gMidiCmdLineChosen = false;

namespace {

constexpr char kSamplePlayerName[] = "Sample Player";
constexpr char kWeaselName[] = "Weasel";
constexpr int16_t kDamagedPlayerError = 16;

// Cuts text at its first NUL, then to width - 1 bytes, leaving one byte of the field for the
// terminator: with width 8, ten characters become seven.
std::string ended(std::string text, size_t width) {
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  if (text.size() > width - 1) text.resize(width - 1);
  return text;
}


// The array's own length decides how many four-byte values are consumed, so resizing a statistics
// array in CPlayer shifts every field after it in the record.
template <class Array>
void readSigned(ByteReader& in, Array& values) {
  for (auto& value : values) value = in.i32();
}
template <class Array>
void readUnsigned(ByteReader& in, Array& values) {
  for (auto& value : values) value = in.u32();
}
template <class Array>
void writeSigned(ByteWriter& out, const Array& values) {
  for (auto value : values) out.i32(value);
}
template <class Array>
void writeUnsigned(ByteWriter& out, const Array& values) {
  for (auto value : values) out.u32(value);
}


}  // namespace

// ---------------------------------------------------------------------------
// The record

bool CPlayer::read(ByteReader& in) {
  // Failure is checked once, at the end, so a short record still leaves this object partly filled;
  // the caller must discard it on false.
  playerID = in.i16();
  savedGameID = in.i16();
  undoID = in.i16();
  name = in.endedString(kNameBytes);
  readSigned(in, gamesWon);
  readSigned(in, gamesPlayed);
  readSigned(in, gamesEnded);
  readSigned(in, totalScore);
  readUnsigned(in, totalTime);
  readSigned(in, currentStreak);
  readUnsigned(in, bestWinStreak);
  readUnsigned(in, worstLossStreak);
  for (uint8_t& set : streakRecordSet) set = in.u8();
  // Reserved bytes are kept as read, so that write puts the same values back.
  reserved787 = in.u8();
  readUnsigned(in, bestTime);
  readSigned(in, winnableGamesPlayed);
  readSigned(in, winnableGamesWon);
  readSigned(in, totalUndos);
  readSigned(in, reserved1156);
  readSigned(in, cheatWins);
  readSigned(in, totalCheats);
  elapsedTime = in.i32();
  in.bytes(reserved1436.data(), reserved1436.size());
  undosThisGame = in.i32();
  soundOn = in.i16();
  musicOn = in.i16();
  showQuickHelp = in.i16();
  leftHanded = in.i16();
  winnableGamesOn = in.i16();
  flyingCardsOn = in.i16();
  backgroundKind = in.i16();
  backgroundName = in.endedString(kLongTextBytes);
  autoPlayUpOn = in.i16();
  showStatsAfterGame = in.i16();
  showScore = in.i16();
  showPlayableCards = in.i16();
  askIfTheyWantToGiveUp = in.i16();
  playRandomGames = in.i16();
  useWeaselVoice = in.i16();
  tableOption = in.i16();
  musicVolume = in.i16();
  currentScore = in.i16();
  comparisonName = in.endedString(kNameBytes);
  // Clamped before the play list is read, because the entries below are checked against it. All
  // the song slots are read whatever this count says, which keeps the record at one fixed size.
  numberOfSongs = std::clamp<int16_t>(in.i16(), 0, kMaxSongs);
  for (std::string& song : songNames) song = in.endedString(kLongTextBytes);
  for (uint8_t& onCD : songOnCD) onCD = in.u8();
  playListLength = std::clamp<int16_t>(in.i16(), 0, kMaxSongs);
  for (int16_t& entry : playList) {
    entry = in.i16();
    // With three songs, entry 2 stays and entry 3 becomes -1, which StartSong treats as naming no
    // song.
    if (entry < 0 || entry >= numberOfSongs) entry = -1;
  }
  musicFollowsFocus = in.i16();
  useExternalMidiPlayer = in.i16();
  midiCommandLine = in.endedString(kLongTextBytes);
  return in.ok();
}

void CPlayer::write(ByteWriter& out) const {
  out.i16(playerID);
  out.i16(savedGameID);
  out.i16(undoID);
  out.fixedString(name, kNameBytes);
  writeSigned(out, gamesWon);
  writeSigned(out, gamesPlayed);
  writeSigned(out, gamesEnded);
  writeSigned(out, totalScore);
  writeUnsigned(out, totalTime);
  writeSigned(out, currentStreak);
  writeUnsigned(out, bestWinStreak);
  writeUnsigned(out, worstLossStreak);
  for (uint8_t set : streakRecordSet) out.u8(set);
  out.u8(reserved787);
  writeUnsigned(out, bestTime);
  writeSigned(out, winnableGamesPlayed);
  writeSigned(out, winnableGamesWon);
  writeSigned(out, totalUndos);
  writeSigned(out, reserved1156);
  writeSigned(out, cheatWins);
  writeSigned(out, totalCheats);
  out.i32(elapsedTime);
  out.bytes(reserved1436.data(), reserved1436.size());
  out.i32(undosThisGame);
  out.i16(soundOn);
  out.i16(musicOn);
  out.i16(showQuickHelp);
  out.i16(leftHanded);
  out.i16(winnableGamesOn);
  out.i16(flyingCardsOn);
  out.i16(backgroundKind);
  out.fixedString(backgroundName, kLongTextBytes);
  out.i16(autoPlayUpOn);
  out.i16(showStatsAfterGame);
  out.i16(showScore);
  out.i16(showPlayableCards);
  out.i16(askIfTheyWantToGiveUp);
  out.i16(playRandomGames);
  out.i16(useWeaselVoice);
  out.i16(tableOption);
  out.i16(musicVolume);
  out.i16(currentScore);
  out.fixedString(comparisonName, kNameBytes);
  out.i16(numberOfSongs);
  for (const std::string& song : songNames) out.fixedString(song, kLongTextBytes);
  for (uint8_t onCD : songOnCD) out.u8(onCD);
  out.i16(playListLength);
  for (int16_t entry : playList) out.i16(entry);
  out.i16(musicFollowsFocus);
  out.i16(useExternalMidiPlayer);
  out.fixedString(midiCommandLine, kLongTextBytes);
}

// Resets the slot in place to a fresh record, so pointers to it stay valid. A null name is taken
// as an empty one.
void CPlayer::IPlayer(const char* newName) {
  *this = CPlayer{};
  name = ended(newName ? newName : "", kNameBytes);
  // Must come before the song list is filled, which overwrites only as many leading entries as
  // there are songs.
  playList.fill(-1);
  gMidiCmdLine.clear();
  gMidiCmdLineChosen = false;
  // The songs found (the current player's list is filled).
  if (gPlayer == this) FillPlayersSongList();
}

void CPlayer::UsePrefs() {
  // The option switches run from this record as they are; the music's
  // focus choice is read by the framework's dialogs too. The stored MIDI
  // command reaches the music player, which never runs one.
  gMusicFollowsFocus = musicFollowsFocus;
  SetMusicPlayer(midiCommandLine.c_str());
  // The off-screen views may be absent, in which case their redraw is skipped and the other
  // settings still take effect.
  if (gTableBuffers.images.backgroundOffView) {
    gTableState.randomBGIsValid = 0;
    gTableBuffers.images.backgroundOffView->Draw();
  }
  gSavedGame.ISavedGame();
  gSavedGame.Load();
  // A choice outside the list is only reported, and the table keeps the game choice it already
  // had.
  if (gSavedGame.gameChoice >= 0 && gSavedGame.gameChoice < kNumberOfGameChoices) {
    gTableState.gameChoice = gSavedGame.gameChoice;
  } else {
    VDebugStr("The saved game's choice %d is not a game of the list.", gSavedGame.gameChoice);
  }
  gUndoManager.Load();
  HandleMusicOptions();
  SetTheMovieVolume(musicVolume);
  FixOptionsMenu();
  // Only an exact match of the whole name, capitals included, turns this on. It is set before the
  // cards view is redrawn below.
  gCrazyWeaselEasterEggOn = name == kWeaselName ? 1 : 0;
  if (gTableBuffers.images.cardsOffView) gTableBuffers.images.cardsOffView->Draw();
}

void CPlayer::SaveToPrefs() {
  if (gGame) {
    gGame->SaveGame();
    gUndoManager.SaveUndo();
  }
  GRVDate now;
  now.Get();
  if (gGame) {
    elapsedTime += now.seconds - gGame->startTime;
  } else {
    // Without a game, as when AddOnePlayer saves a new player, elapsedTime stays as it was.
    VDebugStr("gGame is nil");
  }
  // A switch is stored as 1 or 0: one holding anything but 1 ran as off.
  for (int16_t* option : {&soundOn, &musicOn, &showQuickHelp, &leftHanded, &winnableGamesOn, &flyingCardsOn,
                          &autoPlayUpOn, &showStatsAfterGame, &showScore, &showPlayableCards,
                          &askIfTheyWantToGiveUp, &playRandomGames, &useWeaselVoice}) {
    *option = OnOff(IsOn(*option));
  }
  // The stored command stays unless the user set one in this run.
  if (gMidiCmdLineChosen) midiCommandLine = ended(gMidiCmdLine, kLongTextBytes);
  // Comes last, so that the switches, elapsed time and command set above are in the bytes written.
  SaveStatsToPrefs();
}

// Writes the whole record, not just the statistics. A playerID of -1 means the record has no key
// yet, so one is looked for first; if none is found, nothing is written and the failure is
// reported with a beep.
void CPlayer::SaveStatsToPrefs() {
  // A preferences file that cannot be written keeps nothing; the player
  // was told so at start-up.
  if (!gDatabaseFile.IsWritable()) return;
  if (playerID == -1) playerID = FindUnusedKey(kPlayerType);
  ByteWriter record;
  write(record);
  const GRVErr result = playerID == -1 ? GRVErr{kGRVParamErr} : gDatabaseFile.Write(kPlayerType, playerID, record.data());
  if (result != kGRVNoErr) {
    VDebugStr("Assertion failed. result was %d", result);
    Beep();
  }
}

// ---------------------------------------------------------------------------
// The table

void LoadAllPlayers() {
  int32_t count = 0;
  if (gDatabaseFile.Count(kPlayerType, count) != kGRVNoErr) count = 0;
  if (count != gNumPlayers) VDebugStr("Assertion failed. result was %d", 1);
  int16_t loaded = 0;
  // A bad record is skipped without leaving a gap, since loaded counts only the good ones: of five
  // records with the second damaged, slots 0 to 3 are filled.
  for (int32_t i = 0; i < count && loaded < kMaxPlayers; ++i) {
    int16_t id = 0;
    GRVErr error = gDatabaseFile.GetID(kPlayerType, i, id);
    if (error != kGRVNoErr) {
      VDebugStr("Error #%d in LoadAllPlayers", error);
      continue;
    }
    int32_t size = 0;
    error = gDatabaseFile.GetSize(kPlayerType, id, size);
    // The layout is fixed, so a record of another size cannot be decoded field by field and is
    // passed over before its bytes are read.
    if (error != kGRVNoErr || size != static_cast<int32_t>(CPlayer::kBytes)) {
      VDebugStr("'plyr' record %d has %d bytes instead of %d; skipped.", id, size, static_cast<int>(CPlayer::kBytes));
      continue;
    }
    std::vector<uint8_t> bytes;
    error = gDatabaseFile.ReadAlloc(kPlayerType, id, bytes);
    if (error != kGRVNoErr) {
      VDebugStr("Error #%d in LoadAllPlayers", error);
      continue;
    }
    // Decoded into a local first, so a failed read never reaches the table.
    CPlayer player;
    ByteReader in(bytes);
    if (!player.read(in)) {
      VDebugStr("Error #%d in LoadAllPlayers", kKeyFileBadSize);
      continue;
    }
    gPlayers[static_cast<size_t>(loaded)] = std::move(player);
    ++loaded;
  }
  // Set before AddOnePlayer below, which appends at this index; at 0 the replacement player lands
  // in slot 0.
  gNumPlayers = loaded;
  if (loaded == 0 && count > 0) {
    // The damaged records stay in the file; a new player takes over.
    DoMyError(kDamagedPlayerError);
    AddOnePlayer("", 0);
    gCurrentPlayer = 0;
  }
}

void SetUpPlayersMenu() {
  if (gNumPlayers < 1) return;
  // An index outside the table falls back to the first player.
  if (gCurrentPlayer < 0 || gCurrentPlayer >= gNumPlayers) gCurrentPlayer = 0;
  gPlayer = &gPlayers[static_cast<size_t>(gCurrentPlayer)];
  gPlayer->UsePrefs();
  FixPlayerMenu();
}

// The name passed in is ignored, and each new player starts with the sample name. A full table
// returns false and leaves the current player as it was.
bool AddOnePlayer(const char*, unsigned char sayHello) {
  if (gNumPlayers < 0) gNumPlayers = 0;
  if (gNumPlayers >= kMaxPlayers) {
    VDebugStr("The player table is full.");
    return false;
  }
  gCurrentPlayer = gNumPlayers;
  ++gNumPlayers;
  // Set before IPlayer, which fills the song list only for the current player.
  gPlayer = &gPlayers[static_cast<size_t>(gCurrentPlayer)];
  gPlayer->IPlayer(kSamplePlayerName);
  // gPlayer is already the new player here, so the old game is dropped before SaveToPrefs could
  // store it for them. A caller that wants that game kept must save it beforehand.
  if (gGame) {
    delete gGame;
    gGame = nullptr;
  }
  gUndoManager.IUndoManager();
  // Saving first gives the record its key, when the file can be written, before UsePrefs loads the
  // saved game and undo.
  gPlayer->SaveToPrefs();
  gPlayer->UsePrefs();
  if (sayHello == 1) SayHello();
  return true;
}

// Names need not be unique, and the first match wins. A null name matches nobody and gives -1.
int16_t FindPlayerIndex(const char* name) {
  for (int16_t i = 0; i < gNumPlayers && i < kMaxPlayers; ++i) {
    if (name && gPlayers[static_cast<size_t>(i)].name == name) return i;
  }
  VDebugStr("Couldn't find a player with that name");
  return -1;
}
