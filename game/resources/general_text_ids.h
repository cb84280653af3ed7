// Lines of the general texts ("genrltxt.txt", game/resources/text_tables.h)
// that more than one place shows.
#pragma once

// Gives names to the numbers of individual lines in the general texts, so that code can ask for a
// line without repeating a bare number. The constants run in strictly rising order with gaps
// between them, and no number appears twice. Nothing here ties a constant to the wording it stands
// for, so if lines are inserted or removed in the table, the numbers after that point have to be
// changed by hand. Being inline constexpr, they can be included from many sources.
inline constexpr int kTextExperience = 3;
inline constexpr int kTextOr = 5;
inline constexpr int kTextPlayerDefeated = 6;
inline constexpr int kTextHeroLine = 16;
inline constexpr int kTextRecruit = 17;
inline constexpr int kTextFixedSlot = 22;
inline constexpr int kTextCreatures = 44;
inline constexpr int kTextAutoSaveName = 77;
inline constexpr int kTextGoldCaption = 88;
inline constexpr int kTextArtifactBonus = 91;
inline constexpr int kTextGoldBonus = 93;
inline constexpr int kTextRandomBonus = 95;
inline constexpr int kTextAnd = 142;
// The plural form has the lower number, 161 against 162 for the singular.
inline constexpr int kTextUnits = 161;
inline constexpr int kTextUnit = 162;
inline constexpr int kTextAfterDeal = 163;
inline constexpr int kTextBeforeDeal = 164;
inline constexpr int kTextGuardedBy = 203;
inline constexpr int kTextTwoOffers = 205;
inline constexpr int kTextSpellPoints = 206;
inline constexpr int kTextDifficulty = 219;
inline constexpr int kTextHelped = 261;
inline constexpr int kTextYourResources = 271;
inline constexpr int kTextNetworkGameEnded = 329;
inline constexpr int kTextCostPer = 347;
inline constexpr int kTextVisited = 353;
inline constexpr int kTextNotVisited = 354;
inline constexpr int kTextGift = 359;
inline constexpr int kTextAllies = 391;
inline constexpr int kTextEnemies = 392;
inline constexpr int kTextCannotJoin = 426;
inline constexpr int kTextComputerName = 469;
inline constexpr int kTextHostGone = 471;
inline constexpr int kTextMapDifficulty = 493;
inline constexpr int kTextPlayerDifficulty = 495;
inline constexpr int kTextScenarioName = 496;
inline constexpr int kTextDescription = 497;
inline constexpr int kTextVictory = 498;
inline constexpr int kTextLoss = 499;
inline constexpr int kTextTurnDuration = 522;
inline constexpr int kTextRandom = 523;
inline constexpr int kTextNoHero = 524;
