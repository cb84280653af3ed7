// Creature banks and the guarded treasures that work like them: the visit
// asks whether to attack, the guards are fought with a seed drawn from the
// object's position (alike on every machine), and a victory pays out the
// treasure with one summary message and marks the object looted.
#include "game/adventure/adv_manager.h"
#include "game/adventure/map_screens.h"
#include "game/adventure/map_services.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/random.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/resource_kinds.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs a visit to a guarded treasure from the question to the payout. Three entry functions decide
// whether the visitor attacks, by asking a human or by the computer's valuation, and hand over to
// FightCreatureBank. That starts the battle on the guards in the bank's record, then shows the
// summary, pays out and sets the looted bit in the cell. The entry functions differ in whether
// they check for looting and mark the team before or after the question, which decides what a
// player learns by declining.
constexpr int kLootedBit = 25;
constexpr int kTextBankQuestion = 32;
constexpr int kTextBankEmpty = 33;
constexpr int kTextBankSummary = 34;
constexpr int kTextArtifactItem = 45;
constexpr int kTextHoardQuestion = 47;
constexpr int kGeneralTextLastItem = 142;
constexpr int kGeneralTextHoardEmpty = 425;

// The same bit tells the cell texts that the guards are beaten, so both places must agree on its
// number.
bool isLooted(const mapCell& cell) { return BitsOf(cell.value, kLootedBit, 1) != 0; }

// Bits 5-12 of the cell's value word take the visitor's team.
void recordVisitingTeam(mapCell& cell, const hero& visitor) {
  uint16_t low = static_cast<uint16_t>(cell.value & 0xFFFF);
  SetAlliedPlayerBits(&low, static_cast<uint16_t>(visitor.owner));
  cell.value = (cell.value & 0xFFFF0000u) | low;
}

// The guard kind worth the most to the computer (the earlier slot on a
// tie); -1 when none is worth anything.
int strongestGuard(const armyGroup& guards) {
  // Only the value of a single creature counts, not the size of its stack: one guard worth 500 is
  // chosen over a hundred worth 80. Slots whose type has no traits are passed over.
  int best = -1;
  int bestValue = 0;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    const creatureTraits* traits = GetCreatureTraits(guards.type[slot]);
    if (traits && traits->aiValue > bestValue) {
      best = guards.type[slot];
      bestValue = traits->aiValue;
    }
  }
  return best;
}

// The last item is joined by general text 142 instead of a comma, so three items become the first,
// a comma, the second, that text and the third. A single item stands alone, and no items give an
// empty string.
std::string joinItems(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? GeneralTextOrEmpty(kGeneralTextLastItem) : std::string(", ");
    out += items[i];
  }
  return out;
}

// Builds pictures and words side by side from the bank's record, in the order creatures,
// artifacts, resources, so that the two match. It only reports; payOut does the giving and must
// cover the same contents.
void showSummary(const creatureBank& bank, int guardTotal, int strongest) {
  std::vector<RequesterPictureEntry> pictures;
  std::vector<std::string> items;
  if (bank.rewardCount > 0) {
    pictures.push_back({kPictureCreature, bank.rewardCreature});
    const char* name = CreatureNameOrEmpty(bank.rewardCreature, bank.rewardCount != 1);
    items.push_back(FormatString("%d %s", bank.rewardCount, name));
  }
  for (const int32_t artifact : bank.artifacts) {
    pictures.push_back({kPictureArtifact, artifact});
    const char* name = ArtifactName(artifact);
    items.push_back(FormatString(AdventureEventText(kTextArtifactItem).c_str(), name ? name : ""));
  }
  for (int resource = 0; resource <= kResourceGold; ++resource) {
    const int32_t amount = bank.resources[resource];
    if (amount <= 0) continue;
    // A resource's index serves directly as its picture kind. Gold is the exception when there are
    // artifacts as well, and then takes the separate gold picture.
    const int kind = resource == kResourceGold && !bank.artifacts.empty() ? kPictureGold : resource;
    pictures.push_back({kind, amount});
    const char* name = gResourceNames[resource] ? gResourceNames[resource] : "";
    items.push_back(FormatString("%d %s", amount, name));
  }
  // One guard kind stands for the whole garrison, and its plural follows the total count: three
  // guards of three kinds still give a plural name.
  const char* guardName = strongest >= 0 ? CreatureNameOrEmpty(strongest, guardTotal != 1) : "";
  const std::string message =
      FormatString(AdventureEventText(kTextBankSummary).c_str(), guardName, joinItems(items).c_str());
  ShowPictureRequesters(message.c_str(), pictures);
}

