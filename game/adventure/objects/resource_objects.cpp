// Resources and treasure lying on the map: resource piles, finds of gold
// with a resource, chests, artifacts in the open, and the objects that
// refill each week. Amounts and kinds live in the cell's value word; a
// resource or artifact number outside its table gives nothing (with a line
// on standard error), and an object that goes away after its visit still
// goes.
#include "game/adventure/adv_manager.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/resource_kinds.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

// Gives a visiting hero what the cell's value word describes. The handlers unpack the number of a
// resource or artifact, check it, tell a human what was found, and then give it. Objects picked up
// once are removed at the end, even if nothing could be given. Those that stay have their content
// bits cleared, so the next visitor finds them empty, and the weekly ones also set a bit in the
// current player's visited masks. Computer players take the same paths without messages, and their
// own valuation replaces the questions.
constexpr int kExperiencePicture = 17;
// The current player's visited masks of the weekly objects.
constexpr int kMaskArtifactRemains = 0;  // type 22
constexpr int kMaskWeeklyResource = 1;   // type 39
constexpr int kMaskWeeklyResource2 = 3;  // type 55

// A message with OK and up to two pictures, for a local human only.
void tell(bool human, const std::string& text, int kind1 = kPictureNone, int value1 = 0, int kind2 = kPictureNone,
          int value2 = 0) {
  if (human) ShowRequester(text.c_str(), kRequesterOk, -1, -1, kind1, value1, kind2, value2);
}

// Holds the result of the requester just closed, so it has to be read straight after
// ShowRequester.
int answer() { return gWindowManager ? gWindowManager->modalResult : -1; }

// Callers must ask this before using the number; type serves only the error line. Negative
// numbers, which signedNibble can produce, are refused too.
bool resourceInRange(int resource, int type, mapPoint position) {
  if (resource >= 0 && resource <= kResourceGold) return true;
  std::fprintf(stderr, "The object of type %d at %d,%d,%d names resource %d; nothing is given.\n", type,
               position.x(), position.y(), position.level(), resource);
  return false;
}

bool artifactInRange(int artifact, int type, mapPoint position) {
  if (GetArtifactTraits(artifact)) return true;
  std::fprintf(stderr, "The object of type %d at %d,%d,%d names artifact %d; nothing is given.\n", type,
               position.x(), position.y(), position.level(), artifact);
  return false;
}

// Bits first .. first + 3 read as a signed 4-bit number.
int signedNibble(uint32_t word, int first) { return static_cast<int>(BitsOf(word, first, 4) ^ 8u) - 8; }

// The low five bits of the word choose one of 32 bits: a value ending in 9 gives 1 << 9, or 512.
// The mask keeps the shift below the word's width.
uint32_t objectBit(uint32_t word) { return 1u << (word & 0x1F); }

// Does nothing when there is no current player.
void markVisitedByPlayer(int mask, uint32_t word) {
  if (gTurn.currentPlayer) gTurn.currentPlayer->visitedSubtypes[mask] |= objectBit(word);
}

// The advevent entry formatted with a name.
std::string eventWithName(int entry, const char* name) {
  return FormatString(AdventureEventText(entry).c_str(), name);
}

// The pile's message on the bottom panel: its resource's name, first
// letter upper case.
void showPileMessage(advManager& manager, int resource, int amount) {
  std::string name = resource >= 0 && resource < 8 && gResourceNames[resource] ? gResourceNames[resource] : "";
  // toupper is undefined for negative values, which a plain char above 127 may have, hence the
  // cast to unsigned char.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  manager.ShowResourceMessage(eventWithName(113, name.c_str()).c_str(), resource, amount);
}

// Type 79's amount: bits 0-18, in hundreds for gold.
int pileAmount(uint32_t word, int resource) {
  // Gold stored as 5 is worth 500, while any other resource stored as 5 is worth 5. Even the
  // largest 19-bit value times 100 fits an int.
  const int amount = static_cast<int>(BitsOf(word, 0, 19));
  return resource == kResourceGold ? amount * 100 : amount;
}

}  // namespace

