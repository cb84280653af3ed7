// The lobby on loopback with a fake clock: this process hosts the session
// and a raw peer plays the other machine, as a client of the lobby or (the
// window told that the peer hosts) as its host. The host's paced list
// exchange, the lobby state a confirmed client gets, a refused version,
// drops, a change of host, and every message a lobby must refuse.
#include "game/menus/lobby_chat.h"
#include "game/menus/lobby_messages.h"
#include "game/menus/selection_window.h"

#include "game/net/chat_log.h"
#include "game/adventure/host_wait_dialog.h"

#include "game/net/net_game_hooks.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/net/sk_net_play.h"
#include "game/resources/text_tables.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/state/network_play.h"
#include "game/state/transfer_messages.h"
#include "game/ui/button.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/menus/selection_fixture.h"
#include "tests/net/hosted_game.h"
#include "tests/net/chat_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {


class LobbyFlowTest : public SelectionFixture {
 protected:
  void SetUp() override {
    SelectionFixture::SetUp();
    gChatLog.Clear();
    hosted = std::make_unique<net_testing::HostedGame>();
    ASSERT_TRUE(hosted->ready());
    skPlayerInfo other;
    ASSERT_EQ(gNetPlay->GetPlayerInfo(static_cast<skSlot>(1), other), 0);
    peer = static_cast<int32_t>(other.id);
    own = gOwnNetId.load();
    gOwnNetName = "Hostess";
  }
  void TearDown() override {
    hosted.reset();
    gChatLog.Clear();
    SelectionFixture::TearDown();
  }

  // The peer sends the message; it is taken off this machine's queue and
  // handed to the lobby. The lobby's answer.
  bool deliver(TSingleSelectionWindow& window, netMessagePtr message, bool* cancel = nullptr) {
    message->senderId = peer;
    message->colour = -1;
    EXPECT_TRUE(hosted->Peer().SendPacket(kPacketData, static_cast<uint32_t>(own), static_cast<uint32_t>(peer),
                                          NetMessageBytes(*message)));
    netMessagePtr arrived;
    for (int tries = 0; tries < 400 && !arrived; ++tries) {
      net_testing::PollNetwork();
      gNetMessenger->ReceiveAll();
      arrived = gNetMessenger->NextMessage(true);
    }
    EXPECT_TRUE(arrived);
    bool cancelled = false;
    const bool ended = window.OnNetMessage(std::move(arrived), cancel ? cancel : &cancelled);
    return ended;
  }
  // A message made on this machine (a drop, the host's leaving).
  bool local(TSingleSelectionWindow& window, bool* cancel) {
    return window.OnNetMessage(gNetMessenger->NextMessage(true), cancel);
  }
  // What reached the peer since the last look, inflated.
  std::vector<netMessage> sent() {
    std::vector<netMessage> taken;
    for (netMessage& message : hosted->Take()) {
      if (message.IsCompressed()) {
        netMessagePtr inflated = netMessenger::Decompress(message);
        EXPECT_TRUE(inflated);
        if (inflated) taken.push_back(*inflated);
      } else {
        taken.push_back(std::move(message));
      }
    }
    return taken;
  }
  static std::vector<int32_t> types(const std::vector<netMessage>& messages) {
    std::vector<int32_t> list;
    for (const netMessage& message : messages) list.push_back(message.type);
    return list;
  }
  // The window treats the peer as the lobby's host.
  void peerHosts(TSingleSelectionWindow& window) {
    window.lobbyHostId = peer;
    window.slots.AddPlayer(peer, "Peer");
  }

  std::unique_ptr<net_testing::HostedGame> hosted;
  int32_t peer = 0;
  int32_t own = 0;
};

newPlayerMessage arrival(int32_t id, const char* version) { return newPlayerMessage{id, "Guest", version}; }

// The client's wait after the host's start, as the program runs it.
class hostWaitPlay : public networkPlay {
 public:
  netMessagePtr AwaitLobbyHost(int32_t hostNetId) override { return RunHostWait(hostNetId); }
};

