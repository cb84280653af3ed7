// The help dialog: a list of topics beside a heading picture and a large
// help picture for the selected topic. Topic 0 is the overview of the game
// being played and adds the game's title picture. Modal.
#pragma once

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkListBox GtkListBox;
typedef struct _GtkListBoxRow GtkListBoxRow;

inline constexpr const char kHelpDialogName[] = "HelpDialog";

// The topic list while the dialog is open, else null.
extern GtkWidget* gHelpTopicList;

// The number of topics: text 9500 as a decimal number, kept within 1..50;
// one when the text is missing or holds no number.
int HelpTopicCount();
// Shows the dialog with topic 0 selected; returns when it is closed.
void DisplayHelp();
// The topic list's "row-selected": the pictures of the selected topic
// (nothing when none is selected); window is the dialog.
void HelpTopicSelected(GtkListBox* list, GtkListBoxRow* row, void* window);