// Bits 0-3 name the resource and bits 4-19 hold a signed count, used once as it is and once in
// hundreds of gold. The word 0x52 gives 5 of resource 2 and 500 gold.
void VisitGoldAndResourceFind(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  const int resource = static_cast<int>(BitsOf(cell->value, 0, 4));
  const int count = static_cast<int16_t>(BitsOf(cell->value, 4, 16));
  if (resourceInRange(resource, 12, position)) {
    tell(human, AdventureEventText(23), kResourceGold, 100 * count, resource, count);
    visitor.GiveResourceToOwner(kResourceGold, 100 * count);
    visitor.GiveResourceToOwner(resource, count);
  }
  RemoveVisitedObject(manager, cell, position, kPickUpFade);
  const mapOccupant& at = visitor.placement;
  // Comes after the removal, and uses the hero's own position rather than the object's.
  if (human) manager.UpdateAmbientSounds(mapPoint::Pack(at.x, at.y, at.level), true);
}

// The whole word is the case number here, not packed bits. Case 0 gives only a message, and a
// value above 3 gives nothing and says nothing; the object goes in every case.
void VisitResourceFind(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  switch (cell->value) {
    case 0: tell(human, AdventureEventText(51)); break;
    case 1:
      tell(human, AdventureEventText(52), kResourceWood, 5);
      visitor.GiveResourceToOwner(kResourceWood, 5);
      break;
    case 2:
      tell(human, AdventureEventText(53), kResourceWood, 5, kResourceGold, 200);
      visitor.GiveResourceToOwner(kResourceWood, 5);
      visitor.GiveResourceToOwner(kResourceGold, 200);
      break;
    case 3:
      tell(human, AdventureEventText(54), kResourceWood, 10, kResourceGold, 500);
      visitor.GiveResourceToOwner(kResourceWood, 10);
      visitor.GiveResourceToOwner(kResourceGold, 500);
      break;
    default: break;
  }
  RemoveVisitedObject(manager, cell, position, kPickUpFade);
}

void VisitResource(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  // Bit 31 marks a pile with an object definition, which may bring a message and guards.
  // PickUpGuardedResource then does everything, the removal included, so this function must
  // return.
  if (cell->value & 0x80000000u) {
    PickUpGuardedResource(manager, cell, visitor, position, human);
    return;
  }
  const int resource = cell->subtype;
  if (resourceInRange(resource, 79, position)) {
    const int amount = pileAmount(cell->value, resource);
    visitor.GiveResourceToOwner(resource, amount);
    if (human) showPileMessage(manager, resource, amount);
  }
  RemoveVisitedObject(manager, cell, position, kPickUpFade);
}

// Takes a pile whose definition may hold a message, guards or both. Declining or failing to win
// returns early, with the pile still there and nothing given. All other ways reach the removal,
// even when the definition is missing or the resource is out of range.
void PickUpGuardedResource(advManager& manager, mapCell* cell, hero& visitor, mapPoint position, bool human) {
  const int resource = cell->subtype;
  guardedMessage* definition = manager.GetCellObjectDefinition(*cell);
  if (!definition) {
    std::fprintf(stderr, "The resource at %d,%d,%d names an object definition the map lacks; nothing is given.\n",
                 position.x(), position.y(), position.level());
  } else if (resourceInRange(resource, 79, position)) {
    const int amount = pileAmount(cell->value, resource);
    if (definition->hasGuards && definition->guards.HasAnyStack()) {
      if (!human && ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) return;
      // With guards the message is a question that can be refused; without them it is only shown.
      // Guards without a message are fought unasked.
      if (human && !definition->message.empty()) {
        if (!AskVisitQuestion(manager, definition->message)) return;
      }
      // Any outcome but 0 means the guards were not beaten.
      if (FightGuards(manager, visitor, position, definition->guards) != 0) {
        return;
      }
      visitor.CheckLevelUp();
    } else if (human && !definition->message.empty()) {
      ShowRequester(definition->message.c_str(), kRequesterOk);
    }
    visitor.GiveResourceToOwner(resource, amount);
    if (human) showPileMessage(manager, resource, amount);
  }
  RemoveVisitedObject(manager, cell, position, kPickUpFade);
}

