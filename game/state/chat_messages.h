// Chat between the players of a network game: sending a typed line (to
// everyone or to one colour, or a ping when it is the ping word) with its
// echo in the chat log, and showing a received line under the name of the
// colour that sent it.
#pragma once

#include "game/net/net_message.h"

#include <string>

// General texts of the chat.
inline constexpr int kTextPingWord = 73;
inline constexpr int kTextPingingOne = 74;
inline constexpr int kTextPingingAll = 75;
inline constexpr int kTextPrivateMark = 474;
inline constexpr int kTextPrivateTo = 475;

// A typed line for the colour (0-7, or 127 for everyone): the ping word
// sends a ping instead and says so in the log; otherwise the line is
// echoed in the log and sent as a chat message (1004).
void SendChatMessage(const std::string& text, int colour);
// A line received from the colour (or a ping's answer): "Name: text", or
// "Name text" for "/me text". A colour outside 0-7 names nobody and shows
// nothing.
void ShowChatMessage(const char* text, int colour);
// The chat message (1004) carrying at most 127 characters of the text, its
// total length 20 + the text's length + 1.
netMessagePtr MakeChatMessage(const std::string& text);
