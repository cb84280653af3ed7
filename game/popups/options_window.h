// The base of the options windows (the adventure map's system options, the
// battle's combat options): preference controls that take effect at once,
// a row of volume lights for the music and one for the effects, check boxes
// that click, pop-up help on the right button, and the buttons that close
// the window with their item id as its result. Each window says which of
// its items close it, what a click on the others changes and where the
// help of each is.
#pragma once

#include "game/popups/adv_popup.h"

class soundManager;

class TOptionsWindow : public CAdvPopup {
 public:
  // The right button's help, the check boxes' click, the closing buttons,
  // then the window's OnClick: a change sets changed and redraws the
  // window.
  int HandleMessage(uiEvent* event) override;

  bool changed = false;

 protected:
  // Each row of volume lights: one a volume of 0-9.
  static constexpr int kVolumeLights = 10;

  // A window that keeps what it covers and casts a shadow.
  TOptionsWindow(int x, int y, int width, int height);

  // Of the ten lights from firstLight, shows only the volume's own (none
  // for a volume outside 0-9).
  void ShowVolume(int firstLight, int volume);
  // Runs a sound manager change while the sound manager plays, whatever
  // the player switched off.
  static void WithSoundAllowed(void (*change)(soundManager& sound));

  // The item's pop-up help; null for none.
  virtual const char* HelpText(int itemId) const = 0;
  virtual bool IsCheckBox(int itemId) const = 0;
  // A click on the item closes the window.
  virtual bool Closes(int itemId) const = 0;
  // Whether the player still closes with the item; a window may ask first
  // (where closing leaves the game).
  virtual bool ConfirmClose(int /*itemId*/) { return true; }
  // Applies a click on the item; false when it changes nothing.
  virtual bool OnClick(int itemId) = 0;
};