// Bits 6-9 hold the amount and bits 10-13 the resource; an amount of 0 means already taken. The
// visit is marked whether or not something was found.
void VisitWeeklyResourceObject(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  const int amount = static_cast<int>(BitsOf(cell->value, 6, 4));
  const int resource = static_cast<int>(BitsOf(cell->value, 10, 4));
  if (amount != 0) {
    if (resourceInRange(resource, 39, position)) {
      tell(human, AdventureEventText(64), resource, amount);
      visitor.GiveResourceToOwner(resource, amount);
    }
    // Clears amount and resource together: 0x903, which is 4 of resource 2, becomes 0x003. The low
    // five bits stay, so the mark below still lands on this object's bit, here bit 3. A resource
    // out of range is cleared as well.
    cell->value = WithBits(cell->value, 6, 8, 0);
  } else {
    tell(human, AdventureEventText(65));
  }
  markVisitedByPlayer(kMaskWeeklyResource, cell->value);
}

void VisitWeeklyResourceObject2(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  // Bit 10 tells whether something is left. The resource in bits 6-9 stays when the bit is
  // cleared, so that number alone says nothing about content.
  if (!BitsOf(cell->value, 10, 1)) {
    tell(human, AdventureEventText(93));
    return;
  }
  // The four bits are signed: 15 reads as -1, which the range check refuses.
  const int resource = signedNibble(cell->value, 6);
  if (resourceInRange(resource, 55, position)) {
    const int amount = resource == kResourceGold ? 500 : 5;
    tell(human, AdventureEventText(92), resource, amount);
    visitor.GiveResourceToOwner(resource, amount);
  }
  markVisitedByPlayer(kMaskWeeklyResource2, cell->value);
  cell->value = WithBits(cell->value, 10, 1, 0);
}

// Bit 13 tells whether something is left and bits 6-12 name the artifact. A hero with a full
// backpack gets 1000 gold instead, and this uses up the object just as the artifact would.
void VisitArtifactRemains(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (BitsOf(cell->value, 13, 1)) {
    if (IsBackpackFull(visitor)) {
      tell(human, FormatString("%s.", GeneralTextOrEmpty(47).c_str()), kResourceGold, 1000);
      visitor.GiveResourceToOwner(kResourceGold, 1000);
    } else {
      const int artifact = static_cast<int>(BitsOf(cell->value, 6, 7));
      if (artifactInRange(artifact, 22, position)) {
        tell(human, FormatString("%s %s", AdventureEventText(37).c_str(), ArtifactName(artifact)), kPictureArtifact,
             artifact);
        GiveVisitArtifact(visitor, artifact, human);
      }
    }
    // The eight bits from 6 cover both the artifact number and the flag in bit 13.
    cell->value = WithBits(cell->value, 6, 8, 0);
  } else {
    tell(human, AdventureEventText(38));
  }
  markVisitedByPlayer(kMaskArtifactRemains, cell->value);
}

// Bits 0-2 are the kind and bits 3-10 the artifact, so a word of 82 means kind 2 with artifact 10.
// Kind 0 is empty, kind 1 gives 1500 gold, and kind 2 gives an artifact and 1000 gold. Other kinds
// give nothing without a message.
void VisitChest(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  int kind = static_cast<int>(BitsOf(cell->value, 0, 3));
  const int artifact = static_cast<int>(BitsOf(cell->value, 3, 8));
  // The swap happens before the kinds are told apart, so a full backpack turns the artifact and
  // its 1000 gold into the plain 1500.
  if (kind == 2 && IsBackpackFull(visitor)) kind = 1;
  if (kind == 0) {
    tell(human, AdventureEventText(116));
  } else if (kind == 1) {
    tell(human, AdventureEventText(118), kResourceGold, 1500);
    visitor.GiveResourceToOwner(kResourceGold, 1500);
  } else if (kind == 2 && artifactInRange(artifact, 82, position)) {
    tell(human, eventWithName(117, ArtifactName(artifact)), kPictureArtifact, artifact, kPictureGold, 1000);
    GiveVisitArtifact(visitor, artifact, human);
    visitor.GiveResourceToOwner(kResourceGold, 1000);
  }
  RemoveVisitedObject(manager, cell, position, kPickUpFade);
}

void VisitArtifactGift(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  // The whole word is the artifact number.
  const int artifact = static_cast<int>(cell->value);
  // There is no substitute for a full backpack here: the hero gets only a message, and the object
  // still goes.
  if (IsBackpackFull(visitor)) {
    tell(human, AdventureEventText(126));
  } else if (artifactInRange(artifact, 86, position)) {
    tell(human, eventWithName(125, ArtifactName(artifact)), kPictureArtifact, artifact);
    GiveVisitArtifact(visitor, artifact, human);
  }
  RemoveVisitedObject(manager, cell, position, kPickUpFade);
}

