// One of the kit's scenarios played headless: the computer's first colour
// against a person at this machine, whose windows the test answers.
#pragma once

#include "game/ai/ai_player.h"
#include "game/ai/computer_services.h"
#include "tests/adventure/kit_game_fixture.h"

namespace ai_testing {

// Makes the colour the one whose turn it is, each of its heroes with its
// full movement for the day.
inline void GiveTurnTo(int colour) {
  game& g = *gGame;
  gTurn.currentPlayerIndex = colour;
  gTurn.currentPlayer = &g.players[colour];
  gTurn.currentPlayerBit = 1 << colour;
  player& p = g.players[colour];
  for (int i = 0; i < p.heroCount; ++i) {
    hero& h = g.heroes[p.heroes[i]];
    h.maxMovement = h.movementLeft = h.GetMaxMovementNow();
  }
}

class ComputerAgainstPerson : public adventure_testing::KitGame {
 public:
  static constexpr int kComputer = 0;
  static constexpr int kPerson = 1;

  explicit ComputerAgainstPerson(const char* scenario) : KitGame(scenario) {}
  void SetUp() override {
    KitGame::SetUp();
    gAIPlayer = &ai;
    ConnectComputerPlayer();
    gPreferences.hideOtherMoves = 1;
    player& computer = g().players[kComputer];
    computer.human = 0;
    computer.playsHere = 0;
    player& person = g().players[kPerson];
    g().eliminated[kPerson] = 0;
    person.human = 1;
    person.playsHere = 1;
    gTurn.localPlayerBit = 1 << kPerson;
    gTurn.viewPlayerIndex = kPerson;
  }
  void TearDown() override {
    DisconnectComputerPlayer();
    gAIPlayer = nullptr;
    KitGame::TearDown();
  }
  // The computer's turn as the turn flow starts it, the person answering
  // the first windows it shows with Return at once.
  void playComputerTurn(int answers) {
    GiveTurnTo(kComputer);
    screen.ClearScript();
    for (int i = 0; i < answers; ++i) {
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    }
    g().StartPlayerTurn();
    ComputerPlayer().RunTurn(kComputer);
  }

  aiPlayer ai;
};

}  // namespace ai_testing
