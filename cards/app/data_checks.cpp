// Start-up checks of the card pictures and the menu labels.
#include "cards/app/data_checks.h"

#include "cards/app/kvl_menu.h"
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/card_images.h"
#include "cards/game/table_state.h"

#include <cairo.h>

namespace {

// Checks at start-up that the card pictures can be loaded and the menu labels were found, and
// stops the program with a report if not. The picture check builds a list of ids with
// descriptions, tries each one and joins the resulting lines, so one report names every lack. The
// label check only words what gKVLMenu.missingLabels already holds, so the menu has to be built
// before it runs.
struct CardPicture {
  int16_t id;
  std::string what;
};

std::vector<CardPicture> cardPictures() {
  std::vector<CardPicture> pictures = {
      {kFacesPicture, "the card faces"},
      {kFacesHilite0Picture, "the highlighted card faces"},
      {kFacesHilite1Picture, "the other highlighted card faces"},
      {kPileOutlinePicture, "the empty-pile outline"},
      {kScoreFramePicture, "the score-box frame"},
  };
  // Every game choice has a back of its own, and the stored choice may be
  // any of them.
  for (int16_t choice = 0; choice < kNumberOfGameChoices; ++choice) {
    // Back ids run on from kFirstCardBackPicture, so choice 2 checks that id plus 2.
    pictures.push_back({static_cast<int16_t>(kFirstCardBackPicture + choice),
                        "the card back of game choice " + std::to_string(choice)});
  }
  return pictures;
}

// Returns an empty string for a good picture. An id without a path is told apart from a file that
// fails to load, since the first is a gap in the text file.
std::string pictureProblem(const CardPicture& picture) {
  const std::string id = std::to_string(picture.id);
  const std::string path = GRVPixmapPath(picture.id);
  if (path.empty()) return "KVL.txt names no picture " + id + " (" + picture.what + ")\n";
  // Read as the table reads it, so the check decodes each picture for good.
  cairo_surface_t* pixels = nullptr;
  cairo_surface_t* mask = nullptr;
  std::string error;
  if (!GRVLoadPixmap(picture.id, &pixels, &mask, &error)) {
    return "Could not load picture " + id + " (" + picture.what + ") from " + path + ": " + error + "\n";
  }
  cairo_surface_destroy(pixels);
  // The mask is optional, so it may be null even after a successful load.
  if (mask) cairo_surface_destroy(mask);
  return {};
}

}  // namespace

std::vector<std::string> CardPictureProblems() {
  std::vector<std::string> problems;
  for (const CardPicture& picture : cardPictures()) {
    std::string problem = pictureProblem(picture);
    if (!problem.empty()) problems.push_back(std::move(problem));
  }
  return problems;
}

void CheckCardPictures() {
  const std::vector<std::string> problems = CardPictureProblems();
  if (problems.empty()) return;
  std::string report;
  for (const std::string& problem : problems) report += problem;
  AbortStartUp(report);
}

// For the single number 5 the line ends in "label 5"; for 5 and 7 it ends in "labels 5, 7".
std::string MenuLabelProblem(const std::vector<int16_t>& missing) {
  if (missing.empty()) return {};
  std::string line = "KVL.txt has no menu label";
  line += missing.size() == 1 ? " " : "s ";
  for (size_t i = 0; i < missing.size(); ++i) line += (i ? ", " : "") + std::to_string(missing[i]);
  return line + "\n";
}

void CheckMenuLabels() {
  const std::string problem = MenuLabelProblem(gKVLMenu.missingLabels);
  if (!problem.empty()) AbortStartUp(problem);
}