std::string requesterText() {
  heroWindow* requester = GetRequesterWindow();
  if (!requester) return "";
  for (widget* w : requester->ownedWidgets) {
    if (auto* text = dynamic_cast<textWidget*>(w)) return text->GetText();
  }
  return "";
}

}  // namespace

// A newcomer gets the count and the table, then the list five entries at
// a time at most every 75 ms, each as its file name; asked entries come
// whole (once however often asked); its confirmation brings the lobby's
// state, after which the host forgets the exchange.
TEST_F(LobbyFlowTest, TheHostServesTheListPacedAndThenTheLobbysState) {
  TSingleSelectionWindow window(kSelectNewGame);
  ASSERT_TRUE(window.IsHost());
  ASSERT_TRUE(window.listComplete);
  const int count = window.entryCount;
  ASSERT_GT(count, 0);
  sent();
  deliver(window, MakeNewPlayerMessage(arrival(peer, "1.2")));
  ASSERT_NE(window.slots.FindByNetId(peer), nullptr);
  ASSERT_NE(window.FindHeaderRequest(peer), nullptr);
  std::vector<netMessage> first = sent();
  ASSERT_EQ(types(first), (std::vector<int32_t>{kLobbyHeaderInfoInit, kLobbyPlayerTable}));
  const std::optional<headerInfoInitMessage> init = ReadHeaderInfoInitMessage(first[0]);
  ASSERT_TRUE(init);
  EXPECT_EQ(init->count, count);
  EXPECT_EQ(init->version, "1.2");
  EXPECT_EQ(net_testing::ChatLines().size(), 1u);

  std::vector<int32_t> names;
  bool done = false;
  for (int pass = 0; pass < 100 && !done; ++pass) {
    window.ServiceHeaderExchange();
    const std::vector<netMessage> batch = sent();
    int entries = 0;
    for (const netMessage& message : batch) {
      if (message.type == kLobbyMapFileName) {
        ++entries;
        names.push_back(ReadMapFileNameMessage(message)->index);
      } else {
        ASSERT_EQ(message.type, kLobbyRequestConfirm);
        done = true;
      }
    }
    EXPECT_LE(entries, kEntriesPerPass);
    // Nothing more until 75 ms have passed.
    net_testing::FakeClock::Advance(kPassIntervalMs - 1);
    window.ServiceHeaderExchange();
    EXPECT_TRUE(sent().empty());
    net_testing::FakeClock::Advance(1);
  }
  ASSERT_TRUE(done);
  ASSERT_EQ(static_cast<int>(names.size()), count);
  for (int i = 0; i < count; ++i) EXPECT_EQ(names[static_cast<size_t>(i)], i);

  // Asked twice, one entry comes once, whole; an index outside is not
  // served.
  deliver(window, MakeLobbyWordMessage(kLobbyHeaderRequest, 0));
  deliver(window, MakeLobbyWordMessage(kLobbyHeaderRequest, 0));
  deliver(window, MakeLobbyWordMessage(kLobbyHeaderRequest, count));
  window.ServiceHeaderExchange();
  const std::vector<netMessage> answer = sent();
  ASSERT_EQ(types(answer), (std::vector<int32_t>{kLobbyHeaderInfo, kLobbyRequestConfirm}));
  const std::optional<headerInfoMessage> whole = ReadHeaderInfoMessage(answer[0]);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->entry.fileName, window.entries[0].fileName);
  EXPECT_EQ(whole->entry.header.name, window.entries[0].header.name);

  deliver(window, MakeLobbyEmptyMessage(kLobbyHeaderConfirm));
  const std::vector<netMessage> state = sent();
  const std::vector<int32_t> stateTypes = types(state);
  ASSERT_GE(stateTypes.size(), 6u);
  EXPECT_EQ(std::vector<int32_t>(stateTypes.begin(), stateTypes.begin() + 6),
            (std::vector<int32_t>{kLobbyHeaderInfoEnd, kLobbySizeFilter, kLobbyScroll, kLobbySetupInfo,
                                  kLobbyHostCommand, kLobbyPlayerTable}));
  // Neither panel is shown: only the difficulty is commanded.
  EXPECT_EQ(ReadLobbyWordMessage(state[4]), kSelectionDifficultyFirst + world->setup.difficulty);
  for (size_t i = 6; i < stateTypes.size(); ++i) EXPECT_EQ(stateTypes[i], kLobbyHeroChoice);
  window.ServiceHeaderExchange();
  EXPECT_EQ(window.FindHeaderRequest(peer), nullptr);
  // A confirmation from a machine the host serves no list to changes nothing.
  deliver(window, MakeLobbyEmptyMessage(kLobbyHeaderConfirm));
  EXPECT_TRUE(sent().empty());
}

