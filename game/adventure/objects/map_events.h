// Map events (invisible, fired by a stop on their cell) and event objects
// (visited): their guards, their message and the bundle of rewards and
// penalties they hand out, shown to a human as groups of pictures.
#pragma once

#include "game/state/map_point.h"
#include "game/ui/requester.h"

#include <string>
#include <vector>

class advManager;
struct hero;
struct mapCell;
struct rewardRecord;

// Cell word bits of a map event beyond its index (bits 0-9): the players it
// applies to (bit 10 + p), computers too (bit 18), gone once fired (bit 19).
inline constexpr int kMapEventOnceBit = 19;

// Adds the picture; an empty pending text becomes the title. Then the
// pictures are shown once eight are waiting.
void QueueRewardPicture(std::string& pending, const std::string& title, std::vector<RequesterPictureEntry>& pictures,
                        int kind, int value);
// With at least count pictures waiting, shows them under the pending text
// (eight to a requester) and empties both; else nothing.
void FlushRewardPictures(std::string& pending, std::vector<RequesterPictureEntry>& pictures, size_t count);
// Applies the record's rewards to the hero, showing a human what it gets
// under text first; the record is never changed. True when anything was
// given or taken.
bool GrantEventRewards(advManager& manager, const std::string& text, hero& visitor, mapCell* cell, mapPoint position,
                       bool human, const rewardRecord& record);
