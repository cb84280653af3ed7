// The selection window as the lobby of a network game: the host owns the
// list, the set-up and the slot table and hands them to every client that
// arrives (the paced list exchange); the clients follow; drops, a change
// of host and the start of the game. Every message is checked against who
// may send it and against the window's tables before it changes anything.
#include "game/menus/selection_window.h"

#include "game/menus/load_progress.h"
#include "game/menus/lobby_chat.h"
#include "game/menus/save_mode.h"
#include "game/net/net_refusals.h"
#include "game/net/auto_array.h"
#include "game/net/chat_log.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"
#include "game/shell/seam.h"
#include "game/shell/timing.h"
#include "game/state/net_turn_mark.h"
#include "game/state/game.h"
#include "game/state/chat_messages.h"
#include "game/state/game_transfer.h"
#include "game/state/network_play.h"
#include "game/state/saved_game.h"
#include "game/state/transfer_messages.h"
#include "game/state/turn_state.h"
#include "game/ui/button.h"
#include "game/ui/requester.h"
#include "game/ui/slider.h"
#include "game/ui/window_manager.h"
#include "zanthe/file_io.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// General texts.
constexpr int kTextPingAnswer = 67;
constexpr int kTextNoColour = 525;
constexpr int kTextJoined = 526;
constexpr int kTextLeft = 527;
constexpr int kTextNewHost = 529;
constexpr int kTextIncompatible = 666;
constexpr const char* kHostLeft = "Sorry, the host has left the game.";
constexpr const char* kUnknownHost = "????????????";
// The only values that OnSizeFilterMsg accepts.
constexpr int kMapSizes[] = {0, 36, 72, 108, 144};

// What a client takes before its list has come whole.
bool takenBeforeTheList(int32_t type) {
  // OnNetMessage drops every other type until listComplete is set, so a sender must put the end of
  // the list ahead of scroll, sort, filter, set-up and host commands.
  switch (type) {
    case kLobbyTransferStart:
    case kLobbyChat:
    case kLobbyPlayerDropped:
    case kLobbyHostGone:
    case kLobbyHeaderInfo:
    case kLobbyHeaderInfoInit:
    case kLobbyHeaderInfoEnd:
    case kLobbyMapFileName:
    case kLobbyPlayerTable:
    case kLobbyRequestConfirm:
    case kLobbyStart:
    case kLobbyIncompatible:
    case kLobbyPing:
    case kLobbyPingAnswer:
    case kLobbyFatal:
      return true;
    default:
      return false;
  }
}

bool sendTo(netMessage& message, int32_t netId, bool compress) {
  // Callers write -1 for the whole lobby; the messenger's call gets 0 for it.
  return SendMessageToNetId(message, netId == -1 ? 0 : netId, compress);
}

// The session still holds a machine of that id.
bool sessionHolds(int32_t netId) {
  // An id of 0 stands for no machine, so it is never looked up.
  if (!gNetMessenger || netId == 0) return false;
  CAutoArray<CDPlayPlayer> players(8);
  gNetMessenger->GetPlayers(players);
  for (int i = 0; i < players.GetCount(); ++i) {
    if (static_cast<int32_t>(players.Get(i)->id) == netId) return true;
  }
  return false;
}

// The pattern of a general text, "%s" where the kit has none.
std::string pattern(int text) {
  const char* found = GetGeneralText(text);
  return found ? found : "%s";
}

}  // namespace

// --- The handler over other windows ---

int CSingleSelectionNetMsgHandler::ProcessMessage(bool, bool* got) {
  if (got) *got = false;
  // Only looks at the front message. HandleMessage takes it off the queue, and only when it is of
  // a type that can be handled while another window lies over the lobby.
  netMessagePtr front = GetNextNetMessage(false);
  if (!front) return 0;
  return HandleMessage(std::move(front));
}

int CSingleSelectionNetMsgHandler::HandleMessage(netMessagePtr message) {
  TSingleSelectionWindow* window = gSelectionState.window;
  // This first switch decides whether the message may leave the queue at all; the second one,
  // further down, does the work.
  switch (message->type) {
    case kLobbyChat:
    case kLobbyHeroStep:
    case kLobbyHeroChoice:
    case kLobbyBonus:
    case kLobbyTown:
    case kLobbyPing:
    case kLobbyPingAnswer:
      break;
    default:
      // The lobby's own loop takes it once the window over it has gone.
      return 0;
  }
  // Taken off the queue: the copy looked at is the one handled.
  GetNextNetMessage(true);
  // The message is off the queue by now, so one that is refused, or that finds no selection
  // window, is gone and does not come back to the lobby's own loop.
  if (!window || !window->IsAcceptedLobbyMessage(*message)) return 0;
  switch (message->type) {
    case kLobbyChat:
      if (const std::optional<std::string> text = ReadNetMessageText(*message)) {
        // The true passed to this and the following handlers says that another window lies on top:
        // they change the lobby's state but leave out their drawing.
        window->ShowChatLine(message->senderId, *text, true);
      }
      break;
    case kLobbyHeroStep: window->OnRequestHeroFaceMsg(*message, true); break;
    case kLobbyHeroChoice: window->OnRequestHeroFaceReplyMsg(*message, true); break;
    case kLobbyBonus: window->OnSetAGRMsg(*message, true); break;
    case kLobbyTown: window->OnSetTownMsg(*message, true); break;
    case kLobbyPing: window->OnPingMsg(*message, true); break;
    default: window->OnPingResponseMsg(*message, true); break;
  }
  return 0;
}

