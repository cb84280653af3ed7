// The numbers of the skill table: the four primary skills and the
// secondary skills the rules name, as indices of a hero's primary-skill
// and skill-level arrays, and the limits on a hero's secondary skills.
#pragma once

inline constexpr int kPrimarySkillAttack = 0;
inline constexpr int kPrimarySkillDefense = 1;
inline constexpr int kPrimarySkillPower = 2;
inline constexpr int kPrimarySkillKnowledge = 3;
inline constexpr int kPrimarySkillCount = 4;

inline constexpr int kSecondarySkillDiplomacy = 4;  // also lowers the price of surrender
inline constexpr int kSecondarySkillMorale = 6;
inline constexpr int kSecondarySkillWisdom = 7;
inline constexpr int kSecondarySkillLuck = 9;
inline constexpr int kSecondarySkillBallistics = 10;
inline constexpr int kSecondarySkillEagleEye = 11;
inline constexpr int kSecondarySkillNecromancy = 12;
inline constexpr int kSecondarySkillTactics = 19;
inline constexpr int kSecondarySkillArtillery = 20;
inline constexpr int kSecondarySkillCount = 28;

// A hero knows at most eight secondary skills, each at level 1-3.
inline constexpr int kMaxKnownSkills = 8;
inline constexpr int kMaxSkillLevel = 3;
