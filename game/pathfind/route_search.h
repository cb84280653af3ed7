// What is known of the last route search from a hero, whichever path
// finder ran it (pathFinder::SearchFromHero).
#pragma once

#include <cstdint>

// valid: set as a search starts; the adventure map clears it when what a
// route depends on changes. complete: the search ran until its open list
// was empty, not only to its destination. The adventure map reads both to
// reuse its search from the current hero.
struct routeSearchState {
  int32_t valid = 0;
  int32_t complete = 0;
};
extern routeSearchState gRouteSearch;