// --- Who may send what ---

bool TSingleSelectionWindow::IsAcceptedLobbyMessage(const netMessage& message) {
  // Gathers what the window knows about the sender and lets LobbyMessageRefusal judge by it. A
  // null answer means accepted; otherwise the text is the reason, which is reported before the
  // message is dropped.
  lobbySender sender;
  sender.hostId = lobbyHostId;
  sender.thisIsHost = IsHost();
  // The session is asked for its players only when a new host announces itself; for all other
  // types the host simply counts as present.
  sender.hostPresent = message.type != kLobbyNewHost || sessionHolds(lobbyHostId);
  sender.hasHeaderRequest = FindHeaderRequest(message.senderId) != nullptr;
  sender.senderColour = slots.ColourOfPlayer(message.senderId);
  const char* refusal = LobbyMessageRefusal(message, sender);
  if (refusal) {
    ReportRefusedNetMessage(message, refusal);
  }
  return refusal == nullptr;
}

// --- The dispatcher ---

bool TSingleSelectionWindow::OnNetMessage(netMessagePtr message, bool* cancel) {
  *cancel = false;
  // The answer true ends the lobby: with cancel set it was left, without it the host's game has
  // been received and play begins. False keeps the lobby running, also for messages that were
  // dropped or malformed.
  if (!message) return false;
  // Tested before the sender, so a message that comes too early is dropped without a refusal being
  // reported.
  if (!listComplete && !takenBeforeTheList(message->type)) return false;
  if (!IsAcceptedLobbyMessage(*message)) return false;
  const netMessage& m = *message;
  switch (m.type) {
    case kLobbyTransferStart: return OnGameTransmitInitMsg(m, cancel);
    case kLobbyChat:
      if (const std::optional<std::string> text = ReadNetMessageText(m)) ShowChatLine(m.senderId, *text, false);
      return false;
    case kLobbyPlayerDropped:
      // OnPlayerDroppedMsg answers true only after it has left the lobby. It keeps its own cancel
      // flag, so the caller's is set here.
      if (OnPlayerDroppedMsg(m)) {
        *cancel = true;
        return true;
      }
      return false;
    case kLobbyHostGone: OnHostGoneMsg(); return false;
    case kLobbyHeaderInfo: OnGameHeaderInfoMsg(m); return false;
    case kLobbyHeaderInfoInit: return OnGameHeaderInfoInitMsg(m, cancel);
    case kLobbyHeaderInfoEnd: OnGameHeaderInfoEndMsg(); return false;
    case kLobbySetupInfo: OnNewSetupInfoMsg(m); return false;
    case kLobbyScroll: OnScrollMsg(m); return false;
    case kLobbyStartHeader: OnStartHeaderMsg(m); return false;
    case kLobbyHeaderRequest: OnMapHeaderRequestMsg(m); return false;
    case kLobbyMapFileName: OnMapFileNameMsg(m); return false;
    case kLobbySortOrder: OnSortOrderMsg(m); return false;
    case kLobbySizeFilter: OnSizeFilterMsg(m); return false;
    case kLobbyHeroStep: OnRequestHeroFaceMsg(m, false); return false;
    case kLobbyHeroChoice: OnRequestHeroFaceReplyMsg(m, false); return false;
    case kLobbyBonus: OnSetAGRMsg(m, false); return false;
    case kLobbyNewHost: OnNewHostMsg(m); return false;
    case kLobbyPlayerTable: OnPlayerTableMsg(m); return false;
    case kLobbyNewPlayer: OnNewPlayerMsg(m); return false;
    case kLobbyRequestConfirm: OnReqHeaderConfirmMsg(); return false;
    case kLobbyHeaderConfirm: OnHeaderConfirmMsg(m); return false;
    case kLobbyHostCommand: OnHostCommandMsg(m); return false;
    case kLobbyTown: OnSetTownMsg(m, false); return false;
    case kLobbyStart: return OnStartMsg(cancel);
    case kLobbyIncompatible:
      if (const std::optional<incompatibleVersionMessage> refusal = ReadIncompatibleVersionMessage(m)) {
        *cancel = true;
        return OnIncompatibleVersionMsg(*refusal);
      }
      return false;
    case kLobbyPing: OnPingMsg(m, false); return false;
    case kLobbyPingAnswer: OnPingResponseMsg(m, false); return false;
    case kLobbyFatal: return LeaveLobby(GeneralTextOrEmpty(kTextNetworkGameEnded), cancel);
    default: return false;
  }
}

// Answers true with cancel set in every case, so a handler can return the call's result directly.
// The network game is ended before the requester waits for the player.
bool TSingleSelectionWindow::LeaveLobby(const std::string& why, bool* cancel) {
  EndNetworkGame();
  ShowRequester(why.c_str(), kRequesterOk);
  *cancel = true;
  return true;
}

// --- Arrival ---

