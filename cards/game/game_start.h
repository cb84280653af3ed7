// The start of every game (a fresh deal, the same deal again, a restored
// saved game or a challenge deal), the idle check that keeps the score box
// current and notices a won game, and the window title.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CGame;

// The product's name in the window title.
inline constexpr const char kProductTitle[] = "Corvelle CD Sample";

// Builds the game registered under the name (game_registry.h); any other
// name plays Klondike and makes the game choice Klondike's.
CGame* MakeGameNamed(std::string& name);
// The game choice whose Game menu item carries name; -1 when none does.
int16_t GameChoiceNamed(const std::string& name);

void StartAGame(uint8_t restoreSaved, uint8_t sameDeal);
void CheckIfScoreChanged();
// The title for the game in play (empty when the game has no name);
// finished counts the game as played already.
std::string MakeWindowTitle(bool finished);
void FixWindowTitle();
// After the statistics of a game: a comment on the win or the loss.
void PlayPostGameSound();
