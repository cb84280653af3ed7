// Stand-ins for what the menus call of parts built later, each with what
// it answers until its part is built.
#pragma once

// The campaign's briefing shown to look at from the adventure map; answers
// 111 when the player asks to play the scenario again.
int RunCampaignBriefingToView();