void TSingleSelectionWindow::AnnounceToLobby() {
  // The greeting goes out before the local table is filled. Each machine that takes it adds the
  // newcomer by itself, while the newcomer learns the others from the session's player list below.
  netMessagePtr hello = MakeNewPlayerMessage(newPlayerMessage{gOwnNetId.load(), gOwnNetName, version});
  sendTo(*hello, -1, false);
  if (!gNetMessenger) return;
  CAutoArray<CDPlayPlayer> players(8);
  gNetMessenger->GetPlayers(players);
  for (int i = 0; i < players.GetCount(); ++i) {
    slots.AddPlayer(static_cast<int32_t>(players.Get(i)->id), players.Get(i)->name);
  }
}

void TSingleSelectionWindow::OnNewPlayerMsg(const netMessage& message) {
  // Runs on every machine of the lobby. All of them add the player and log the arrival; only the
  // host also checks the version, opens a list exchange, gives out a colour and sends the slot
  // table.
  const std::optional<newPlayerMessage> newcomer = ReadNewPlayerMessage(message);
  if (!newcomer) return;
  // A player joins once: the same message again says nothing new.
  if (std::find(arrivalsTaken.begin(), arrivalsTaken.end(), newcomer->netId) != arrivalsTaken.end()) {
    ReportRefusedNetMessage(message, "the player has joined already");
    return;
  }
  const bool host = IsHost();
  // Comes before the arrival is recorded, so a refused player enters neither arrivalsTaken nor the
  // slot table.
  if (host && !IsCompatibleVersion(version, newcomer->version)) {
    netMessagePtr refusal =
        MakeIncompatibleVersionMessage(incompatibleVersionMessage{version, GeneralTextOrEmpty(kTextIncompatible)});
    sendTo(*refusal, message.senderId, false);
    return;
  }
  arrivalsTaken.push_back(newcomer->netId);
  slots.AddPlayer(newcomer->netId, newcomer->name);
  if (chatPanelShown) ShowChatPanel(true);
  if (host) {
    const int free = FindFreeHeaderRequestSlot();
    // One exchange per machine. Only the announcement is sent here; the entries follow in portions
    // from ServiceHeaderExchange.
    if (free >= 0 && !FindHeaderRequest(message.senderId)) {
      headerRequests[free] = std::make_unique<headerRequest>();
      headerRequests[free]->netId = message.senderId;
      netMessagePtr init = MakeHeaderInfoInitMessage(
          headerInfoInitMessage{entryCount, static_cast<uint8_t>(loadMode ? 1 : 0), version});
      sendTo(*init, message.senderId, false);
    }
    // With the set-up on display the other players keep their colours and the newcomer gets a free
    // one; otherwise the colours are dealt out anew.
    if (setupShown) {
      if (AssignFreeColour(newcomer->netId)) RedrawAll();
    } else {
      ResetSlotColours();
    }
    // Must follow the choice of colours, because the table carries them to every client.
    SendPlayerTable(-1);
  }
  gChatLog.AddPlayerJoinedMessage(pattern(kTextJoined).c_str(), newcomer->name);
  RefreshChat();
}

bool TSingleSelectionWindow::OnGameHeaderInfoInitMsg(const netMessage& message, bool* cancel) {
  const std::optional<headerInfoInitMessage> init = ReadHeaderInfoInitMessage(message);
  if (!init) return false;
  // The client checks the version as well, and leaves by itself when it does not fit the host's.
  if (!IsCompatibleVersion(version, init->version)) {
    *cancel = true;
    return OnIncompatibleVersionMsg(incompatibleVersionMessage{init->version, GeneralTextOrEmpty(kTextIncompatible)});
  }
  // From here until OnGameHeaderInfoEndMsg the window is receiving: entries are accepted and the
  // chat text stays hidden.
  listComplete = false;
  listReady = false;
  receiving = true;
  ShowChatText(false);
  loadMode = init->loadMode != 0;
  entryCount = init->count;
  // Keeps at least one entry, so index 0 exists even for an empty list. entryPresent has exactly
  // count elements instead; with none, RequestMissingHeaders finds nothing missing and the client
  // can confirm at once.
  entries.assign(std::max(init->count, 1), scenarioListEntry{});
  entryPresent.assign(static_cast<size_t>(init->count), 0);
  // No row points at an entry until RebuildRowIndex runs at the end of the exchange.
  rowIndex.assign(entries.size(), -1);
  filteredRows = 0;
  visibleRows = std::min(entryCount, listRowCount);
  return false;
}

// --- The list exchange, host side ---

headerRequest* TSingleSelectionWindow::FindHeaderRequest(int32_t netId) {
  for (std::unique_ptr<headerRequest>& request : headerRequests) {
    if (request && request->netId == netId) return request.get();
  }
  return nullptr;
}

// Answers -1 when every slot is taken; callers must test for it before they index headerRequests.
int TSingleSelectionWindow::FindFreeHeaderRequestSlot() const {
  for (int i = 0; i < kHeaderRequestSlots; ++i) {
    if (!headerRequests[i]) return i;
  }
  return -1;
}

