// The small text tables written from the kit's own words.
#include "tools/datakit/written_tables.h"

#include "game/state/campaign_state.h"
#include "tools/datakit/campaign_files.h"
#include "tools/datakit/kit_words.h"
#include "tools/datakit/names.h"

#include <iterator>

namespace datakit {
namespace {

// Each campaign's first narration and region text, by campaign id; the
// epilogue's after the last.
constexpr int kFirstNarration[kCampaignCount] = {0, 3, 7, 10, 13, 16, 20};
// Campaign 6 starts at 20, which leaves it narrations 20 to 22. CampaignDialogueRows writes the
// epilogue last, so a fourth scenario there would lose its row to it.
constexpr int kEpilogue = 23;
// Each campaign's first bonus text: three a scenario.
constexpr int kFirstBonusText[kCampaignCount] = {0, 9, 50, 21, 30, 38, 58};

// In the order of the first seven MineNameLines, since MineEventLines uses one index for both.
const char* const kResourceWords[] = {"wood", "mercury", "ore", "sulfur", "crystal", "gems", "gold"};


// What each campaign scenario's bonuses give, in the words of the rules
// that give them.
struct BonusText {
  // Zero-based key of a row. campaign also indexes kFirstBonusText, so it must stay below
  // kCampaignCount.
  int campaign, scenario, bonus;
  // CampaignBonusPicture works out the kind of gift by searching this sentence, so its wording
  // must keep the phrases tested there.
  std::string text;
};

std::string artifactGift(int artifact) { return "Your hero starts with the " + ArtifactName(artifact) + "."; }
std::string scrollGift(int spell) { return "Your hero carries a scroll of " + SpellName(spell) + "."; }
// The count must stay the first word, because the picture's caption is cut from it: 14 creatures
// give "14 troops". A count of 1 switches the verb to "joins".
std::string creatureGift(int creature, int count) {
  return std::to_string(count) + " " + CreatureName(creature, count != 1) + (count == 1 ? " joins" : " join") +
         " your hero.";
}
std::string garrisonGift(int creature, int count) {
  return std::to_string(count) + " " + CreatureName(creature, count != 1) + (count == 1 ? " guards" : " guard") +
         " your town.";
}
// level picks the word from kLevels, 1 to 3 for Basic to Expert; that word is what marks a skill
// for CampaignBonusPicture.
std::string skillGift(int skill, int level) {
  static const char* const kLevels[] = {"", "Basic", "Advanced", "Expert"};
  return std::string("Your hero starts with ") + kLevels[level] + " " + SkillName(skill) + ".";
}
// Only numbers below 17 are named: 2 gets its name, 23 counts as one of the town's own buildings
// and 32 as a creature dwelling. Each form ends in "built", which the picture looks for.
std::string buildGift(int building) {
  if (building < 17) return "Your town starts with its " + BuildingName(0, building) + " built.";
  if (building >= 30) return "Your town starts with one more creature dwelling built.";
  return "Your town starts with one of its own buildings built.";
}
std::string goldGift(int amount) { return "Your kingdom starts with " + std::to_string(amount) + " more gold."; }

// Builds the whole table anew on each call. Scenario 2 of campaigns 2 and 4 has two rows, the
// other scenarios three.
std::vector<BonusText> bonusTexts() {
  return {
      {0, 0, 0, artifactGift(6)},         {0, 0, 1, creatureGift(0, 14)},   {0, 0, 2, "Your kingdom starts with 5 more mercury, sulfur, crystal and gems."},
      {0, 1, 0, creatureGift(12, 1)},     {0, 1, 1, creatureGift(9, 3)},    {0, 1, 2, scrollGift(48)},
      {0, 2, 0, artifactGift(91)},        {0, 2, 1, artifactGift(34)},      {0, 2, 2, artifactGift(115)},
      {1, 0, 0, goldGift(10000)},         {1, 0, 1, garrisonGift(13, 2)},   {1, 0, 2, garrisonGift(41, 2)},
      {1, 1, 0, scrollGift(31)},          {1, 1, 1, scrollGift(16)},        {1, 1, 2, scrollGift(44)},
      {1, 2, 0, skillGift(2, 3)},         {1, 2, 1, artifactGift(13)},      {1, 2, 2, artifactGift(7)},
      {1, 3, 0, skillGift(5, 3)},         {1, 3, 1, "Your first towns start with their " + BuildingName(0, 0) + " built."},
      {1, 3, 2, buildGift(2)},
      {2, 0, 0, "You lead " + HeroName(117) + "."},  {2, 0, 1, "You lead " + HeroName(123) + "."},
      {2, 0, 2, "You lead a " + TownTypeName(7) + " hero chosen at random."},
      {2, 1, 0, creatureGift(93, 3)},     {2, 1, 1, creatureGift(95, 2)},   {2, 1, 2, creatureGift(97, 1)},
      {2, 2, 0, "You start as you ended the last scenario."}, {2, 2, 1, "You start as you ended the last scenario."},
      {3, 0, 0, artifactGift(98)},        {3, 0, 1, skillGift(2, 1)},       {3, 0, 2, goldGift(2500)},
      {3, 1, 0, garrisonGift(5, 35)},     {3, 1, 1, garrisonGift(33, 35)},  {3, 1, 2, garrisonGift(19, 35)},
      {3, 2, 0, artifactGift(36)},        {3, 2, 1, artifactGift(89)},      {3, 2, 2, artifactGift(124)},
      {4, 0, 0, scrollGift(55)},          {4, 0, 1, artifactGift(31)},      {4, 0, 2, creatureGift(42, 100)},
      {4, 1, 0, buildGift(32)},           {4, 1, 1, buildGift(0)},          {4, 1, 2, buildGift(23)},
      {4, 2, 0, "Your towns are " + TownTypeName(3) + " towns."},
      {4, 2, 1, "Your towns are " + TownTypeName(5) + " towns."},
      {5, 0, 0, scrollGift(24)},          {5, 0, 1, creatureGift(66, 1)},   {5, 0, 2, buildGift(22)},
      {5, 1, 0, artifactGift(55)},        {5, 1, 1, buildGift(21)},         {5, 1, 2, buildGift(18)},
      {5, 2, 0, artifactGift(104)},       {5, 2, 1, scrollGift(33)},        {5, 2, 2, creatureGift(59, 25)},
      {5, 3, 0, scrollGift(24)},          {5, 3, 1, artifactGift(56)},      {5, 3, 2, creatureGift(69, 3)},
      {6, 0, 0, artifactGift(98)},        {6, 0, 1, goldGift(5000)},        {6, 0, 2, creatureGift(20, 4)},
      {6, 1, 0, buildGift(2)},            {6, 1, 1, goldGift(5000)},        {6, 1, 2, creatureGift(23, 3)},
      {6, 2, 0, creatureGift(23, 3)},     {6, 2, 1, creatureGift(22, 6)},   {6, 2, 2, "Your kingdom starts with 12 more wood."},
  };
}

// Picked by scenario number modulo 4 in RegionRows and CampaignDialogueRows; both spell out the 4,
// so a change in length must reach them too.
const char* const kScenarioSteps[] = {
    "Gather your banners and take the first towns.",
    "The enemy answers: hold what you have won and press on.",
    "Strike at the heart of the enemy's land.",
    "The last battle: finish what was begun.",
};

}  // namespace

// Finds the row for the three numbers, then reads the kind of gift back out of its sentence. The
// first phrase that matches wins, so the order of the tests matters.
CampaignBonusLook CampaignBonusPicture(int campaign, int scenario, int bonus) {
  for (const BonusText& each : bonusTexts()) {
    if (each.campaign != campaign || each.scenario != scenario || each.bonus != bonus) continue;
    const std::string& t = each.text;
    const auto has = [&t](const char* part) { return t.find(part) != std::string::npos; };
    if (has("scroll of ")) return {"Scroll", 1};
    if (has("starts with the ")) return {"Artifact", 0};
    if (has(" your hero.") && !has("starts") && !has("carries")) return {t.substr(0, t.find(' ')) + " troops", 2};
    if (has(" your town.") && !has("starts")) return {t.substr(0, t.find(' ')) + " troops", 2};
    if (has("Basic ") || has("Advanced ") || has("Expert ")) return {"Skill", 3};
    // Must come before the test for "more ", which the dwelling sentence also contains; gold
    // precedes it for the same reason.
    if (has("built")) return {"Building", 4};
    if (has("gold")) return {"Gold", 5};
    if (has("more ")) return {"Resources", 5};
    // Tested before the plain "You lead ", which also matches this sentence and would take the
    // words after it for a hero's name.
    if (has("You lead a ")) return {"Random hero", 6};
    // "You lead " is 9 characters long, and taking 10 off the size also drops the full stop: "You
    // lead Name." has 14, so 4 characters from 9 on give "Name".
    if (has("You lead ")) return {t.substr(9, t.size() - 10), 6};
    if (has("towns are ")) {
      const size_t at = t.find("towns are ") + 10;
      return {t.substr(at, t.find(' ', at) - at), 6};
    }
  }
  // Reached when no row has these numbers, and also when the sentence matches no phrase, as with
  // "You start as you ended the last scenario."
  return {"Carry on", 7};
}

std::vector<std::string> VictoryConditionLines() {
  return {"Defeat all enemies",  "Find an artifact",      "Gather an army",   "Gather resources",
          "Upgrade a town",      "Build the grail structure", "Defeat a hero", "Capture a town",
          "Defeat a monster",    "Defeat all monsters",   "Flag all dwellings", "Bring an artifact home"};
}

std::vector<std::string> LossConditionLines() {
  return {"Lose all your towns and heroes", "Lose a town", "Lose a hero", "Time runs out"};
}

std::vector<std::string> MineNameLines() {
  return {"Lumber Camp", "Mercury Still", "Ore Quarry", "Sulfur Vent",
          "Crystal Grotto", "Gem Seam", "Gold Mine", "Abandoned Mine"};
}

std::vector<std::string> MineEventLines() {
  std::vector<std::string> lines;
  const std::vector<std::string> names = MineNameLines();
  for (int resource = 0; resource < 7; ++resource) {
    lines.push_back("You flag the " + Uncapitalised(names[static_cast<size_t>(resource)]) + ". It brings your kingdom " +
                    kResourceWords[resource] + " every day.");
  }
  lines.push_back("You flag the abandoned mine. Its new workers bring your kingdom its ore every day.");
  return lines;
}

// The loader skips line 0; line 1 + n is bonus text n.
std::vector<std::string> CampaignBonusLines(int count) {
  std::vector<std::string> lines(static_cast<size_t>(count), "No bonus.");
  lines[0] = "Campaign bonuses";
  for (const BonusText& bonus : bonusTexts()) {
    const size_t line = static_cast<size_t>(1 + kFirstBonusText[bonus.campaign] + 3 * bonus.scenario + bonus.bonus);
    if (line < lines.size()) lines[line] = bonus.text;
  }
  return lines;
}

// Row 0 a heading; row 1 + n the region of narration n.
std::vector<std::string> RegionRows(int count) {
  std::vector<std::string> rows(static_cast<size_t>(count), "The road ahead.");
  rows[0] = "Regions";
  for (int c = 0; c < kCampaignCount; ++c) {
    for (int s = 0; s < KitCampaignNamedScenarios(c); ++s) {
      // Campaign 1, scenario 2 gives 1 + 3 + 2 = 6, one more than its row in CampaignDialogueRows
      // because of the heading.
      const size_t row = static_cast<size_t>(1 + kFirstNarration[c] + s);
      if (row < rows.size()) rows[row] = KitCampaignScenarioName(c, s) + ": " + kScenarioSteps[s % 4];
    }
  }
  return rows;
}

// Row n: the narration's name, then what the narrator says.
std::vector<std::string> CampaignDialogueRows(int count) {
  std::vector<std::string> rows(static_cast<size_t>(count), "Narration\tThe tale goes on.");
  for (int c = 0; c < kCampaignCount; ++c) {
    for (int s = 0; s < KitCampaignNamedScenarios(c); ++s) {
      const size_t row = static_cast<size_t>(kFirstNarration[c] + s);
      if (row >= rows.size()) continue;
      std::string text = s == 0 ? KitCampaignDescription(c) + " " : "";
      text += kScenarioSteps[s % 4];
      rows[row] = KitCampaignScenarioName(c, s) + "\t" + text;
    }
  }
  // Needs at least 24 rows; a shorter table goes without the epilogue.
  if (kEpilogue < count) {
    rows[kEpilogue] = "Epilogue\tThe banners are furled, the roads are quiet, and the lands remember who held them.";
  }
  return rows;
}

// A heading, the single scenarios' eleven rows, a heading, the campaigns'
// eleven; cell 0 unused, then player name, scenario or campaign name, days
// and score.
std::vector<std::string> CampaignHighScoreRows() {
  std::vector<std::string> rows;
  for (int block = 0; block < 2; ++block) {
    const bool campaigns = block == 1;
    rows.push_back(campaigns ? "Campaigns\tPlayer\tCampaign\tDays\tScore" : "Scenarios\tPlayer\tScenario\tDays\tScore");
    for (int i = 0; i < 11; ++i) {
      // Days rise down the block while scores fall: campaigns run from 300 days and 1500 points to
      // 700 and 300, scenarios from 40 and 300 to 160 and 50.
      const int days = campaigns ? 300 + 40 * i : 40 + 12 * i;
      const int score = campaigns ? 1500 - 120 * i : 300 - 25 * i;
      // There are fewer campaigns than rows, so the modulo starts their names again from the
      // first.
      const std::string what = campaigns ? KitCampaignName(i % kCampaignCount) : ScenarioTitle(static_cast<unsigned>(71 + i));
      // The leading tab leaves cell 0 empty. Hero numbers run from 200 to 210 in the first block
      // and 211 to 221 in the second, so none repeats.
      rows.push_back("\t" + HeroName(200 + 11 * block + i) + "\t" + what + "\t" + std::to_string(days) + "\t" +
                     std::to_string(score));
    }
  }
  return rows;
}

// Line 0 a heading, line 1 the scrolling credits (lines broken by LF),
// line 2 the closing line.
std::vector<std::string> CreditsLines() {
  // The literals of the credits text join into one string, as no comma stands between them; a
  // comma would push the closing line from 2 to 3.
  return {"Credits",
          "Valdremoor\n\nDesign and programming\nThe Valdremoor developers\n\nPictures, sounds and texts\n"
          "Generated by the data kit\n\nTesting\nEvery player who reported a fault\n\nThank you for playing",
          "Press any key or click to return to the menu."};
}

}  // namespace datakit