// A machine of version 1.1 is told the host's version and text and leaves
// nothing on the host; one that leaves later has its record emptied.
TEST_F(LobbyFlowTest, AnOlderVersionIsRefusedAndALeavingClientIsForgotten) {
  TSingleSelectionWindow window(kSelectNewGame);
  sent();
  deliver(window, MakeNewPlayerMessage(arrival(peer, "1.1")));
  const std::vector<netMessage> refusal = sent();
  ASSERT_EQ(types(refusal), (std::vector<int32_t>{kLobbyIncompatible}));
  const std::optional<incompatibleVersionMessage> told = ReadIncompatibleVersionMessage(refusal[0]);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->version, "1.2");
  EXPECT_EQ(told->text, std::string(GeneralTextOrEmpty(666)).substr(0, 80));
  EXPECT_EQ(window.slots.FindByNetId(peer), nullptr);
  EXPECT_EQ(window.FindHeaderRequest(peer), nullptr);
  EXPECT_TRUE(net_testing::ChatLines().empty());

  deliver(window, MakeNewPlayerMessage(arrival(peer, "1.20")));
  ASSERT_NE(window.slots.FindByNetId(peer), nullptr);
  gNetMessenger->QueuePlayerDropped(peer);
  bool cancel = false;
  EXPECT_FALSE(local(window, &cancel));
  EXPECT_EQ(window.slots.FindByNetId(peer), nullptr);
  EXPECT_EQ(window.FindHeaderRequest(peer), nullptr);
  EXPECT_EQ(net_testing::ChatLines().size(), 2u);
}