namespace {

void sendEntry(const TSingleSelectionWindow& window, int32_t netId, int32_t index, bool whole) {
  const scenarioListEntry& entry = window.entries[static_cast<size_t>(index)];
  netMessagePtr message;
  // The short form carries just the file name, its modification time and the towns. A client that
  // holds the same file reads the rest from its own disk, and asks for the whole entry otherwise.
  if (whole) {
    message = MakeHeaderInfoMessage(headerInfoMessage{index, entry});
  } else {
    mapFileNameMessage named;
    named.index = index;
    named.fileName = entry.fileName;
    std::copy(std::begin(entry.setup.townType), std::end(entry.setup.townType), named.towns);
    named.modified = static_cast<int32_t>(entry.modified);
    message = MakeMapFileNameMessage(named);
  }
  sendTo(*message, netId, true);
}

void sendRequested(const TSingleSelectionWindow& window, headerRequest& client) {
  for (int32_t index : client.requested) {
    // Tested again at sending time, since the list may have changed after the request was queued.
    if (index >= 0 && index < window.entryCount) sendEntry(window, client.netId, index, true);
  }
  client.requested.clear();
}

void sendListDone(headerRequest& client) {
  // Asks the client to check its list. It answers with requests for what is missing or with a
  // confirmation, so the exchange goes round until nothing is missing.
  netMessagePtr done = MakeLobbyEmptyMessage(kLobbyRequestConfirm);
  sendTo(*done, client.netId, false);
}

}  // namespace

void TSingleSelectionWindow::ServiceHeaderExchange() {
  // Serves each waiting client at most once per kPassIntervalMs and sends at most kEntriesPerPass
  // new entries in a pass, so a long list is spread over many calls. This must be called again and
  // again for an exchange to move on.
  const int32_t now = GetTickCount();
  for (std::unique_ptr<headerRequest>& slot : headerRequests) {
    if (!slot) continue;
    headerRequest& client = *slot;
    // A confirmed client's slot is freed here, on the next call, and not in OnHeaderConfirmMsg,
    // which still uses the record after marking it.
    if (client.confirmed) {
      slot.reset();
      continue;
    }
    // A lastPass of 0 means that the client has not been served yet, so its first pass does not
    // wait.
    if (client.lastPass != 0 && now - client.lastPass < kPassIntervalMs) continue;
    if (client.nextIndex < entryCount) {
      for (int sent = 0; sent < kEntriesPerPass && client.nextIndex < entryCount; ++sent) {
        // Saved games go out whole, scenarios by name only.
        sendEntry(*this, client.netId, client.nextIndex, loadMode);
        ++client.nextIndex;
        // Requests that came in meanwhile are answered along with the running list and ahead of
        // the final check, so the client does not ask for them twice.
        if (!client.requested.empty()) sendRequested(*this, client);
        if (client.nextIndex >= entryCount) sendListDone(client);
      }
    } else if (!client.requested.empty() || client.lastPass == 0) {
      // An empty list is done at once; later passes answer what is asked.
      sendRequested(*this, client);
      sendListDone(client);
    }
    // 0 is kept for "not served yet", so a clock that stands at exactly 0 is stored as 1.
    client.lastPass = now == 0 ? 1 : now;
  }
}

void TSingleSelectionWindow::OnMapHeaderRequestMsg(const netMessage& message) {
  headerRequest* client = FindHeaderRequest(message.senderId);
  const std::optional<int32_t> index = ReadLobbyWordMessage(message);
  // Only a machine with an open exchange is served, and only for an index inside the list.
  if (!client || !index || *index < 0 || *index >= entryCount) return;
  // A client repeats its requests at every check; an entry that is still waiting is not queued
  // again.
  if (std::find(client->requested.begin(), client->requested.end(), *index) != client->requested.end()) return;
  if (static_cast<int>(client->requested.size()) >= entryCount) return;
  client->requested.push_back(*index);
}

void TSingleSelectionWindow::OnHeaderConfirmMsg(const netMessage& message) {
  headerRequest* client = FindHeaderRequest(message.senderId);
  // A second confirmation is ignored, so the lobby's state goes out once per exchange.
  if (!client || client->confirmed) return;
  client->confirmed = true;
  SendLobbyState(*client);
}

void TSingleSelectionWindow::SendLobbyState(headerRequest& client) {
  const int32_t to = client.netId;
  // Goes first: until this message has set listComplete, the client drops the size filter, scroll,
  // set-up and host commands that follow.
  sendTo(*MakeLobbyEmptyMessage(kLobbyHeaderInfoEnd), to, false);
  // Goes before the scroll position, because OnScrollMsg checks the rows against the filtered
  // list.
  sendTo(*MakeLobbyWordMessage(kLobbySizeFilter, sizeFilter), to, false);
  sendTo(*MakeLobbyPairMessage(kLobbyScroll, selectedRow, topRow), to, false);
  SendSetupInfo(to);
  if (setupShown) {
    sendTo(*MakeLobbyWordMessage(kLobbyHostCommand, kSelectionShowSetup), to, false);
  } else if (listShown) {
    sendTo(*MakeLobbyWordMessage(kLobbyHostCommand, kSelectionShowList), to, false);
  }
  // Sent as a press of the matching difficulty button: difficulty 3, for example, is item
  // kSelectionDifficultyFirst + 3. Without a game the value is 1.
  const int difficulty = gGame ? std::clamp<int>(gGame->setup.difficulty, 0, 4) : 1;
  sendTo(*MakeLobbyWordMessage(kLobbyHostCommand, kSelectionDifficultyFirst + difficulty), to, false);
  // Goes before the hero choices, which a client accepts only for a colour that one of its slots
  // holds and within that slot's heroCount.
  SendPlayerTable(to);
  ResolveHeroConflicts();
  BroadcastHeroChoices();
}

// --- The list exchange, client side ---

