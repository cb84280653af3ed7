// The right-button information pop-ups of the set-up screens: a starting
// bonus, a hero, a town type and the scenario's teams. Each is built as a
// local object, filled by its Init, run modally and destroyed; it stays up
// while the right button is held and closes on its release. The sprites
// and pictures a pop-up shows belong to the caller and must outlive it.
#pragma once

#include "game/ui/dialog_box.h"

#include <cstdint>
#include <string>

class Bitmap816;
class CSprite;

class CSingleSelPopup : public TDialogBox {
 public:
  CSingleSelPopup();

  // The right button's release closes the pop-up; nothing else is taken.
  int HandleMessage(uiEvent* event) override;

 protected:
  // The frame of the requested size centred on the screen.
  void BuildCentredFrame(int width, int height);
  // A text of colour 1, centred at the top of its box.
  void AddText(int x, int y, int width, int height, const char* text, const char* fontName);
  // The picture's x: centred in the dialog.
  int CentredX(int pictureWidth) const { return (width - pictureWidth) / 2; }
};

class CBonusDlg : public CSingleSelPopup {
 public:
  bool Init(const char* title, CSprite* sprite, int frame, const char* caption, const char* text);
  bool InitWithBitmap(const char* title, Bitmap816* picture, const char* caption, const char* text);

 private:
  void addTexts(const char* caption, const char* text);
};

class CHeroDlg : public CSingleSelPopup {
 public:
  bool Init(Bitmap816* portrait, const char* heroName, CSprite* specialty, int frame, const char* specialtyText,
            const char* className);
};

class CTownDlg : public CSingleSelPopup {
 public:
  bool Init(CSprite* townSprite, int frame, int townType);
};

class CTeamAlignmentDlg : public CSingleSelPopup {
 public:
  // Builds the teams from the game.
  CTeamAlignmentDlg();
  bool Init();

  // Colour masks by team: each colour in the game once, in order of its
  // first member, with the later colours of the same team number.
  void BuildTeams();
  int CountTeamPlayers(int team) const;

  int32_t teams[8] = {};
  int32_t teamCount = 0;
};

// The caption and text of the resource bonus by town type: general texts
// 693-696 and 689-692 for town types 1, 2, 3 and 5, else 90 and 94.
std::string GetResourceBonusCaption(int townType);
std::string GetResourceBonusText(int townType);
