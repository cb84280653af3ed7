/*
 * Turns typed lines into network messages with a local echo in the chat log, and received lines
 * into log entries. SendChatMessage rejects bad colours, handles the ping word, then logs the line
 * before MakeChatMessage packs it for sending. ShowChatMessage does the receiving half. The "/me "
 * prefix is sent as typed, so sender and receiver each format it themselves.
 */
#include "game/state/chat_messages.h"

#include "game/net/chat_log.h"
#include "game/net/net_session.h"
#include "game/resources/text_tables.h"
#include "game/shell/timing.h"
#include "game/state/game.h"

#include <cstring>

namespace {

constexpr const char* kMePrefix = "/me ";
constexpr size_t kMePrefixLength = 4;
constexpr const char* kNobody = "???";

bool startsWithMe(const char* text) { return std::strncmp(text, kMePrefix, kMePrefixLength) == 0; }

std::string ownName() { return gGame ? gGame->GetPlayerName(gGame->GetLocalPlayerIndex()) : std::string(); }

std::string nameOf(int colour) {
  if (!gGame || colour < 0 || colour >= kPlayerCount) return kNobody;
  player& addressee = gGame->players[colour];
  return addressee.IsHuman() ? addressee.GetName() : std::string(kNobody);
}

}  // namespace

netMessagePtr MakeChatMessage(const std::string& text) {
  // The cut comes after any private mark was put in front, so the mark uses up part of the allowed
  // length.
  const std::string kept = text.substr(0, chatLog::kLineLength);
  std::vector<uint8_t> payload(kept.begin(), kept.end());
  payload.push_back(0);
  return MakeNetMessage(kNetMsgChat, payload);
}

void SendChatMessage(const std::string& text, int colour) {
  const bool everyone = colour == kColourEveryone;
  if (!everyone && (colour < 0 || colour >= kPlayerCount)) return;
  const char* pingWord = GetGeneralText(kTextPingWord);
  // Only an exact match of the whole line counts; if the text is missing, the line goes out as
  // ordinary chat.
  if (pingWord && text == pingWord) {
    if (everyone) {
      gChatLog.AddSystemMessage("%s", GeneralTextOrEmpty(kTextPingingAll));
    } else {
      gChatLog.AddSystemMessage(GeneralTextOrEmpty(kTextPingingOne).c_str(), nameOf(colour));
    }
    netMessagePtr ping = MakeNetWordMessage(kNetMsgPing, GetTickCount());
    SendMessageToPlayer(*ping, colour, false);
    return;
  }
  std::string sent = text;
  if (everyone) {
    if (startsWithMe(text.c_str())) {
      gChatLog.AddLine("%s %s", ownName(), text.c_str() + kMePrefixLength);
    } else {
      gChatLog.AddLine("%s: %s", ownName(), text);
    }
  } else {
    gChatLog.AddLine("%s: (%s:%s) %s", ownName(), GeneralTextOrEmpty(kTextPrivateTo), nameOf(colour), text);
    char marked[chatLog::kFormatBuffer];
    FormatInto(marked, sizeof marked, "(%s) %s", GeneralTextOrEmpty(kTextPrivateMark), text);
    // The mark now comes first, so a private "/me " line is no longer recognised as one and shows
    // as plain text.
    sent = marked;
  }
  netMessagePtr message = MakeChatMessage(sent);
  SendMessageToPlayer(*message, colour, false);
}

void ShowChatMessage(const char* text, int colour) {
  // The colour indexes the player names: a header that names none shows
  // nothing.
  if (!text || !gGame || colour < 0 || colour >= kPlayerCount) return;
  const std::string name = gGame->GetPlayerName(colour);
  if (startsWithMe(text)) {
    gChatLog.AddLine("%s %s", name, text + kMePrefixLength);
  } else {
    gChatLog.AddLine("%s: %s", name, text);
  }
}