// Bit 8 chooses between an artifact, in bits 0-7, and gold, in bits 9-12 as steps of 500. A stored
// 4 offers 2000 gold, and 15, the most that fits, offers 7500.
void VisitTreasureChest(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (BitsOf(cell->value, 8, 1)) {
    const int artifact = static_cast<int>(BitsOf(cell->value, 0, 8));
    if (IsBackpackFull(visitor)) {
      // A full backpack turns the artifact into the usual choice, with 1000 gold on offer.
      OfferGoldOrExperience(manager, visitor, 1000, human);
    } else if (artifactInRange(artifact, 101, position)) {
      tell(human, eventWithName(145, ArtifactName(artifact)), kPictureArtifact, artifact);
      GiveVisitArtifact(visitor, artifact, human);
    }
  } else {
    OfferGoldOrExperience(manager, visitor, static_cast<int>(BitsOf(cell->value, 9, 4)) * 500, human);
  }
  RemoveVisitedObject(manager, cell, position, kPickUpFade);
  // Experience may have been chosen above, so new levels are handled here, once the chest is off
  // the map.
  visitor.CheckLevelUp();
}

// Offers the gold or, in its place, 500 less as experience, scaled by the hero's own factor: 2000
// gold stands against 1500 points, or 2250 with a factor of 1.5. The hero gets exactly one of the
// two.
void OfferGoldOrExperience(advManager& manager, hero& visitor, int gold, bool human) {
  // A chest holding no gold is worth no experience, rather than less.
  const long double worth = static_cast<long double>(visitor.GetExperienceFactor()) * (gold - 500);
  // Without the lower bound, 0 gold would make the experience negative, as gold - 500 is then
  // -500.
  const int experience = std::max(0, static_cast<int>(worth));
  bool takeGold = false;
  if (human) {
    ResetBottomPanel(manager);
    ShowRequester(AdventureEventText(146).c_str(), kRequesterChoice, -1, -1, kResourceGold, gold, kExperiencePicture,
                  experience, 1, 0);
    // Picking the gold picture or confirming with the pair's OK counts as gold; any other answer
    // takes the experience.
    takeGold = answer() == kRequesterAnswerFirstPicture || answer() == kRequesterAnswerPairOk;
  } else {
    takeGold = ComputerPlayer().IsGainWorthCost(&visitor, kResourceGold, gold, experience);
  }
  if (takeGold) {
    visitor.GiveResourceToOwner(kResourceGold, gold);
  } else {
    visitor.GainExperience(experience, false, true);
  }
}

void VisitArtifactOrResourceGift(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  uint16_t low = static_cast<uint16_t>(cell->value & 0xFFFF);
  SetAlliedPlayerBits(&low, static_cast<uint16_t>(visitor.owner));
  cell->value = (cell->value & 0xFFFF0000u) | low;
  // Bit 13 is set while the gift is still there. It is cleared at the end even if the number was
  // out of range, so the gift can be taken once.
  if (!BitsOf(cell->value, 13, 1)) {
    tell(human, AdventureEventText(156));
    return;
  }
  // Bit 14 marks an artifact, numbered in bits 15-22. When the backpack is full, the visit falls
  // through to the resource branch instead of ending without a gift.
  if (BitsOf(cell->value, 14, 1) && !IsBackpackFull(visitor)) {
    const int artifact = static_cast<int>(BitsOf(cell->value, 15, 8));
    if (artifactInRange(artifact, 105, position)) {
      tell(human, eventWithName(155, ArtifactName(artifact)), kPictureArtifact, artifact);
      GiveVisitArtifact(visitor, artifact, human);
    }
  } else {
    const int resource = signedNibble(cell->value, 23);
    const int amount = static_cast<int>(BitsOf(cell->value, 0, 5));
    if (resourceInRange(resource, 105, position)) {
      tell(human, AdventureEventText(154), resource, amount);
      visitor.GiveResourceToOwner(resource, amount);
    }
  }
  cell->value = WithBits(cell->value, 13, 1, 0);
}
