// The stand-ins the map objects' handlers call of rules built later.
#pragma once

struct hero;

// The factory's question before its window; stands in until the factory's
// own question is built, and answers yes without asking.
bool AskAtWarMachineFactory(hero& visitor);
// The shipyard's window; stands in until the window is built, and answers
// the build button (30722).
int ShowShipyardWindow();