// A raw client sends what only the host may send, and a 1040 naming
// another machine: every one is refused with a line on standard error and
// the lobby stays as it was.
TEST_F(LobbyFlowTest, AClientCannotSpeakForTheHost) {
  TSingleSelectionWindow window(kSelectNewGame);
  deliver(window, MakeNewPlayerMessage(arrival(peer, "1.2")));
  const gameSetup before = world->setup;
  const int selected = window.selectedRow;
  const int sizeFilter = window.sizeFilter;
  const playerSlot guest = *window.slots.FindByNetId(peer);
  gameSetup changed = before;
  changed.turnDurationIndex = 3;
  changed.difficulty = 4;
  playerSlotTable table;
  table.players[0].netId = peer;
  table.players[0].colour = 0;
  std::vector<netMessagePtr> messages;
  messages.push_back(MakeSetupInfoMessage(changed));
  messages.push_back(MakePlayerTableMessage(table));
  messages.push_back(MakeLobbyWordMessage(kLobbyHostCommand, 109));
  messages.push_back(MakeLobbyPairMessage(kLobbySortOrder, 2, 1));
  messages.push_back(MakeLobbyWordMessage(kLobbySizeFilter, 144));
  messages.push_back(MakeLobbyPairMessage(kLobbyScroll, 1, 0));
  messages.push_back(MakeLobbyPairMessage(kLobbyHeroChoice, 0, 0));
  messages.push_back(MakeLobbyEmptyMessage(kLobbyStart));
  messages.push_back(MakeLobbyEmptyMessage(kLobbyHeaderInfoEnd));
  messages.push_back(MakeStartHeaderMessage(world->header));
  messages.push_back(MakeNewPlayerMessage(arrival(peer + 1, "1.2")));
  messages.push_back(MakeLobbyWordMessage(kLobbyNewHost, peer));
  messages.push_back(MakeLobbyPairMessage(kLobbyTown, (guest.colour + 1) % 8, 2));
  testing::internal::CaptureStderr();
  for (netMessagePtr& message : messages) {
    SCOPED_TRACE(message->type);
    bool cancel = false;
    EXPECT_FALSE(deliver(window, std::move(message), &cancel));
    EXPECT_FALSE(cancel);
  }
  const std::string refused = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(refused.begin(), refused.end(), '\n'), 13) << refused;
  EXPECT_EQ(world->setup.turnDurationIndex, before.turnDurationIndex);
  EXPECT_EQ(world->setup.difficulty, before.difficulty);
  EXPECT_EQ(window.selectedRow, selected);
  EXPECT_EQ(window.sizeFilter, sizeFilter);
  EXPECT_EQ(window.slots.FindByNetId(peer + 1), nullptr);
  EXPECT_EQ(window.slots.FindByNetId(peer)->colour, guest.colour);
  EXPECT_EQ(window.lobbyHostId, own);
}

// A client that holds the host's maps with their times reads them itself
// and asks for nothing before confirming; one that holds none asks for
// every entry, gets each whole and confirms once nothing is missing.
TEST_F(LobbyFlowTest, AClientReadsTheMapsItHoldsAndAsksForTheRest) {
  TSingleSelectionWindow window(kSelectNewGame);
  const std::vector<scenarioListEntry> hosts(window.entries.begin(), window.entries.begin() + window.entryCount);
  ASSERT_FALSE(hosts.empty());
  peerHosts(window);
  ASSERT_FALSE(window.IsHost());
  const int count = static_cast<int>(hosts.size());

  for (bool held : {true, false}) {
    SCOPED_TRACE(held);
    sent();
    deliver(window, MakeHeaderInfoInitMessage(headerInfoInitMessage{count, 0, "1.2"}));
    ASSERT_TRUE(window.receiving);
    for (int i = 0; i < count; ++i) {
      mapFileNameMessage named;
      named.index = i;
      named.fileName = held ? hosts[static_cast<size_t>(i)].fileName : "elsewhere" + std::to_string(i) + ".qzm";
      named.modified = static_cast<int32_t>(hosts[static_cast<size_t>(i)].modified);
      for (int colour = 0; colour < 8; ++colour) named.towns[colour] = colour % 2 ? 3 : -1;
      deliver(window, MakeMapFileNameMessage(named));
    }
    std::vector<netMessage> asked = sent();
    EXPECT_EQ(static_cast<int>(asked.size()), held ? 0 : count);
    for (const netMessage& message : asked) {
      EXPECT_EQ(message.type, kLobbyHeaderRequest);
      EXPECT_EQ(message.senderId, own);
    }
    if (!held) {
      // The first 1041 finds all missing and asks again; the entries
      // arrive whole, and the next 1041 is confirmed.
      deliver(window, MakeLobbyEmptyMessage(kLobbyRequestConfirm));
      EXPECT_EQ(static_cast<int>(sent().size()), count);
      for (int i = 0; i < count; ++i) {
        deliver(window, MakeHeaderInfoMessage(headerInfoMessage{i, hosts[static_cast<size_t>(i)]}));
      }
    }
    deliver(window, MakeLobbyEmptyMessage(kLobbyRequestConfirm));
    EXPECT_EQ(types(sent()), (std::vector<int32_t>{kLobbyHeaderConfirm}));
    deliver(window, MakeLobbyEmptyMessage(kLobbyHeaderInfoEnd));
    EXPECT_TRUE(window.listComplete);
    EXPECT_FALSE(window.receiving);
    ASSERT_EQ(window.entryCount, count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(window.entries[static_cast<size_t>(i)].fileName, hosts[static_cast<size_t>(i)].fileName);
      EXPECT_EQ(window.entries[static_cast<size_t>(i)].header.name, hosts[static_cast<size_t>(i)].header.name);
      // The host's default towns replace the file's.
      if (held) {
        EXPECT_EQ(window.entries[static_cast<size_t>(i)].setup.townType[1], 3);
      }
    }
  }
}

