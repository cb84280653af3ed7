// The scenario selection window: the one screen through which a new game's
// scenario (mode 0) or a saved game (mode 1) is chosen, with the list of
// the folder's files on the left and the chosen file's description,
// conditions and difficulty on the right. A network game's lobby runs in
// the same window (lobby_flow.cpp).
#pragma once

#include "game/menus/lobby_messages.h"
#include "game/menus/player_slots.h"
#include "game/menus/scenario_list_entry.h"
#include "game/net/net_msg_handler.h"
#include "game/popups/adv_popup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Bitmap16Bit;
class CChatSlider;
class CChatWidget;
class CSingleSelectionChatEdit;
class TSingleSelectionWindow;
class slider;
class textWidget;

// Window modes; the save mode's globals and field are in save_mode.h.
inline constexpr int kSelectNewGame = 0;
inline constexpr int kSelectLoadGame = 1;
inline constexpr int kSelectSaveGame = 2;

// Item ids the window and its callers use.
enum : int {
  kSelectionRowFirst = 139,
  kSelectionStart = 183,
  kSelectionBack = 185,
  kSelectionMapSizeIcon = 186,
  kSelectionListSlider = 276,
  kSelectionDifficultyFirst = 105,
  kSelectionSizeFirst = 134,
  kSelectionSortFirst = 187,
  kSelectionShowList = 126,
  kSelectionShowSetup = 127,
  // The set-up panel; per colour k the id + k.
  kSetupPanelBack = 102,
  kSlotKindFirst = 195,
  kSlotHandicapFirst = 203,
  kSlotTownLeftFirst = 211,
  kSlotTownRightFirst = 219,
  kSlotHeroLeftFirst = 227,
  kSlotHeroRightFirst = 235,
  kSlotBonusLeftFirst = 243,
  kSlotBonusRightFirst = 251,
  kSlotFlagFirst = 259,
  kTurnDurationSlider = 277,
  kSlotNameFirst = 283,
  kSlotNameEditFirst = 291,
  kSlotHeroSpotFirst = 300,
  kSlotTownSpotFirst = 308,
  kSlotBonusSpotFirst = 316,
  kTeamSpot = 325,
};
// The set-up panel's team flags: per colour k the id + k.
inline constexpr int kTeamFlagsAllies = 110;
inline constexpr int kTeamFlagsEnemies = 118;
// The window's help: its section of the help texts and the items it covers.
inline constexpr int kSelectionHelpSection = 2;
inline constexpr int kSelectionHelpFirstItem = 100;
inline constexpr int kSelectionHelpLastItem = 282;

// Everything the selection window keeps between its runs and its panels,
// as the program starts it; Reset puts it all back so (tests start from
// it). The code reads and writes the fields through the names below.
struct SelectionWindowState {
  // The live window (null when none).
  TSingleSelectionWindow* window = nullptr;
  // The difficulty chosen for the next game (1 at program start).
  int selectedDifficulty = 1;
  // The rows selected last (empty: the first row).
  std::string lastScenarioName;
  std::string lastSavedGameName = "NEWGAME.gm1";
  // Per colour: the starting hero chosen for a new game (-1 random); the
  // starting bonuses are gStartingBonusChoice (game/state/game.h).
  int32_t startHeroChoices[kPlayerCount] = {};
  // The colour flag last under the pointer; -1 when none.
  int hoveredFlagId = -1;

  void Reset() { *this = SelectionWindowState{}; }
};
extern SelectionWindowState gSelectionState;

// The file kinds' extensions, by GetFileKind.
extern const char* const gFileKindExtensions[5];
// A folder name longer than this is not listed.
inline constexpr size_t kMaxListedNameLength = 350;

// The host's list exchange with one client: the next entry to send, the
// entries the client asked for (each index once, at most the list's
// count), when the pump last served it, and whether it has confirmed its
// list.
struct headerRequest {
  int32_t netId = 0;
  int32_t nextIndex = 0;
  std::vector<int32_t> requested;
  int32_t lastPass = 0;
  bool confirmed = false;
};
inline constexpr int kHeaderRequestSlots = 8;
// Entries the pump sends a client per pass, and the least time between
// its passes for one client.
inline constexpr int kEntriesPerPass = 5;
inline constexpr int kPassIntervalMs = 75;

// While another window runs over the lobby: the chat, the pings and the
// slot changes of other machines are taken at once; every other message
// waits in the queue for the lobby.
class CSingleSelectionNetMsgHandler : public CNetMsgHandler {
 public:
  int ProcessMessage(bool hold, bool* got) override;
  int HandleMessage(netMessagePtr message) override;
};

