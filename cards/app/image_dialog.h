// A small modal window showing one picture of the text resource file,
// closed by a click on it or by Return: the about box, the information
// picture of the Help menu, and the advert pictures after won games (they
// only show a picture; nothing is locked or limited by them).
#pragma once

#include <cstdint>

// Window name, by which tests and styles find it.
inline constexpr const char kImageDialogName[] = "ImageDialog";

// Shows picture in a window titled with text title (text 102 when there is
// none) and returns when it is closed. A picture that cannot be loaded
// leaves the window empty. mode is not used.
void ShowImageDialog(int picture, int title, int mode);
// The about box: picture 32100. The argument is not used.
void ShowAboutBox(unsigned short);
// Advert n: picture 3000 + n, after a spoken comment when those are on.
void ShowAd(int16_t n);
// After a win: advert 2 once the current player has played more than ten
// counted games of game choices 0 and 1 together.
void CheckForAdAfterWin();
