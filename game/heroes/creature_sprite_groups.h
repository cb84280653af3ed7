// The groups of a creature's combat sprite ("<creature>.def") that the
// battle's sequences play and the screens that show a creature use.
#pragma once

inline constexpr int kGroupStanding = 2;
inline constexpr int kGroupWince = 3;
inline constexpr int kGroupDefend = 4;
inline constexpr int kGroupDeath = 5;
// The shooting groups: up, level, down.
inline constexpr int kGroupShootUp = 14;
inline constexpr int kGroupShootLevel = 15;
inline constexpr int kGroupShootDown = 16;
