// The set-up panel's right-button pop-ups: what a row's hero, town and
// bonus mean, and the scenario's teams.
#include "game/menus/scenario_pictures.h"
#include "game/menus/selection_window.h"

#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/menus/setup_popups.h"
#include "game/resources/bitmap8.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/state/game.h"
#include "game/state/scenario_records.h"

namespace {

constexpr int kTextRandomHeroTitle = 102, kTextRandomHero = 103;
constexpr int kTextRandomTownTitle = 104, kTextRandomTown = 105;
// Ordered artifact, gold, resource, random, because showBonus picks its title by position and
// starts from entry 3.
constexpr int kTextBonusTitles[] = {84, 85, 86, 87};

// Runs a filled pop-up until the right button is let go.
template <typename Popup, typename Fill>
void runPopup(Fill fill) {
  Popup popup;
  // The pop-up is filled before its modal run and destroyed on return, so pictures held by the
  // caller outlast it.
  fill(popup);
  popup.RunModal(false);
}

// The pictures a pop-up borrows, given back when it has closed.
struct heldSprite {
  explicit heldSprite(const char* name) : sprite(ResourceManager::GetSprite(name)) {}
  // One holder stands for one borrow: a copied holder would give the same sprite back twice. A
  // null sprite is skipped.
  ~heldSprite() {
    if (sprite) ResourceManager::ReleaseSprite(sprite);
  }
  CSprite* sprite;
};
struct heldPicture {
  explicit heldPicture(const std::string& name) : picture(ResourceManager::GetBitmap8(name.c_str())) {}
  ~heldPicture() {
    if (picture) ResourceManager::Release(picture);
  }
  Bitmap816* picture;
};

void showRandomChoice(const char* pictureName, int title, int text) {
  heldPicture picture(pictureName);
  runPopup<CBonusDlg>([&](CBonusDlg& popup) {
    popup.InitWithBitmap(GeneralTextOrEmpty(title).c_str(), picture.picture, "", GeneralTextOrEmpty(text).c_str());
  });
}

void showHero(int heroId, const std::string& name) {
  // An id that fails these checks opens nothing. The last limit is needed because heroId also
  // indexes gHeroTraits below.
  if (!gGame || !IsValidHeroId(heroId) || heroId >= kHeroTraitCount) return;
  const hero& shown = gGame->heroes[heroId];
  heldPicture portrait(HeroPortraitName(heroId, true));
  heldSprite specialty("un44.def");
  const int heroClass = gHeroTraits[heroId].heroClass;
  const char* className = heroClass >= 0 && heroClass < kHeroClassCount ? gHeroClassTraits[heroClass].name : "";
  const char* specialtyText = shown.GetSpecialtyText();
  runPopup<CHeroDlg>([&](CHeroDlg& popup) {
    popup.Init(portrait.picture, name.c_str(), specialty.sprite, heroId, specialtyText ? specialtyText : "", className);
  });
}

void showTown(int town) {
  // Anything outside 0 to 7, such as the -1 of a random town, gets the random-town pop-up.
  if (town < 0 || town >= 8) {
    showRandomChoice("hpsrand0.pcx", kTextRandomTownTitle, kTextRandomTown);
    return;
  }
  heldSprite towns("itpa.def");
  // The frame is the one DrawSlotRow paints in the row, so the two pictures agree: town 3 gives
  // frame 8.
  runPopup<CTownDlg>([&](CTownDlg& popup) { popup.Init(towns.sprite, 2 * town + 2, town); });
}

void showBonus(int bonus, int town) {
  heldSprite stars("ScnrStar.def");
  // Random is the starting point and the cases replace what differs, so an unknown bonus shows as
  // random and only gold and resource get a caption.
  int frame = kBonusFrameRandom, title = kTextBonusTitles[3];
  std::string caption, text = GeneralTextOrEmpty(kTextRandomBonus);
  switch (bonus) {
    case kBonusArtifact:
      frame = kBonusFrameArtifact;
      title = kTextBonusTitles[0];
      text = GeneralTextOrEmpty(kTextArtifactBonus);
      break;
    case kBonusGold:
      frame = kBonusFrameGold;
      title = kTextBonusTitles[1];
      caption = GeneralTextOrEmpty(kTextGoldCaption);
      text = GeneralTextOrEmpty(kTextGoldBonus);
      break;
    case kBonusResource:
      // Resource frames are numbered by town type: town 5 shows frame 5, and a town out of range
      // falls back to frame 0.
      frame = town >= 0 && town < 8 ? town : 0;
      title = kTextBonusTitles[2];
      caption = GetResourceBonusCaption(town);
      text = GetResourceBonusText(town);
      break;
    default: break;
  }
  runPopup<CBonusDlg>([&](CBonusDlg& popup) {
    popup.Init(GeneralTextOrEmpty(title).c_str(), stars.sprite, frame, caption.c_str(), text.c_str());
  });
}

// The four town types with a resource bonus of their own.
int resourceTownIndex(int townType) {
  switch (townType) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 5: return 3;
    default: return -1;
  }
}

}  // namespace

