// The combat log's damage line: who did how much damage and how many of
// the victim perished.
#include "game/combat/combat_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"

namespace {

constexpr int kDamageSingularText = 377;
constexpr int kDamagePluralText = 378;
constexpr int kOnePerishesText = 379;
constexpr int kSomePerishText = 380;
constexpr int kMachineDestroyedText = 668;
constexpr int kCreatureText = 43;
constexpr int kCreaturesText = 44;

}  // namespace

// A wording of 1 picks the singular damage sentence, any other value the plural. The line is
// complete without losses: killed at 0 or below adds nothing, and a null source prints as empty
// text.
void combatManager::LogDamage(const char* source, int wording, int damage, const combatStack* victim, int killed) {
  std::string line =
      FormatString(GetGeneralText(wording == 1 ? kDamageSingularText : kDamagePluralText), source ? source : "", damage);
  if (killed > 0) {
    const char* name = nullptr;
    if (victim) {
      name = CreatureName(victim->creatureType, killed != 1);
    } else {
      // Without a victim stack the general word stands in for the creature's name, singular for
      // exactly one.
      name = GetGeneralText(killed == 1 ? kCreatureText : kCreaturesText);
    }
    if (!name) name = "";
    // Tested before the count, so a war machine gets its own sentence even when killed is 1.
    if (victim && victim->TestFlags(kStackWarMachine)) {
      line += FormatString(GetGeneralText(kMachineDestroyedText), name);
    } else if (killed == 1) {
      line += FormatString(GetGeneralText(kOnePerishesText), name);
    } else {
      line += FormatString(GetGeneralText(kSomePerishText), killed, name);
    }
  }
  AddLogLine(line);
}