// The host may not make a client act on values outside its tables: a
// start by command, a list of 10^9 entries, a path for a name, an
// impossible hero choice or turn duration, indices outside the list.
TEST_F(LobbyFlowTest, AHostsValuesOutsideTheTablesChangeNothing) {
  TSingleSelectionWindow window(kSelectNewGame);
  const std::vector<scenarioListEntry> hosts(window.entries.begin(), window.entries.begin() + window.entryCount);
  peerHosts(window);
  const int count = window.entryCount;
  deliver(window, MakeHeaderInfoInitMessage(headerInfoInitMessage{count, 0, "1.2"}));
  for (int i = 0; i < count; ++i) {
    deliver(window, MakeHeaderInfoMessage(headerInfoMessage{i, hosts[static_cast<size_t>(i)]}));
  }
  deliver(window, MakeLobbyEmptyMessage(kLobbyHeaderInfoEnd));
  ASSERT_TRUE(window.listComplete);
  const std::vector<std::string> names = [&] {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(window.entries[static_cast<size_t>(i)].fileName);
    return list;
  }();
  const gameSetup before = world->setup;
  sent();

  playerSlotTable table;
  table.players[0].netId = peer;
  table.players[0].heroCount = 2;
  table.players[0].heroList[0] = 1;
  table.players[0].heroList[1] = 2;
  std::vector<uint8_t> tableBytes = NetMessageBytes(*MakePlayerTableMessage(table));
  tableBytes[20 + 28] = 40;  // the first record's hero choice
  gameSetup longTurns = before;
  longTurns.turnDurationIndex = 50;
  std::vector<netMessagePtr> messages;
  messages.push_back(MakeLobbyWordMessage(kLobbyHostCommand, kSelectionStart));
  messages.push_back(MakeHeaderInfoInitMessage(headerInfoInitMessage{1000000000, 0, "1.2"}));
  messages.push_back(MakeMapFileNameMessage(mapFileNameMessage{0, "../x", {}, 0}));
  messages.push_back(NetMessageFromBytes(tableBytes));
  messages.push_back(MakeSetupInfoMessage(longTurns));
  messages.push_back(MakeMapFileNameMessage(mapFileNameMessage{count, names[0], {}, 0}));
  messages.push_back(MakeHeaderInfoMessage(headerInfoMessage{-1, window.entries[0]}));
  messages.push_back(MakeLobbyPairMessage(kLobbyScroll, count + 3, 0));
  messages.push_back(MakeLobbyPairMessage(kLobbySortOrder, 9, 0));
  messages.push_back(MakeLobbyPairMessage(kLobbyHeroChoice, 2, 0));
  messages.push_back(MakeLobbyPairMessage(kLobbyBonus, 8, 1));
  messages.push_back(MakeLobbyPairMessage(kLobbyTown, 1, 9));
  for (netMessagePtr& message : messages) {
    SCOPED_TRACE(message->type);
    bool cancel = false;
    EXPECT_FALSE(deliver(window, std::move(message), &cancel));
  }
  EXPECT_EQ(window.entryCount, count);
  EXPECT_TRUE(window.listComplete);
  for (int i = 0; i < count; ++i) EXPECT_EQ(window.entries[static_cast<size_t>(i)].fileName, names[static_cast<size_t>(i)]);
  EXPECT_EQ(world->setup.turnDurationIndex, before.turnDurationIndex);
  EXPECT_EQ(window.slots.FindByNetId(peer)->heroIndex, -1);
  EXPECT_TRUE(sent().empty());
  // A chat line shows with its sender's name; from a machine without a
  // record it is not shown.
  deliver(window, MakeNetMessage(kLobbyChat, std::vector<uint8_t>{'h', 'i', 0}));
  ASSERT_EQ(net_testing::ChatLines().size(), 1u);
  EXPECT_EQ(net_testing::ChatLines().back(), "Peer: hi");
  window.slots.RemovePlayer(peer);
  deliver(window, MakeNetMessage(kLobbyChat, std::vector<uint8_t>{'h', 'o', 0}));
  EXPECT_EQ(net_testing::ChatLines().size(), 1u);
}

