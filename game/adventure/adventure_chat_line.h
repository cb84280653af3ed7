// The adventure map's chat line (item 38): the in-game chat field whose
// lines pass, in single-player games, through the map's chat commands, and
// whose solo-play word hands this machine's turns to the computer.
#pragma once

#include "game/net/chat_edit.h"

#include <string>

// The solo-play word, compared with the whole typed line.
inline constexpr const char* kSoloPlayWord = "wembut";

class CAdventurMapChatEdit : public CGameChatEdit {
 public:
  CAdventurMapChatEdit(int x, int y, int width, int height, int maxLength, int itemId);
  void SendText(const std::string& line, int colour) override;
  // The roll-over line under the field shows again.
  void Deactivate() override;
};

// The computer plays this machine's player from the next turn on, with the
// settings that keep its turns quick.
void StartSoloPlay();