void TSingleSelectionWindow::OnMapFileNameMsg(const netMessage& message) {
  // Tries to fill the entry from this machine's own copy of the file. Success needs the file in
  // the list folder, the same modification time and a readable header; anything less ends in a
  // request to the host.
  if (!receiving) return;
  const std::optional<mapFileNameMessage> named = ReadMapFileNameMessage(message);
  if (!named || named->index < 0 || named->index >= entryCount) return;
  const size_t index = static_cast<size_t>(named->index);
  // Only a plain file name is looked for, in the window's own folder.
  bool held = false;
  if (IsPlainFileName(named->fileName)) {
    const std::string path = ListFolder() + named->fileName;
    struct stat status;
    // The file is opened only when its time already matches, which spares reading files that would
    // be rejected anyway.
    if (stat(path.c_str(), &status) == 0 && static_cast<int32_t>(status.st_mtime) == named->modified) {
      scenarioListEntry entry;
      // The time is compared once more with the one that came with the entry, so a file replaced
      // between the two looks does not pass.
      held = ReadListEntry(named->fileName, entry) == 0 && static_cast<int32_t>(entry.modified) == named->modified;
      if (held) {
        // The towns are the host's, as they can differ from those in the local file.
        std::copy(std::begin(named->towns), std::end(named->towns), entry.setup.townType);
        entries[index] = std::move(entry);
        entryPresent[index] = 1;
      }
    }
  }
  if (!held) sendTo(*MakeLobbyWordMessage(kLobbyHeaderRequest, named->index), lobbyHostId, false);
}

// Takes a whole entry, sent because it was requested or because the list holds saved games. If the
// same index comes again, the later entry replaces the earlier one.
void TSingleSelectionWindow::OnGameHeaderInfoMsg(const netMessage& message) {
  if (!receiving) return;
  std::optional<headerInfoMessage> info = ReadHeaderInfoMessage(message);
  if (!info || info->index < 0 || info->index >= entryCount) return;
  entries[static_cast<size_t>(info->index)] = std::move(info->entry);
  entryPresent[static_cast<size_t>(info->index)] = 1;
}

// Asks for every entry not yet present and answers whether there was one. Repeating a request does
// no harm, since the host ignores an index it has already queued.
bool TSingleSelectionWindow::RequestMissingHeaders(int32_t hostNetId) {
  bool missing = false;
  for (size_t index = 0; index < entryPresent.size(); ++index) {
    if (entryPresent[index]) continue;
    missing = true;
    sendTo(*MakeLobbyWordMessage(kLobbyHeaderRequest, static_cast<int32_t>(index)), hostNetId, false);
  }
  return missing;
}

void TSingleSelectionWindow::OnReqHeaderConfirmMsg() {
  if (!receiving) return;
  // Confirms only a list without gaps. After requests the client stays silent; the host sends the
  // entries, asks again, and this check runs anew.
  if (!RequestMissingHeaders(lobbyHostId)) sendTo(*MakeLobbyEmptyMessage(kLobbyHeaderConfirm), lobbyHostId, false);
}

void TSingleSelectionWindow::OnGameHeaderInfoEndMsg() {
  if (!receiving) return;
  // Opens the gate in OnNetMessage, so the state that the host sends right behind this message
  // gets through.
  listComplete = true;
  receiving = false;
  ShowChatText(true);
  topRow = 0;
  selectedRow = 0;
  // Comes before the slider and the selection, both of which depend on the number of filtered
  // rows.
  RebuildRowIndex();
  listReady = true;
  listScanned = true;
  SetSliderCount();
  MoveSlider();
  // With an empty list, or one that the filter empties, there is no entry to apply.
  if (filteredRows > 0) ApplySelectedEntry();
  RedrawAll();
}

// --- Mirroring ---

void TSingleSelectionWindow::OnScrollMsg(const netMessage& message) {
  const std::optional<lobbyPair> rows = ReadLobbyPairMessage(message);
  if (!rows) return;
  const int selected = rows->first;
  const int top = rows->second;
  // Both rows must lie in this machine's filtered list: with 10 rows, 0 to 9 pass. An empty list
  // rejects every selection, so neither row changes.
  if (selected < 0 || selected >= filteredRows || top < 0 || top > std::max(filteredRows - 1, 0)) return;
  topRow = top;
  MoveSlider();
  SelectEntry(selected, true);
}

void TSingleSelectionWindow::OnSortOrderMsg(const netMessage& message) {
  const std::optional<lobbyPair> sort = ReadLobbyPairMessage(message);
  if (!sort || !IsSortKey(sort->first)) return;
  // Both members are set before SortList runs, so the sort finds the new direction.
  descending = sort->second != 0 ? 1 : 0;
  sortKey = sort->first;
  SortList(sort->first, false, true);
}

void TSingleSelectionWindow::OnSizeFilterMsg(const netMessage& message) {
  const std::optional<int32_t> size = ReadLobbyWordMessage(message);
  // Any other number is dropped, so the filter cannot take a size the window does not know.
  if (!size || std::find(std::begin(kMapSizes), std::end(kMapSizes), *size) == std::end(kMapSizes)) return;
  SetSizeFilter(*size);
}