// A 1015 makes a client the host: it says so to all (1038) and gives
// every other machine the list again; a 1038 from a machine that is not
// the one named, or while the host is there, is refused.
TEST_F(LobbyFlowTest, AClientToldTheHostIsGoneTakesOver) {
  TSingleSelectionWindow window(kSelectNewGame);
  peerHosts(window);
  sent();
  gNetMessenger->QueueHostGone();
  bool cancel = false;
  EXPECT_FALSE(local(window, &cancel));
  EXPECT_TRUE(window.IsHost());
  // The new host's selection (1027) goes out too, with its slot table
  // (1039), to clients that take them only once their list is whole.
  std::vector<netMessage> told = sent();
  told.erase(std::remove_if(told.begin(), told.end(),
                            [](const netMessage& m) { return m.type == kLobbyScroll || m.type == kLobbyPlayerTable; }),
             told.end());
  ASSERT_EQ(types(told), (std::vector<int32_t>{kLobbyNewHost, kLobbyHeaderInfoInit}));
  EXPECT_EQ(ReadLobbyWordMessage(told[0]), own);
  EXPECT_EQ(ReadHeaderInfoInitMessage(told[1])->count, window.entryCount);
  EXPECT_NE(window.FindHeaderRequest(peer), nullptr);
  window.ServiceHeaderExchange();
  const std::vector<netMessage> again = sent();
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again.front().type, kLobbyMapFileName);
}