std::string GetResourceBonusCaption(int townType) {
  // Town 3 has index 2 and reads text 695, town 5 reads 696; towns without an index, and -1, share
  // text 90.
  const int index = resourceTownIndex(townType);
  return GeneralTextOrEmpty(index < 0 ? 90 : 693 + index);
}

std::string GetResourceBonusText(int townType) {
  // The split is the same as for the caption: town 3 reads text 691, town 0 the shared text 94.
  const int index = resourceTownIndex(townType);
  return GeneralTextOrEmpty(index < 0 ? 94 : 689 + index);
}

bool TSingleSelectionWindow::ShowSetupPopup(int itemId) {
  // The branches below test only upper limits, so they rely on the ids rising from hero to town to
  // bonus to team spots.
  if (!gGame || itemId < kSlotHeroSpotFirst || itemId > kTeamSpot) return false;
  const game& world = *gGame;
  if (itemId == kTeamSpot) {
    runPopup<CTeamAlignmentDlg>([](CTeamAlignmentDlg& popup) { popup.Init(); });
  } else if (itemId < kSlotTownSpotFirst) {
    const int colour = itemId - kSlotHeroSpotFirst;
    const playerSlot& slot = SlotOf(colour);
    // A loaded game shows the hero it holds. In a new one, a -1 slot means either no hero at all,
    // which opens nothing, or a hero still to be drawn, which gets the random pop-up.
    const int shown = GetSlotHero(colour);
    if (loadMode) {
      showHero(shown, GetSlotHeroName(colour));
    } else if (slot.heroIndex == -1 && !ScenarioGivesHero(colour) && !HasFixedMainHero(colour)) {
      // The colour starts without a hero.
    } else if (slot.heroIndex == -1 && shown == -1) {
      showRandomChoice("hpsrand1.pcx", kTextRandomHeroTitle, kTextRandomHero);
    } else {
      showHero(shown, GetSlotHeroName(colour));
    }
  } else if (itemId < kSlotBonusSpotFirst) {
    const int colour = itemId - kSlotTownSpotFirst;
    showTown(loadMode ? world.setup.townType[colour] : GetSlotTown(colour));
  } else {
    const int colour = itemId - kSlotBonusSpotFirst;
    if (loadMode) {
      // The saved set-up marks an unset bonus with kSetupAbsent, which showBonus does not know, so
      // it is turned into random first.
      const uint8_t bonus = world.setup.startingBonus[colour];
      showBonus(bonus == kSetupAbsent ? kBonusRandom : bonus, world.setup.townType[colour]);
    } else {
      showBonus(SlotOf(colour).bonus, GetSlotTown(colour));
    }
  }
  // This also runs when the colour had no hero to show; the press still counts as handled and true
  // is returned.
  DrawTexts();
  return true;
}