void TSingleSelectionWindow::OnNewSetupInfoMsg(const netMessage& message) {
  const std::optional<gameSetup> setup = ReadSetupInfoMessage(message);
  if (!setup || !gGame) return;
  // The host's set-up replaces the local one as a whole. The window holds turn duration and
  // difficulty a second time, so both copies are brought into line before the redraw.
  gGame->setup = *setup;
  turnDuration = setup->turnDurationIndex;
  gSelectionState.selectedDifficulty = setup->difficulty;
  if (turnSlider) turnSlider->SetPosition(turnDuration);
  ShowDifficulty();
  RedrawAll();
}

void TSingleSelectionWindow::OnStartHeaderMsg(const netMessage& message) {
  if (!IsStartHeaderMessage(message) || !gGame) return;
  gGame->ResetState();
}

void TSingleSelectionWindow::OnHostCommandMsg(const netMessage& message) {
  const std::optional<int32_t> item = ReadLobbyWordMessage(message);
  // Only the items that the host may press for others go through; any other id is ignored.
  if (!item || !IsHostCommandItem(*item)) return;
  uiEvent command{};
  command.type = kEventCommand;
  command.subtype = kCommandClicked;
  command.itemId = *item;
  bool close = false;
  // Plays the host's press as if the button had been clicked here. The close flag is local and is
  // not looked at afterwards, so a mirrored command does not close this window by it.
  OnCommand(&command, &close, true);
}

void TSingleSelectionWindow::OnPlayerTableMsg(const netMessage& message) {
  const std::optional<playerTableMessage> table = ReadPlayerTableMessage(message);
  if (!table) return;
  UpdatePlayerNames();
  // Colours are cleared first, so a player whom the host's table no longer lists does not keep an
  // old one.
  for (playerSlot& record : slots.players) record.colour = -1;
  for (const playerSlot& sent : table->players) {
    if (sent.netId == 0) continue;
    playerSlot* local = slots.FindByNetId(sent.netId);
    // An unknown player is added and looked up again. When there is no room, local stays null and
    // the record is skipped.
    if (!local && slots.AddPlayer(sent.netId, sent.name)) local = slots.FindByNetId(sent.netId);
    if (local) *local = sent;
  }
  std::copy(std::begin(table->colours), std::end(table->colours), slots.colours);
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    const playerSlot& slot = SlotOf(colour);
    if (auto* handicap = dynamic_cast<button*>(FindWidget(kSlotHandicapFirst + colour))) {
      // The handicap is held to 0-2 before it picks a text, so a value outside does not reach past
      // those three names.
      const std::string name = ArrayTextOrEmpty(kArrayHandicaps + std::clamp<int>(slot.handicap, 0, 2));
      handicap->SendCommand(kCommandSetText, reinterpret_cast<intptr_t>(name.c_str()));
    }
  }
  UpdateSlotNames();
  UpdatePlayerNames();
  // While the list is still arriving the table is only stored, and no hero lists or flags are
  // built for it.
  if (!receiving) {
    BuildHeroLists();
    ShowTeamFlags(false);
    RedrawAll();
  }
}

// --- Hero, bonus and town of a slot ---

void TSingleSelectionWindow::OnRequestHeroFaceMsg(const netMessage& message, bool fromHandler) {
  if (!IsHost()) return;
  const std::optional<int32_t> direction = ReadLobbyWordMessage(message);
  // The slot is found by the sender's id and not by a colour in the message, so a client can step
  // only its own hero.
  playerSlot* holder = slots.FindByNetId(message.senderId);
  if (!direction || !IsHeroStep(*direction) || !holder || !IsLobbyColour(holder->colour)) return;
  CycleHero(*direction, *holder);
  // Goes to every client, the one that asked included: it does not step by itself but waits for
  // this answer.
  SendLobbyPair(kLobbyHeroChoice, holder->colour, holder->heroIndex);
  if (!fromHandler && setupShown) DrawSlotRow(holder->colour, true);
}

void TSingleSelectionWindow::OnRequestHeroFaceReplyMsg(const netMessage& message, bool fromHandler) {
  const std::optional<lobbyPair> choice = ReadLobbyPairMessage(message);
  if (!choice || !IsLobbyColour(choice->first)) return;
  playerSlot* holder = slots.FindByColour(choice->first);
  // -1 is a valid choice besides the list's own indices: with a heroCount of 3, the values -1 to 2
  // pass.
  if (!holder || choice->second < -1 || choice->second >= holder->heroCount) return;
  holder->heroIndex = choice->second;
  if (!fromHandler && setupShown) DrawSlotRow(choice->first, true);
}

void TSingleSelectionWindow::OnSetAGRMsg(const netMessage& message, bool fromHandler) {
  const std::optional<lobbyPair> bonus = ReadLobbyPairMessage(message);
  // The colour is checked before SlotOf uses it to find the slot.
  if (!bonus || !IsLobbyColour(bonus->first) || !IsBonus(bonus->second)) return;
  SlotOf(bonus->first).bonus = bonus->second;
  if (!fromHandler && setupShown) DrawSlotRow(bonus->first, true);
}

void TSingleSelectionWindow::OnSetTownMsg(const netMessage& message, bool fromHandler) {
  const std::optional<lobbyPair> town = ReadLobbyPairMessage(message);
  if (!town || !IsLobbyColour(town->first) || !IsTownChoice(town->second)) return;
  // The last argument is the exact opposite of the condition under which the other slot handlers
  // draw their row.
  SetSlotTown(town->first, town->second, fromHandler || !setupShown);
}

