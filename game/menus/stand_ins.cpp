// What the menus do of parts not built yet; each does the least said
// beside it.
#include "game/menus/stand_ins.h"

#include "game/ui/requester.h"

// No campaign briefing: nothing is shown, and the scenario goes on.
int RunCampaignBriefingToView() { return kRequesterAnswerCancel; }
