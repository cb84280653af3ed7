// The seer huts: the visit's dialogue over the hut's quest record and the
// reward a finished quest gives (the visit itself is declared with the
// other handlers in visit_handlers.h).
#pragma once

struct hero;
struct questRecord;

// Gives the quest's reward to the hero; a human is shown what does not fit
// (the creatures' join window), a computer player fits it itself.
void GiveQuestReward(const questRecord& quest, hero& visitor, bool human);
// The requester picture of the reward: its kind (-1 for none) and value.
int GetQuestRewardPictureKind(const questRecord& quest);
int GetQuestRewardPictureValue(const questRecord& quest, const hero& visitor);