class TSingleSelectionWindow : public CAdvPopup {
 public:
  explicit TSingleSelectionWindow(int mode);
  ~TSingleSelectionWindow() override;

  // Runs the window; the result is the window manager's modal result
  // (30721: backed out).
  int DoModal(bool unused = false);
  int HandleMessage(uiEvent* event) override;
  int CloseForNetwork(uiEvent* event) override;
  bool ShowHelp(int itemId) override;
  using CHeroWindowEx::OnCommand;
  // A click (512/13); remote: the host sent it.
  void OnCommand(uiEvent* event, bool* close, bool remote);

  // --- The list (scenario_list.cpp) ---
  void InitNewMode();
  void InitLoadMode();
  // 0 scenario map, 1 saved game, 2 campaign saved game, 3 tutorial map,
  // 4 tutorial saved game.
  int GetFileKind() const;
  // The folder the window lists.
  std::string ListFolder() const;
  void ScanFiles();
  // 0 when the file is usable, 1 when not.
  int ReadListEntry(const std::string& fileName, scenarioListEntry& entry);
  void ApplySelectedEntry();
  void SelectEntry(int row, bool redraw);
  void SortBy(int key);
  void SortList(int key, bool notify, bool redraw);
  void SetSizeFilter(int size);
  bool SelectEntryByName(const std::string& name);
  std::string GetEntryMapName(int row) const;
  std::string GetEntryLabel(int row) const;
  void DrawSelectedInfo();
  void DrawTexts();
  // The list keys: Up, Down, Page Up, Page Down.
  void HandleListKey(int key);
  void OnRowClicked(int itemId, bool* close);
  // The entry a row shows, null when none.
  const scenarioListEntry* EntryOfRow(int row) const;
  // Whether the start button may be pressed: a playable game is chosen (in
  // save mode, the running game when no row is), never an empty list or a
  // file that cannot be used.
  bool CanStart() const;

  // --- The frame (selection_window.cpp) ---
  void ShowControl(int itemId);
  void ShowScenarioList();
  void HideScenarioList();
  void ShowMainButtons();
  void ShowDifficulty();
  void OnDifficultyClicked(int difficulty);
  // The save-name field's text (save mode).
  std::string SaveNameText() const;
  bool IsHost() const;
  bool IsMultiplayerSetup() const;

  // --- The set-up panel (setup_panel.cpp) ---
  // The panel's controls, hidden (new-game mode and a multiplayer load).
  void BuildSetupPanel();
  void ShowSetupPanel();
  void HideSetupPanel();
  // Hands the colours out to the people at the set-up again.
  void ResetSlotColours();
  // Each played colour's hero list from its town's two hero classes.
  void BuildHeroLists();
  void ShowTeamFlags(bool redraw);
  // The panel's title, note, turn duration and every row.
  void DrawSetupTexts();
  // Row y = 128 + 50 x row (-1: GetSlotRowPosition); copy: to the screen.
  void DrawSlotRow(int colour, bool copy, int row = -1);
  // The row commands 203-290; true when the id was one.
  bool OnSlotCommand(uiEvent* event, bool remote);
  // The flag under the pointer is highlighted on the host.
  void OnFlagHover(int itemId);

  // --- What a slot shows and allows (slot_rules.cpp) ---
  // The slot of a colour 0-7: its network record, else its colour record.
  playerSlot& SlotOf(int colour) { return slots.SlotOf(colour); }
  // In hot seat the first network record, else this machine's; null when
  // there is none.
  playerSlot* GetLocalSlot();
  // This machine's colour; -1 when none.
  int LocalColour() const;
  // The first colour nobody holds that a human may play (and, loading, that
  // is still in the game) goes to the player; false when none is free.
  bool AssignFreeColour(int32_t netId);
  bool HasTownChoice(int colour) const;
  int GetSlotTown(int colour) const;
  int GetSlotHero(int colour) const;
  int GetSlotHeroIndex(int colour) const;
  std::string GetSlotHeroName(int colour) const;
  bool CanChangeTown(int colour) const;
  bool CanChangeHero(int colour) const;
  int GetSlotRowPosition(int colour) const;
  // The scenario starts the colour with a hero: a main town or its hero
  // flag; a hero of its own the map names.
  bool ScenarioGivesHero(int colour) const;
  bool HasFixedMainHero(int colour) const;
  void SetSlotTown(int colour, int town, bool fromHandler);
  void CycleHero(int direction, playerSlot& slot);
  void ResolveHeroConflicts();
  void OnColourFlagClicked(int colour);
  void SelectLocalSlotColour(int colour);
  void SetSlotPlayerName(int colour, const std::string& name);
  void UpdateSlotNames();
  // The colour is in the game: present in the set-up block and, loading,
  // not eliminated.
  bool IsColourShown(int colour) const;

