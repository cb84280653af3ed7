// The selection window's save mode: the scratch copy of the running game's
// set-up parts, the save name's checks and the name field.
#include "game/menus/save_mode.h"

#include "game/menus/main_menu.h"
#include "game/menus/selection_window.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "zanthe/no_case.h"
#include "zanthe/zanthe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

std::string gSaveGameName;
std::string gSaveGameExtension;
std::unique_ptr<game> gScratchGame;

namespace {

constexpr int kTextOverwrite = 494;
constexpr int kTextNoSpace = 709;
// Below a mebibyte of free space nothing is saved.
constexpr uint64_t kLeastFreeForSave = 1048576;
// The typed text is read as far as this.
constexpr size_t kTypedNameBuffer = 100;

// The current player of gGame while its parts are kept aside.
int gKeptCurrentPlayer = 0;

}  // namespace

void CopyGameSetup(game& destination, const game& source) {
  destination.header = source.header;
  destination.setup = source.setup;
  destination.campaign = source.campaign;
  destination.savedCounter = source.savedCounter;
  destination.campaignEndByte = source.campaignEndByte;
  destination.byteAfterMapName1 = source.byteAfterMapName1;
  destination.byteAfterMapName2 = source.byteAfterMapName2;
  std::copy(std::begin(source.players), std::end(source.players), std::begin(destination.players));
  std::copy(std::begin(source.heroOwner), std::end(source.heroOwner), std::begin(destination.heroOwner));
  std::memcpy(destination.mapFileName, source.mapFileName, sizeof destination.mapFileName);
  std::copy(std::begin(source.eliminated), std::end(source.eliminated), std::begin(destination.eliminated));
  if (&source == gGame) gKeptCurrentPlayer = gTurn.currentPlayerIndex;
  if (&destination == gGame && gKeptCurrentPlayer >= 0 && gKeptCurrentPlayer < kPlayerCount) {
    destination.SetCurrentPlayer(gKeptCurrentPlayer);
  }
}

std::string SavedGamesFolder() { return std::string(zanthe_getprefpath()) + "/games/"; }

bool SavedGameExists(const std::string& name) {
  const std::string path = SavedGamesFolder() + name + gSaveGameExtension;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

bool ConfirmSaveName(const std::string& typed) {
  if (MenuFreeDiskSpace() < kLeastFreeForSave) {
    ShowRequester(GeneralTextOrEmpty(kTextNoSpace).c_str(), kRequesterOk);
    return false;
  }
  std::string name = typed.substr(0, std::min(typed.size(), kTypedNameBuffer - 1));
  name = name.substr(0, name.find('.'));
  // The list shows the games folder only: a name that would reach another
  // folder is refused like an empty one.
  if (name.empty() || name.find('/') != std::string::npos) return false;
  int answer = kRequesterAnswerPairOk;
  if (SavedGameExists(name)) {
    ShowRequester(FormatString(GeneralTextOrEmpty(kTextOverwrite).c_str(), name.c_str()).c_str(),
                  kRequesterOkCancelPair);
    answer = gWindowManager ? gWindowManager->modalResult : kRequesterAnswerPairCancel;
  }
  if (answer != kRequesterAnswerPairOk) return false;
  gSaveGameName = name;
  gSelectionState.lastSavedGameName = name + gSaveGameExtension;
  return true;
}

CSaveGameEdit::CSaveGameEdit(int x, int y, int width, int height, const char* text)
    // The field's length counts the end of the text too.
    : textEntryWidget(x, y, width, height, kSaveNameLength + 1, text, "smalfont.fnt", 4, 4, nullptr, 0, kSaveNameField,
                      0, 0, 0, 0) {}

bool CSaveGameEdit::IsEndKey(const uiEvent& event) {
  // A key that types a character is judged by it; one without keeps its
  // code, so the caret keys edit the field and the list keys reach the
  // window.
  uiEvent translated = event;
  if (translated.character() != 0) inputManager::TranslateKeyToChar(translated);
  switch (translated.keySymbol()) {
    case kKeyTab:
    case kKeyReturn:
    case kKeyEscape:
    case '%':
    case '\'':
    case '*':
    case kKeyDelete:
    case kKeyUp:
    case kKeyDown:
    case kKeyPageUp:
    case kKeyPageDown: return true;
    default: return false;
  }
}

int CSaveGameEdit::HandleKey(uiEvent* event) {
  const int answer = textEntryWidget::HandleKey(event);
  auto* window = dynamic_cast<TSingleSelectionWindow*>(owner);
  if (window && window->selectedRow != -1 && !EqualsNoCase(GetText(), gSelectionState.lastSavedGameName)) {
    window->SelectEntry(-1, true);
  }
  return answer;
}

std::string RunSaveGameWindow(const std::string& extension) {
  gSaveGameExtension = extension;
  {
    TSingleSelectionWindow window(kSelectSaveGame);
    window.DoModal();
  }
  return gSaveGameName;
}
