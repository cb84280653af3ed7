// The stand-ins the map objects' handlers call of rules built later.
#pragma once

#include "game/state/map_point.h"

struct hero;
struct skillSet;

// The trading post's market of resources; stands in until the market
// window is built, and trades nothing.
void OpenMarketAtTradingPost(hero& visitor);
// The artifact merchant's market over its stock (an index into the game's
// merchant stocks); stands in until the market window is built, and sells
// nothing.
void OpenMarketAtArtifactMerchant(hero& visitor, int stockIndex);
// The tavern on the map at the position (its rumour and the heroes for
// hire); stands in until the tavern dialog is built, and shows nothing.
void RunTavernAtObject(mapPoint position);
// The thieves guild's window at the guild level (99 on the map); stands in
// until the window is built, and shows nothing.
void RunThievesGuildWindow(int level);
// The university's window for the hero over the skills it teaches; stands
// in until the window is built, and teaches nothing.
void RunUniversityWindow(hero& visitor, skillSet& skills);
// The shipyard's window; stands in until the window is built, and answers
// the build button (30722).
int ShowShipyardWindow();