  // --- Starting the game (game_start.cpp) ---
  // The start command: true when the window ends and the game starts.
  bool StartGame();
  bool StartNewGame();
  bool StartLoadedGame();
  // The slots into the game's players and set-up block.
  void ApplySlotsToGame(bool chooseFirstHuman);
  void SetTurnTimerFromSetup();
  // The Delete key in load and save mode: the selected saved game goes
  // after the player says OK.
  void DeleteSelectedSavedGame();

  // --- The lobby of a network game (lobby_flow.cpp) ---
  // One message of the queue: true ends the window, with cancel set as
  // backed out (30721). The message is freed in every case.
  bool OnNetMessage(netMessagePtr message, bool* cancel);
  // The host's list pump, once per event.
  void ServiceHeaderExchange();
  headerRequest* FindHeaderRequest(int32_t netId);
  int FindFreeHeaderRequestSlot() const;
  // Senders: netId -1 or 0 to all, else to that machine.
  bool SendPlayerTable(int32_t netId);
  bool SendSetupInfo(int32_t netId);
  bool RequestMissingHeaders(int32_t hostNetId);
  void BroadcastHeroChoices();
  void SendLobbyState(headerRequest& client);
  // A lobby message of two words or one to all (the host's list, set-up
  // and slot changes).
  void SendLobbyPair(int32_t type, int32_t first, int32_t second);
  void SendLobbyWord(int32_t type, int32_t word);
  // The client's announcement (1040) and its records of the session.
  void AnnounceToLobby();
  // Whether a message comes from a sender the lobby takes it from; a
  // refusal is told on standard error.
  bool IsAcceptedLobbyMessage(const netMessage& message);
  // A chat line of the machine with that id, when the lobby knows it;
  // refreshed at once unless it came through the handler.
  void ShowChatLine(int32_t netId, const std::string& text, bool fromHandler);
  // A typed line to a machine (-1: all); the ping word (in any case) pings
  // instead.
  void SendChat(int32_t netId, const std::string& text);
  // The receivers.
  void OnGameHeaderInfoMsg(const netMessage& message);
  bool OnGameHeaderInfoInitMsg(const netMessage& message, bool* cancel);
  void OnGameHeaderInfoEndMsg();
  void OnNewSetupInfoMsg(const netMessage& message);
  void OnScrollMsg(const netMessage& message);
  void OnStartHeaderMsg(const netMessage& message);
  void OnMapHeaderRequestMsg(const netMessage& message);
  void OnMapFileNameMsg(const netMessage& message);
  void OnSortOrderMsg(const netMessage& message);
  void OnSizeFilterMsg(const netMessage& message);
  void OnRequestHeroFaceMsg(const netMessage& message, bool fromHandler);
  void OnRequestHeroFaceReplyMsg(const netMessage& message, bool fromHandler);
  void OnSetAGRMsg(const netMessage& message, bool fromHandler);
  void OnSetTownMsg(const netMessage& message, bool fromHandler);
  void OnNewHostMsg(const netMessage& message);
  void OnHostGoneMsg();
  void OnPlayerTableMsg(const netMessage& message);
  void OnNewPlayerMsg(const netMessage& message);
  void OnReqHeaderConfirmMsg();
  void OnHeaderConfirmMsg(const netMessage& message);
  void OnHostCommandMsg(const netMessage& message);
  bool OnIncompatibleVersionMsg(const incompatibleVersionMessage& refusal);
  void OnPingMsg(const netMessage& message, bool fromHandler);
  void OnPingResponseMsg(const netMessage& message, bool fromHandler);
  // 1014: true when the host left (the window ends, backed out).
  bool OnPlayerDroppedMsg(const netMessage& message);
  // 1000: true ends the window; cancel when this machine leaves.
  bool OnGameTransmitInitMsg(const netMessage& message, bool* cancel);
  // 1045: the wait for the host's next message, which is then dispatched.
  bool OnStartMsg(bool* cancel);
  // Leaves the network game and tells the player why; the window ends
  // backed out.
  bool LeaveLobby(const std::string& why, bool* cancel);