void TSingleSelectionWindow::BroadcastHeroChoices() {
  for (int i = 1; i < kPlayerCount; ++i) {
    const playerSlot& record = slots.players[i];
    // Free slots and players without a colour have no hero to announce.
    if (record.netId == 0 || !IsLobbyColour(record.colour)) continue;
    SendLobbyPair(kLobbyHeroChoice, record.colour, record.heroIndex);
  }
}

// --- Senders ---

bool TSingleSelectionWindow::SendPlayerTable(int32_t netId) {
  netMessagePtr table = MakePlayerTableMessage(slots);
  sendTo(*table, netId, true);
  return true;
}

bool TSingleSelectionWindow::SendSetupInfo(int32_t netId) {
  if (!gGame) return false;
  netMessagePtr setup = MakeSetupInfoMessage(gGame->setup);
  return sendTo(*setup, netId, false);
}

void TSingleSelectionWindow::SendLobbyPair(int32_t type, int32_t first, int32_t second) {
  netMessagePtr message = MakeLobbyPairMessage(type, first, second);
  sendTo(*message, -1, false);
}

void TSingleSelectionWindow::SendLobbyWord(int32_t type, int32_t word) {
  netMessagePtr message = MakeLobbyWordMessage(type, word);
  sendTo(*message, -1, false);
}

// --- Chat and pings ---

void TSingleSelectionWindow::ShowChatLine(int32_t netId, const std::string& text, bool fromHandler) {
  // The name shown comes from the slot table and not from the message; a line from a machine
  // without a slot is dropped.
  const playerSlot* record = slots.FindByNetId(netId);
  if (!record) return;
  gChatLog.AddLine("%s: %s", record->name, text);
  // A line that arrives under another window is logged at once but appears only with the next
  // refresh.
  if (!fromHandler) RefreshChat();
}

void TSingleSelectionWindow::SendChat(int32_t netId, const std::string& text) {
  const std::string pingWord = GeneralTextOrEmpty(kTextPingWord);
  // A line that is nothing but the ping word, in upper or lower case, is sent as a ping and not
  // logged. The test for an empty word keeps an empty line from matching when the text is missing.
  if (!pingWord.empty() && strcasecmp(text.c_str(), pingWord.c_str()) == 0) {
    sendTo(*MakeLobbyWordMessage(kLobbyPing, GetTickCount()), netId, false);
    return;
  }
  // The sender's own line is logged here, with its own name in front, before it goes out.
  gChatLog.AddLine("%s: %s", gOwnNetName, text);
  RefreshChat();
  sendTo(*MakeChatMessage(text), netId, false);
}

void TSingleSelectionWindow::OnPingMsg(const netMessage& message, bool) {
  const std::optional<int32_t> sent = ReadLobbyWordMessage(message);
  if (!sent) return;
  // The time goes back unchanged, so the sender need not remember it.
  sendTo(*MakeLobbyWordMessage(kLobbyPingAnswer, *sent), message.senderId, false);
}

void TSingleSelectionWindow::OnPingResponseMsg(const netMessage& message, bool fromHandler) {
  const std::optional<int32_t> sent = ReadLobbyWordMessage(message);
  if (!sent) return;
  // Both times are from this machine's clock, so the two clocks need not agree: sent at 5000 and
  // answered at 5120 gives 120 milliseconds.
  const int32_t delay = GetTickCount() - *sent;
  ShowChatLine(message.senderId, FormatString(GeneralTextOrEmpty(kTextPingAnswer).c_str(), delay), fromHandler);
}

// --- Drops and the host ---

bool TSingleSelectionWindow::OnPlayerDroppedMsg(const netMessage& message) {
  const std::optional<int32_t> dropped = ReadLobbyWordMessage(message);
  if (!dropped) return false;
  // An id whose low 16 bits are all zero counts as the host too: 0x00030000 ends the lobby just as
  // lobbyHostId does.
  if ((*dropped & 0xFFFF) == 0 || *dropped == lobbyHostId) {
    bool cancel = false;
    return LeaveLobby(kHostLeft, &cancel);
  }
  std::string name;
  playerSlot* record = slots.FindByNetId(*dropped);
  if (record) {
    name = record->name;
    // Frees the slot: the name lists and hero messages skip a net id of 0.
    record->netId = 0;
    record->colour = -1;
    record->town = -1;
    record->heroIndex = -1;
  }
  for (std::unique_ptr<headerRequest>& request : headerRequests) {
    // Ends a running list exchange, so no more entries are sent to the machine that left and its
    // place is free for another.
    if (request && request->netId == *dropped) request.reset();
  }
  if (record) gChatLog.AddPlayerLeftMessage(pattern(kTextLeft).c_str(), name);
  UpdatePlayerNames();
  RefreshChat();
  UpdateSlotNames();
  RedrawAll();
  return false;
}

