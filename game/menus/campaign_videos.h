// The campaign's videos with their narration: the spoken sample, and the
// dialogue text scrolling under the picture while the video-text option is
// on.
#pragma once

// The current scenario's video (or, with epilogue, the fixed epilogue)
// with its narration, the pointer hidden; all sound stops first.
void PlayCampaignVideo(bool epilogue);
// Narration index's sample and scrolling text over the video playing,
// until both are done or a key (but F4) or a button press stops them.
void PlayCampaignNarration(int index);

// The narration samples' names, in index order (24).
inline constexpr int kCampaignNarrationCount = 24;
const char* CampaignNarrationName(int index);
// First video and first narration of each campaign.
int CampaignFirstVideo(int campaignId);
int CampaignFirstNarration(int campaignId);