  // --- The chat panel (lobby_chat.cpp) ---
  // Its controls, hidden; network games outside save mode.
  void BuildChatPanel();
  // The log into the text area (9 rows) and the slider; drawn when shown.
  void RefreshChat();
  // Network records 0-3 into the first name list, 4-7 into the second.
  void UpdatePlayerNames();
  void ShowChatPanel(bool redraw);
  void HideChatPanel(bool redraw);
  // The text area, while the panel is shown: hidden while the host's list
  // arrives.
  void ShowChatText(bool shown);
  // Item 128: the panel or what it covers (not while the list arrives).
  void ToggleChatPanel();

  // --- Right-button pop-ups (setup_popups.cpp) ---
  // The panel's pop-ups for 300-325; false for other items.
  bool ShowSetupPopup(int itemId);

  uint32_t lastClickTime = 0;
  // The list row of the last click (-1 before the first): a second click
  // makes a double click only on the same row.
  int lastClickRow = -1;
  std::vector<scenarioListEntry> entries;
  int entryCount = 0;
  int visibleRows = 0;
  std::vector<int> rowIndex;
  int filteredRows = 0;
  bool loadMode = false;
  bool saveMode = false;
  // The window lists a campaign's files.
  uint8_t isCampaign = 0;
  // Rows the list shows: 18, 16 in save mode.
  int listRowCount = 18;
  // Set by a scan in load mode that found no saved game; the first event
  // tells the player.
  uint8_t noSavedGamesNotice = 0;
  int descending = 0;
  int topRow = 0;
  int selectedRow = -1;
  int turnDuration = 10;
  bool setupShown = false;
  bool listShown = false;
  playerSlotTable slots;
  bool listReady = false;
  bool selectionChanged = true;
  int sortKey = 0;
  int sizeFilter = 0;
  bool listScanned = false;
  // While ScanFiles reads the headers of scenario maps: whether the game
  // has done nothing since its last reset but read them, so that the next
  // file needs only ResetAfterScenarioHeaders (a failed read resets whole).
  bool scanningMaps = false;
  bool onlyHeadersSinceReset = false;
  slider* listSlider = nullptr;
  slider* turnSlider = nullptr;
  // The screen under the team flags, taken the first time they are shown.
  std::unique_ptr<Bitmap16Bit> teamFlagsBackground;
  // The "Allies:" caption, whose end lies in that area.
  widget* alliesCaption = nullptr;
  // The lobby: the list has come whole (or was built here); a client
  // receives the host's list (1024 .. 1025); the version told to others;
  // the host's exchange with each client; which entries have come; the
  // host's id; the handler while other windows run over the lobby.
  bool listComplete = false;
  bool receiving = false;
  std::string version = kLobbyVersion;
  std::unique_ptr<headerRequest> headerRequests[kHeaderRequestSlots];
  std::vector<uint8_t> entryPresent;
  int32_t lobbyHostId = 0;
  // The players whose arrival (1040) this lobby took: each joins once.
  std::vector<int32_t> arrivalsTaken;
  CSingleSelectionNetMsgHandler netHandler;
  // The chat panel (network games outside save mode).
  bool chatPanelShown = false;
  CChatWidget* chatText = nullptr;
  CChatSlider* chatSlider = nullptr;
  CSingleSelectionChatEdit* chatInput = nullptr;
  textWidget* chatNames[2] = {};

 private:
  void BuildControls(int mode);
  // The start both modes share: this machine's record, the scan and the
  // row of the name chosen last.
  void startList(const std::string& lastName);
  void RebuildRowIndex();
  void MoveSlider();
  void SetSliderCount();
  void RedrawAll();
  // The end both starts share: in a network game the game goes to every
  // player (false when that failed); the last load bar step.
  bool finishStart(bool newGame);
};

// The names in the folder that hold the extension anywhere (case matters),
// in byte order; names over kMaxListedNameLength bytes are left out. An
// unreadable folder gives none, with a "scandir" line on standard error.
std::vector<std::string> ListFolderNames(const std::string& folder, const char* extension);

// The number of human players an ordinary saved game's name carries after
// its ".gm" (".gm2": 2); 0 when no digit follows.
int SavedGameHumanPlayers(const std::string& fileName);

// A file time as the list shows it in local time: month/day/year -
// hour:minute.
std::string FormatListDate(int64_t seconds);

// The list slider's change: top row := position, then the selected row
// again with a redraw.
void OnListSliderMoved(int position, heroWindow* owner);
// The turn-duration slider's change: the window's and the set-up's index.
void OnTurnDurationSliderMoved(int position, heroWindow* owner);
