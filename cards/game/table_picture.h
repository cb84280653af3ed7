// What the table looks like, drawn in one place. The table buffer
// gTableBuffers.images.offscreen1 always holds the table as DrawTableArea draws it from the
// game as it is: the background, every pile (less the cards a drag or a
// flight holds off it), the highlighted cards, the score box, the hint
// picture and the table's buttons. Every change of the table (a move, a
// flip, a turn of the stock, a highlight, a button) redraws here the area
// it touched and then shows that area in the window; dragging and flights
// compose their moving pictures over this buffer in gTableBuffers.images.offscreen2 and never
// draw into it.
#pragma once

#include "cards/framework/grv_geometry.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class CPile;
class CMyButton;

// Where a pile may draw: every card it shows (a stack at its greatest
// height), with the edges its drawing and its highlights reach.
GRVRect PileArea(const CPile& pile);
// The room a column that squeezes to fit may fill (its longest column),
// with the edges its drawing reaches; empty for a pile that does not
// squeeze.
GRVRect PileRoom(const CPile& pile);
// Where a pile may come to draw in the table's layout: its area now and
// its room. Nothing else of the table (a button, the score box) goes there.
GRVRect PileReach(const CPile& pile);

// Draws the table afresh into gTableBuffers.images.offscreen1 over area, clipped to it. A pile,
// button, score box or hint picture the area meets is drawn whole: the area
// grows to cover it. Answers the area drawn (empty without a buffer).
GRVRect DrawTableArea(GRVRect area);
// DrawTableArea, then the area drawn copied to the window.
void ShowTableArea(const GRVRect& area);
// The whole table into gTableBuffers.images.offscreen1 (not the window).
void DrawWholeTable();
// The whole table drawn and shown.
void ShowWholeTable();

// While one lives, the table areas to be shown are only gathered; when the
// last one goes, their union is drawn and shown once. Dealing many cards
// without animation thus reaches the screen in one drawing and one copy.
class CTableShowBatch {
 public:
  CTableShowBatch();
  ~CTableShowBatch();
  CTableShowBatch(const CTableShowBatch&) = delete;
  CTableShowBatch& operator=(const CTableShowBatch&) = delete;
};

// A change of the piles: each pile named is noted as it lies before the
// change; when the change is finished (at the latest when it goes), the
// area each pile covered before or covers now, and any area added, is
// drawn afresh and shown.
class CTableChange {
 public:
  CTableChange() = default;
  CTableChange(std::initializer_list<int16_t> piles);
  ~CTableChange() { Finish(); }
  CTableChange(const CTableChange&) = delete;
  CTableChange& operator=(const CTableChange&) = delete;

  void Add(int16_t pile);
  // An area of the window that must show the table again (where a dragged
  // picture was).
  void AddArea(const GRVRect& area);
  void Finish();

 private:
  struct Noted {
    int16_t pile;
    GRVRect before;
  };
  std::vector<Noted> piles_;
  std::vector<GRVRect> areas_;
};

// Cards held off the table picture: card fromCard of pile and every card
// above it stay in the pile but are not drawn (they follow the pointer or
// fly). Holding redraws the pile into the buffer, not the window (what
// moves is drawn there over it); letting go redraws nothing (the change
// that follows does).
void HoldCards(int16_t pile, int16_t fromCard);
void LetGoOfHeldCards();
// The number of cards of pile drawn on the table.
int16_t ShownCardCount(int16_t pile);

// The destination highlighted under a dragged picture (card 0: an empty
// pile), or none. A change redraws the old and the new place into the
// buffer and answers the area it drew (empty when nothing changed); the
// drag shows it with its picture.
GRVRect SetDropHighlight(int16_t pile, int16_t card);
GRVRect ClearDropHighlight();

// A press shown on the table for a moment: the pile highlighted (card -1)
// or one card of it, shown, held for ms milliseconds, then taken away.
void FlashOnTable(int16_t pile, int16_t card, uint32_t ms);

// The game goes: nothing of it is held, highlighted or flashed any more.
void ForgetTablePicture();

// The table's buttons, drawn by the table while they show. A button joins
// when it is set up and leaves when it goes.
void AddTableButton(CMyButton* button);
void RemoveTableButton(CMyButton* button);
// Every table button placed again for the piles as they are laid out now.
void MoveTableButtons();