// The host leaving ends the lobby here with the player told; a machine
// without a colour when the game arrives leaves it.
TEST_F(LobbyFlowTest, TheHostsDepartureAndAMissingColourEndTheLobby) {
  {
    TSingleSelectionWindow window(kSelectNewGame);
    peerHosts(window);
    bool shown = false;
    screen.Then([&] { shown = gWindowManager->GetTopWindow() != &window; });
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
    gNetMessenger->QueuePlayerDropped(peer & ~0xFFFF);
    bool cancel = false;
    EXPECT_TRUE(local(window, &cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(shown);
    EXPECT_EQ(gNetMessenger, nullptr);
  }
}

TEST_F(LobbyFlowTest, AMachineWithoutAColourLeavesAsTheGameArrives) {
  TSingleSelectionWindow window(kSelectNewGame);
  peerHosts(window);
  ASSERT_NE(window.GetLocalSlot(), nullptr);
  window.GetLocalSlot()->colour = -1;
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  transferStartMessage start;
  start.size = 10;
  netMessagePtr transfer = MakeTransferStart(start);
  bool cancel = false;
  EXPECT_TRUE(deliver(window, std::move(transfer), &cancel));
  EXPECT_TRUE(cancel);
  EXPECT_EQ(gNetMessenger, nullptr);
}

// A bonus or town for a colour no network record plays reaches that
// colour's own record; a hero choice for it changes nothing.
TEST_F(LobbyFlowTest, AColourWithoutANetworkPlayerTakesItsBonusAndTownInItsOwnRecord) {
  TSingleSelectionWindow window(kSelectNewGame);
  peerHosts(window);
  for (playerSlot& record : window.slots.players) record.colour = -1;
  deliver(window, MakeLobbyPairMessage(kLobbyBonus, 5, kBonusGold));
  deliver(window, MakeLobbyPairMessage(kLobbyTown, 5, 2));
  deliver(window, MakeLobbyPairMessage(kLobbyHeroChoice, 5, 0));
  EXPECT_EQ(window.slots.colours[5].bonus, kBonusGold);
  EXPECT_EQ(window.slots.colours[5].town, 2);
  EXPECT_EQ(window.slots.colours[5].heroIndex, -1);
  for (const playerSlot& record : window.slots.players) EXPECT_EQ(record.heroIndex, -1);
}

// The chat panel: shown as the window opens, switched by item 128 (its
// caption saying what the switch brings) but not while the host's list
// arrives; a typed line is echoed and sent, the ping word in any case sends
// only a ping, and each answer shows with its own delay.
TEST_F(LobbyFlowTest, TheChatPanelTogglesSendsLinesAndPings) {
  TSingleSelectionWindow window(kSelectNewGame);
  EXPECT_TRUE(window.chatPanelShown);
  auto* toggleButton = dynamic_cast<button*>(window.FindWidget(kLobbyChatToggle));
  ASSERT_NE(toggleButton, nullptr);
  const auto caption = [&] { return toggleButton->GetCaption(); };
  EXPECT_EQ(caption(), GeneralTextOrEmpty(kTextChatPanelShown));
  uiEvent toggle = MakeCommand(kCommandClicked, kLobbyChatToggle);
  bool close = false;
  window.OnCommand(&toggle, &close, false);
  EXPECT_FALSE(window.chatPanelShown);
  EXPECT_EQ(caption(), GeneralTextOrEmpty(kTextChatPanelHidden));
  window.receiving = true;
  window.OnCommand(&toggle, &close, false);
  EXPECT_FALSE(window.chatPanelShown) << "not while the list arrives";
  window.receiving = false;
  window.OnCommand(&toggle, &close, false);
  EXPECT_TRUE(window.chatPanelShown);
  EXPECT_EQ(window.GetFocus(), kLobbyChatInput);

  window.slots.AddPlayer(peer, "Peer");
  sent();
  window.SendChat(-1, "hello");
  EXPECT_EQ(net_testing::ChatLines(), std::vector<std::string>{"Hostess: hello"});
  std::vector<netMessage> out = sent();
  ASSERT_EQ(types(out), std::vector<int32_t>{kLobbyChat});
  EXPECT_EQ(ReadNetMessageText(out[0]), "hello");

  for (const char* word : {"ping", "PiNg"}) {
    gChatLog.Clear();
    window.SendChat(-1, word);
    EXPECT_TRUE(net_testing::ChatLines().empty()) << word;
    out = sent();
    ASSERT_EQ(types(out), std::vector<int32_t>{kLobbyPing}) << word;
  }
  // Two answers of the peer, each with its own delay.
  const int32_t sentAt = ReadLobbyWordMessage(out[0]).value_or(0);
  net_testing::FakeClock::Advance(40);
  deliver(window, MakeLobbyWordMessage(kLobbyPingAnswer, sentAt));
  net_testing::FakeClock::Advance(25);
  deliver(window, MakeLobbyWordMessage(kLobbyPingAnswer, sentAt));
  const std::vector<std::string> lines = net_testing::ChatLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("40"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("65"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[0].rfind("Peer: ", 0), 0u);
}

// The text area shows the nine lines ending at the slider's line; the
// slider keeps its place when the count changes and puts its knob at
// p x track / (n - 1) + 16.
TEST_F(LobbyFlowTest, TheChatTextShowsNineLinesEndingAtTheSlidersLine) {
  TSingleSelectionWindow window(kSelectNewGame);
  for (int n = 1; n <= 12; ++n) gChatLog.AddLine("line %d", n);
  window.RefreshChat();
  const auto shown = [&] { return window.chatText->text; };
  EXPECT_EQ(shown(), "line 4\nline 5\nline 6\nline 7\nline 8\nline 9\nline 10\nline 11\nline 12");
  EXPECT_EQ(window.chatSlider->count, 12);
  EXPECT_EQ(window.chatSlider->GetPosition(), 11);
  OnChatSliderMoved(9, &window);
  EXPECT_EQ(shown(), "line 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9\nline 10");
  EXPECT_EQ(window.chatSlider->GetPosition(), 9);

  CChatSlider& knob = *window.chatSlider;
  const struct {
    int count;
    int position;
    int kept;
  } cases[] = {{20, 9, 9}, {5, 9, 4}, {1, 0, 0}};
  for (const auto& c : cases) {
    knob.SetPosition(c.position);
    knob.Reset(c.count);
    knob.SetPosition(knob.GetPosition());
    EXPECT_EQ(knob.GetPosition(), c.kept) << c.count;
    const int expected = c.count > 1 ? c.kept * knob.travel / (c.count - 1) + 16 : 16;
    EXPECT_EQ(knob.knobOffset, expected) << c.count;
  }
}

// The panel as the player sees it after thirty lines, each drawn over the
// last: no trace of an older line is left in the text area.
TEST_F(LobbyFlowTest, TheChatPanelAfterThirtyLines) {
  TSingleSelectionWindow window(kSelectNewGame);
  window.slots.AddPlayer(peer, "Peer");
  window.UpdatePlayerNames();
  std::string golden;
  screen.MoveTo(5, 5);
  screen.Then([&] {
    for (int n = 1; n <= 30; ++n) {
      gChatLog.AddLine("%s: line %d of the lobby's talk", n % 2 ? "Hostess" : "Peer", n);
      window.RefreshChat();
    }
    golden = screen.CompareWithGolden("lobby_chat_panel.png", 408, 100, 352, 300);
  });
  // Escape passes the input line and backs out.
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  EXPECT_EQ(golden, "");
}

// The host leaves while a client waits after its start: the wait ends, the
// client leaves the network game with the player told why, and the lobby
// ends backed out.
TEST_F(LobbyFlowTest, TheHostLeavingDuringTheWaitAfterItsStartEndsTheLobby) {
  hostWaitPlay waiting;
  SetNetworkPlay(&waiting);
  TSingleSelectionWindow window(kSelectNewGame);
  peerHosts(window);
  static net_testing::HostedGame* session;
  static testing_support::ScreenHarness* harness;
  static bool waited, peerLeft;
  static std::string told;
  session = hosted.get();
  harness = &screen;
  waited = peerLeft = false;
  told.clear();
  // The host's machine goes once the wait shows; the requester that
  // follows is read and answered.
  inputManager::SetEventSource([](uiEvent& event) {
    heroWindow* top = gWindowManager ? gWindowManager->GetTopWindow() : nullptr;
    if (!peerLeft && dynamic_cast<CHostWaitDlg*>(top)) {
      waited = true;
      peerLeft = true;
      session->Peer().Close();
    }
    if (GetRequesterWindow() && harness->Pending() == 0) {
      told = requesterText();
      harness->Key(kKeyReturn);
      harness->KeyUp(kKeyReturn);
    }
    net_testing::PollNetwork();
    if (gNetMessenger) gNetMessenger->ReceiveAll();
    return harness->NextScripted(event);
  });
  bool cancel = false;
  const bool ended = deliver(window, MakeLobbyEmptyMessage(kLobbyStart), &cancel);
  inputManager::SetEventSource([](uiEvent& event) { return harness->NextScripted(event); });
  SetNetworkPlay(nullptr);
  EXPECT_TRUE(waited) << "the client waited for its host";
  EXPECT_TRUE(ended);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(told, "Sorry, the host has left the game.");
  EXPECT_EQ(gNetMessenger, nullptr);
}