// Gives the treasure without asking whether it was given before; the caller checks the looted bit.
// Creatures missing from the creature table are reported and dropped, but artifacts and resources
// are still given.
void payOut(const creatureBank& bank, hero& visitor, bool human) {
  if (bank.rewardCount > 0) {
    if (!GetCreatureTraits(bank.rewardCreature)) {
      std::fprintf(stderr, "creature bank: reward creature %d is not in the creature table; nothing joins\n",
                   bank.rewardCreature);
    } else if (!visitor.army.Add(bank.rewardCreature, bank.rewardCount, -1)) {
      if (human) {
        MapScreens().ShowMonsterJoinWindow(&visitor, bank.rewardCreature, bank.rewardCount);
      } else {
        ComputerPlayer().FitCreaturesIntoArmy(&visitor, bank.rewardCreature, bank.rewardCount);
      }
    }
  }
  for (const int32_t artifact : bank.artifacts) visitor.GiveArtifact(artifactEntry{artifact, -1}, true);
  for (int resource = 0; resource <= kResourceGold; ++resource) {
    visitor.GiveResourceToOwner(resource, bank.resources[resource]);
  }
}

}  // namespace

// Mixes the coordinates in unsigned arithmetic, where overflow wraps in a defined way, so equal
// positions give equal seeds. Column 1, row 2, level 0 gives 170101 + 446504 + 0 + 82037 = 698642.
uint32_t CreatureBankSeed(mapPoint position) {
  return static_cast<uint32_t>(position.x()) * 170101u + static_cast<uint32_t>(position.y()) * 223252u +
         static_cast<uint32_t>(position.level()) * 250037u + 82037u;
}

// Returns true only when this call won the battle and paid the treasure. It gives false for a lost
// battle, a cell without a record, and a victory over an object looted before. Asking the visitor
// first is left to the callers.
bool FightCreatureBank(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return false;
  creatureBank* bank = GetCellIndexedRecord(*cell);
  if (!bank) return false;
  // Both figures are taken before the battle, which fights with the record's own guards and not
  // with a copy, so afterwards the summary could no longer count them.
  const int guardTotal = bank->guards.GetTotalCount();
  const int strongest = human ? strongestGuard(bank->guards) : -1;
  // A looted object (a computer may fight at an emptied hoard) has paid
  // out already: its record keeps the contents, but they are not given again.
  const bool alreadyLooted = isLooted(*cell);
  // The hero is put on the map for the battle and selected again once it ends, so these two calls
  // belong together around it.
  manager.PutCurrentHeroOnMap(false, true);
  const int seed = static_cast<int>(CreatureBankSeed(position));
  SeedRandom(seed);
  const int outcome = StartAdventureBattle(manager,
                                           {.position = position,
                                            .attacker = &visitor,
                                            .attackingArmy = &visitor.army,
                                            .defendingArmy = &bank->guards,
                                            .seed = seed,
                                            .isBankBattle = true},
                                           defeatedHeroes::kRemoved);
  manager.ReselectCurrent(false, false, true);
  // Leaves before anything else is done with the visitor: the battle was told to remove a defeated
  // hero, so after a loss he must not be paid or levelled.
  if (outcome != 0) return false;
  if (!alreadyLooted) {
    if (human) showSummary(*bank, guardTotal, strongest);
    payOut(*bank, visitor, human);
    // Set after the payout and only on victory, so a bank that beats its attacker keeps its
    // treasure for the next one.
    cell->value = WithBits(cell->value, kLootedBit, 1, 1);
  }
  // Stands outside the payout branch, so a hero who wins at an emptied object is still checked for
  // a new level.
  visitor.CheckLevelUp();
  return !alreadyLooted;
}