void TSingleSelectionWindow::OnHostGoneMsg() {
  // This machine takes over as host. It tells the others, shows its own list, and then opens a new
  // list exchange with each remaining player, as if all had just arrived.
  lobbyHostId = gOwnNetId;
  gChatLog.AddSystemMessage("%s", GeneralTextOrEmpty(kTextHostGone));
  RefreshChat();
  SendLobbyWord(kLobbyNewHost, gOwnNetId);
  listScanned = false;
  listShown = false;
  noSavedGamesNotice = 0;
  receiving = false;
  ShowChatText(true);
  ShowScenarioList();
  listComplete = true;
  topRow = 0;
  if (gGame) turnDuration = gGame->setup.turnDurationIndex;
  SelectEntry(0, false);
  SetSliderCount();
  MoveSlider();
  for (const playerSlot& record : slots.players) {
    // This machine needs no list from itself, and a player with an exchange already open does not
    // get a second one.
    if (record.netId == 0 || record.netId == gOwnNetId || FindHeaderRequest(record.netId)) continue;
    const int free = FindFreeHeaderRequestSlot();
    if (free < 0) break;
    headerRequests[free] = std::make_unique<headerRequest>();
    headerRequests[free]->netId = record.netId;
    // Carries entryCount, so it goes out only after ShowScenarioList has run.
    netMessagePtr init = MakeHeaderInfoInitMessage(
        headerInfoInitMessage{entryCount, static_cast<uint8_t>(loadMode ? 1 : 0), version});
    sendTo(*init, record.netId, false);
  }
  ShowMainButtons();
  RedrawAll();
}

void TSingleSelectionWindow::OnNewHostMsg(const netMessage& message) {
  const std::optional<int32_t> named = ReadLobbyWordMessage(message);
  if (!named) return;
  // Set before anything else, because later requests and confirmations go to this id.
  lobbyHostId = *named;
  // Back to the state before a list has come: nearly all lobby messages are dropped until the new
  // host announces its list and completes it.
  listComplete = false;
  listReady = false;
  receiving = true;
  ShowChatText(false);
  topRow = 0;
  selectedRow = 0;
  descending = 1;
  sortKey = 0;
  HideScenarioList();
  HideSetupPanel();
  const playerSlot* record = slots.FindByNetId(*named);
  // The new host may have no slot here, in which case a row of question marks stands for its name.
  gChatLog.AddSystemMessage(pattern(kTextNewHost).c_str(), record ? record->name : std::string(kUnknownHost));
  RefreshChat();
  RedrawAll();
}

bool TSingleSelectionWindow::OnIncompatibleVersionMsg(const incompatibleVersionMessage& refusal) {
  bool cancel = false;
  // The flag set here is a local one, so callers set their own cancel before they return this
  // answer.
  return LeaveLobby(FormatIncompatibleVersionText(refusal.text, version, refusal.version), &cancel);
}

// --- The start ---

bool TSingleSelectionWindow::OnStartMsg(bool* cancel) {
  // The start message brings no game itself. This waits for the host's next message and puts it
  // through the same checks as any other; if none comes, the lobby stays open.
  netMessagePtr next = NetworkPlay().AwaitLobbyHost(lobbyHostId);
  if (!next) return false;
  return OnNetMessage(std::move(next), cancel);
}

bool TSingleSelectionWindow::OnGameTransmitInitMsg(const netMessage& message, bool* cancel) {
  if (!gGame) return false;
  listComplete = true;
  const playerSlot* local = GetLocalSlot();
  // A player without a colour has no side in the game about to come, so it leaves before anything
  // is received.
  if (local && !IsLobbyColour(local->colour)) return LeaveLobby(GeneralTextOrEmpty(kTextNoColour), cancel);
  const std::optional<transferStartMessage> start = ReadTransferStart(message, kMaxSavedGameBytes);
  // The message's colour indexes gGame->players below, so it must be a lobby colour.
  if (!start || !IsLobbyColour(message.colour)) return false;
  ShowLoadProgress();
  gTurn.currentPlayerIndex = message.colour;
  gTurn.currentPlayer = &gGame->players[message.colour];
  // The slots go into the game before the file is received; the load further down then puts the
  // saved state in place.
  ApplySlotsToGame(false);
  bool loaded = gGame->ReceiveSavedGame(*start, message.colour, false);
  if (loaded) {
    // The week's and month's pending events are the transfer's.
    int32_t kept[std::size(gTurn.transferState)];
    std::copy(std::begin(gTurn.transferState), std::end(gTurn.transferState), kept);
    const std::string name = NetworkFileName(gPreferences.receivedGameName, sizeof gPreferences.receivedGameName);
    std::string problem;
    loaded = gGame->LoadGame(name.c_str(), false, &problem);
    // Put back whether or not the load succeeded, since LoadGame may have overwritten them.
    std::copy(std::begin(kept), std::end(kept), gTurn.transferState);
    if (!loaded) std::fprintf(stderr, "lobby: the received game does not load: %s\n", problem.c_str());
  }
  if (!loaded) {
    // The bar shown above has to be taken down on this path, before the requester appears.
    HideLoadProgress();
    return LeaveLobby(GeneralTextOrEmpty(kTextNetworkGameEnded), cancel);
  }
  // The file is the host's: only this machine's colour plays here.
  const int own = LocalColour();
  gOwnPlayerIndex = own;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    player& each = gGame->players[colour];
    // Set for one colour at most: if this machine plays colour 2, only player 2 gets 1, and only
    // when it is human.
    each.playsHere = colour == own && each.IsHuman() ? 1 : 0;
  }
  gTurn.ViewFrom(own);
  // Read after the load, so it names the player whose turn the received game holds.
  gNetTurnPlayer = gTurn.currentPlayerIndex;
  ClearNetTurnMark();
  SetTurnTimerFromSetup();
  return true;
}
