// The program's modal question and message dialogs, the numbered error
// messages and questions built on them, and the spoken greeting.
#pragma once

#include <cstdint>

// A yes/no question with an optional picture (0: none). True when the
// player confirmed.
bool AreYouSureDialog(int16_t pictureID, const char* title, const char* message);
// Question id of the question table; 0 answers true without asking. With
// speak 1 and spoken comments on, a question sound plays first.
bool AreYouSure(int16_t id, int16_t speak);
// A message with one OK button.
void DisplayOkDialog(int16_t pictureID, const char* title, const char* message);
// Error message n (text 1000 + n).
void DoMyError(int16_t n);
// Reports and clears the framework's pending error code in the developer log.
void MyCheckError();
// Shows the error the background painting left, if any.
void CheckBGError();
// One of the five greetings, when spoken comments are on.
void SayHello();

// Widget names of the dialogs, by which tests and styles find them.
inline constexpr const char kAreYouSureName[] = "AreYouSure";
inline constexpr const char kErrorDialogName[] = "ErrorDialog";