// Serves several objects that differ in their texts and in the hero flag for the looting penalty.
// Whether a human is visiting is asked of the hero, as the last flag passed in is not used. The
// question comes before the looted test, so a player finds out that the place is empty only after
// agreeing to search it, and declining leaves no mark on the cell.
void VisitGuardedTreasure(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool,
                          int questionText, int lootedText, int heroFlagBit) {
  if (!cell) return;
  const bool human = visitor.IsOwnedByHuman();
  if (human) {
    ResetBottomPanel(manager);
    ShowRequester(AdventureEventText(questionText).c_str(), kRequesterOkCancelPair);
    if (gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairCancel) return;
  } else if (ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) {
    return;
  }
  recordVisitingTeam(*cell, visitor);
  if (isLooted(*cell)) {
    if (human) ShowRequester(AdventureEventText(lootedText).c_str(), kRequesterOk, -1, -1, kPictureMoraleBad, 0);
    // Shifting by a negative number or by 32 and more is undefined in C++, so such a flag number
    // yields 0, which means no morale penalty. Otherwise the flag limits the penalty to one point
    // while it stands, for human and computer heroes alike.
    const uint32_t flag = heroFlagBit >= 0 && heroFlagBit < 32 ? 1u << heroFlagBit : 0;
    if (flag && !(visitor.flags & flag)) {
      visitor.flags |= flag;
      visitor.tempMorale = static_cast<int8_t>(visitor.tempMorale - 1);
    }
    return;
  }
  FightCreatureBank(manager, visitor, cell, position, human);
}

void VisitCreatureBank(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  // The subtype indexes the bank table for the name, so it is checked first; a bad one ends the
  // visit before the cell is marked.
  const int kind = cell->subtype;
  if (kind < 0 || kind >= kCreatureBankKinds) {
    std::fprintf(stderr, "creature bank at %d,%d,%d: kind %d is not in the creature-bank table\n", position.x(),
                 position.y(), position.level(), kind);
    return;
  }
  const char* name = gCreatureBanks[static_cast<size_t>(kind)].name.c_str();
  // Unlike the guarded treasure, the team is marked before the question, so a player who declines
  // has still visited and the cell text can name the guards. An emptied bank says so at once and
  // asks nothing.
  recordVisitingTeam(*cell, visitor);
  if (isLooted(*cell)) {
    if (human) ShowRequester(FormatString(AdventureEventText(kTextBankEmpty).c_str(), name).c_str(), kRequesterOk);
    return;
  }
  if (human) {
    if (!AskVisitQuestion(manager, FormatString(AdventureEventText(kTextBankQuestion).c_str(), name))) return;
  } else if (ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) {
    return;
  }
  FightCreatureBank(manager, visitor, cell, position, human);
}

void VisitGuardedHoard(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  recordVisitingTeam(*cell, visitor);
  if (human) {
    // Only a human is turned away from an emptied hoard here. A computer's hero goes by the
    // valuation alone and may fight again, in which case FightCreatureBank withholds the treasure.
    if (isLooted(*cell)) {
      ShowRequester(GeneralTextOrEmpty(kGeneralTextHoardEmpty).c_str(), kRequesterOk);
      return;
    }
    if (!AskVisitQuestion(manager, AdventureEventText(kTextHoardQuestion))) return;
  } else if (ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) {
    return;
  }
  FightCreatureBank(manager, visitor, cell, position, human);
}
