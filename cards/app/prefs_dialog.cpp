// The preferences dialog.
#include "cards/app/prefs_dialog.h"

#include "cards/app/kvl_window.h"
#include "cards/app/players.h"
#include "cards/framework/grv_dialog.h"
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_services.h"
#include "cards/game/player_fields.h"
#include "cards/game/resource_ids.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"

#include <gtk/gtk.h>

namespace {

// Shows a modal window of game options and carries the accepted choices into the player's fields.
// The options are edited in a local Copies whose members the toggle handlers write through
// pointers, so cancelling simply drops them. The window size is the exception: choosing one takes
// effect at once through PrefsWindowSizeSelected, and DoPrefsDialog puts the remembered size back
// when the dialog is not accepted. Accepted copies go through apply, which redraws the table only
// if the score box or table option changed.
constexpr int16_t kTitle = 9725;
constexpr int16_t kSizeLabel = 9735;
constexpr int16_t kLeftHandedLabel = 9726;
constexpr int16_t kRightHandedLabel = 9727;
constexpr int16_t kFirstOptionLabel = 9728;
constexpr int16_t kFirstTip = 3000;
constexpr int kLeftHandPicture = 32200;
constexpr int kRightHandPicture = 32201;

// The settings the dialog works on, each 0 or 1, written back on OK.
struct Copies {
  // The handler in handChoice reaches this field through an untyped pointer cast to int32_t, so a
  // change of type here would compile and still write the wrong width.
  int32_t leftHanded = 0;
  int32_t flyingCards = 0;
  int32_t statsAfterGame = 0;
  int32_t autoPlayUp = 0;
  int32_t showScore = 0;
  int32_t weaselVoice = 0;
  int32_t tableOption = 0;
};

// The member pointer lets one loop in buildWindow both read an option's starting value and hand
// its address to the toggle handler. A new row needs a Copies field, a label and a tip at the
// matching numbers, and its own lines in DoPrefsDialog and apply.
struct CheckOption {
  const char* name;
  int32_t Copies::*copy;
  bool enabled;
};
// From top to bottom; their labels and tips are numbered in this order.
constexpr CheckOption kCheckOptions[] = {
    {"flyingcards", &Copies::flyingCards, true},   {"statsaftergame", &Copies::statsAfterGame, true},
    {"autoplay", &Copies::autoPlayUp, true},       {"showscore", &Copies::showScore, false},
    {"weaselvoice", &Copies::weaselVoice, false}, {"tableoption", &Copies::tableOption, false},
};

// A picture that cannot be made is left out, and the rest of the row is still built.
void packPicture(GtkWidget* box, int id) {
  if (GtkWidget* picture = CreatePixmapWidget(id)) gtk_box_pack_start(GTK_BOX(box), picture, FALSE, FALSE, 0);
}

// Returns the widget it was given, so that naming can wrap the call that creates it.
GtkWidget* named(GtkWidget* widget, const char* name) {
  gtk_widget_set_name(widget, name);
  return widget;
}

// Lists sizes 1 up to the number that suits the screen width. Combo entries count from 0 and
// window sizes from 1, hence the shifts by one here and in PrefsWindowSizeSelected.
GtkWidget* sizeChoice() {
  GRVRect screen;
  GetMainScreen(&screen);
  const int offered = PrefsWindowSizesOffered(screen.Width());
  GtkWidget* choice = named(gtk_combo_box_text_new(), "size");
  for (int i = 0; i < offered; ++i) {
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(choice), WindowSizeOf(static_cast<int16_t>(i + 1)).label);
  }
  // A current size that is not offered shows as the largest offered one: size 7 on a screen 1024
  // wide, where 5 are offered, gives index 6 and so selects entry 4. This changes only what is
  // shown; gTableState.windowSize keeps its value.
  const int current = gTableState.windowSize - 1;
  gtk_combo_box_set_active(GTK_COMBO_BOX(choice), current >= 0 && current < offered ? current : offered - 1);
  // Connected after the initial selection, so that filling in the dialog does not itself resize
  // the table.
  g_signal_connect(choice, "changed", G_CALLBACK(+[](GtkComboBox* box, gpointer) {
                     const int index = gtk_combo_box_get_active(box);
                     // GTK reports -1 when no entry is active, which would otherwise become size
                     // 0.
                     if (index >= 0) PrefsWindowSizeSelected(GTK_WIDGET(box), index);
                   }),
                   nullptr);
  return choice;
}

// The pictures of the two hands beside the two radio buttons.
GtkWidget* handChoice(Copies& copies) {
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  GtkWidget* pictures = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  packPicture(pictures, kLeftHandPicture);
  packPicture(pictures, kRightHandPicture);
  gtk_box_pack_start(GTK_BOX(row), pictures, FALSE, FALSE, 0);
  GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GtkWidget* left = named(gtk_radio_button_new_with_label(nullptr, StringOrEmpty(kLeftHandedLabel)), "lefthanded");
  // Created from the left button to share its group, so choosing one releases the other.
  GtkWidget* right = named(gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(left),
                                                                       StringOrEmpty(kRightHandedLabel)),
                           "righthanded");
  gtk_widget_set_tooltip_text(left, StringOrEmpty(kFirstTip));
  gtk_widget_set_tooltip_text(right, StringOrEmpty(kFirstTip + 1));
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(copies.leftHanded ? left : right), TRUE);
  // One handler is enough: choosing the right button releases the left, which emits its own
  // toggled signal and stores 0.
  g_signal_connect(left, "toggled", G_CALLBACK(+[](GtkToggleButton* button, gpointer flag) {
                     *static_cast<int32_t*>(flag) = gtk_toggle_button_get_active(button) ? 1 : 0;
                   }),
                   &copies.leftHanded);
  gtk_box_pack_start(GTK_BOX(buttons), left, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(buttons), right, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), buttons, FALSE, FALSE, 0);
  return row;
}

GtkWidget* labelledButton(const char* name, int16_t label) {
  GtkWidget* button = named(gtk_button_new_with_label(StringOrEmpty(label)), name);
  gtk_widget_set_margin_start(button, 5);
  gtk_widget_set_margin_end(button, 5);
  return button;
}

// The handlers connected here keep the addresses of dialog and of fields in copies, so both must
// outlive the window's use; DoPrefsDialog holds them as locals across Run.
GtkWidget* buildWindow(GRVModalDialog& dialog, Copies& copies) {
  GtkWidget* window = GRVNewDialogWindow(kPrefsDialogName, StringOrEmpty(kTitle), &dialog);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 20);
  gtk_container_set_border_width(GTK_CONTAINER(column), 10);
  gtk_container_add(GTK_CONTAINER(window), column);
  gtk_box_pack_start(GTK_BOX(column), gtk_label_new(StringOrEmpty(kTitle)), FALSE, FALSE, 0);

  GtkWidget* sides = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 30);
  gtk_box_pack_start(GTK_BOX(column), sides, TRUE, TRUE, 0);
  GtkWidget* left = gtk_box_new(GTK_ORIENTATION_VERTICAL, 20);
  // The margins and alignment are set only when the picture exists; without it the size choice
  // moves to the top of the column.
  if (GtkWidget* mascot = CreatePixmapWidget(kMascot)) {
    gtk_widget_set_halign(mascot, GTK_ALIGN_START);
    gtk_widget_set_valign(mascot, GTK_ALIGN_START);
    gtk_widget_set_margin_start(mascot, 30);
    gtk_widget_set_margin_end(mascot, 30);
    gtk_box_pack_start(GTK_BOX(left), mascot, FALSE, FALSE, 0);
  }
  gtk_box_pack_start(GTK_BOX(left), gtk_label_new(StringOrEmpty(kSizeLabel)), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(left), sizeChoice(), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(sides), left, FALSE, FALSE, 0);

  GtkWidget* right = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(right), handChoice(copies), FALSE, FALSE, 0);
  // The row index drives both text numbers. Row 3, showscore, takes label 9728 + 3 = 9731 and tip
  // 3000 + 2 + 3 = 3005; the first two tips belong to the hand buttons.
  for (size_t i = 0; i < std::size(kCheckOptions); ++i) {
    const CheckOption& option = kCheckOptions[i];
    const auto number = static_cast<int16_t>(i);
    GtkWidget* check = named(gtk_check_button_new_with_label(StringOrEmpty(kFirstOptionLabel + number)), option.name);
    gtk_widget_set_tooltip_text(check, StringOrEmpty(static_cast<int16_t>(kFirstTip + 2 + number)));
    // Set before the handler is connected, so showing the stored value does not count as a toggle.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), copies.*option.copy != 0);
    // A disabled option still shows its value, but the user cannot toggle it.
    gtk_widget_set_sensitive(check, option.enabled);
    g_signal_connect(check, "toggled", G_CALLBACK(commonCheckToggled), &(copies.*option.copy));
    gtk_box_pack_start(GTK_BOX(right), check, FALSE, FALSE, 0);
  }
  gtk_box_pack_start(GTK_BOX(sides), right, FALSE, FALSE, 0);

  GtkWidget* buttons = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
  gtk_button_box_set_layout(GTK_BUTTON_BOX(buttons), GTK_BUTTONBOX_SPREAD);
  GtkWidget* ok = labelledButton("ok", kOkLabel);
  GtkWidget* cancel = labelledButton("cancel", kCancelLabel);
  gtk_container_add(GTK_CONTAINER(buttons), ok);
  gtk_container_add(GTK_CONTAINER(buttons), cancel);
  gtk_box_pack_start(GTK_BOX(column), buttons, FALSE, FALSE, 0);
  g_signal_connect(ok, "clicked", G_CALLBACK(commonOkPressed), &dialog);
  g_signal_connect(cancel, "clicked", G_CALLBACK(commonCancelPressed), &dialog);
  g_signal_connect(window, "key_release_event", G_CALLBACK(commonKeyRelease2), &dialog);
  return window;
}

// The accepted copies become the settings; a changed score box or table
// option shows on the table at once.
void apply(const Copies& copies) {
  CGamePlayerFields& player = PlayerFields();
  player.flyingCardsOn = OnOff(copies.flyingCards != 0);
  player.showStatsAfterGame = OnOff(copies.statsAfterGame != 0);
  player.autoPlayUpOn = OnOff(copies.autoPlayUp != 0);
  player.useWeaselVoice = OnOff(copies.weaselVoice != 0);
  player.leftHanded = OnOff(copies.leftHanded != 0);
  // Both sides are reduced to yes or no before comparing, so a different stored form of the same
  // setting does not count as a change.
  const bool scoreChanged = (copies.showScore != 0) != IsOn(player.showScore);
  if (scoreChanged) player.showScore = OnOff(copies.showScore != 0);
  // Without a current player there is nowhere to keep the table option, and it counts as
  // unchanged.
  const bool tableChanged = gPlayer && (copies.tableOption != 0) != (gPlayer->tableOption != 0);
  // Flipping gives the wanted value because the two are known to differ here; any nonzero stored
  // value becomes 0, and 0 becomes 1.
  if (tableChanged) gPlayer->tableOption = gPlayer->tableOption != 0 ? 0 : 1;
  // The other options need no redraw, so accepting only those ends here.
  if (!scoreChanged && !tableChanged) return;
  if (tableChanged && gTableBuffers.images.cardsOffView) gTableBuffers.images.cardsOffView->Draw();
  if (gTheWindow) gTheWindow->HideButtons();
  ShowWholeTable();
  if (gTheWindow) gTheWindow->UpdateButtons();
}

}  // namespace

// The result is a count, and sizes 1 up to it are offered. The limits are exclusive: a width of
// 1280 gives 6 and 1281 gives 7, while 640 or less gives 3.
int PrefsWindowSizesOffered(int screenWidth) {
  if (screenWidth > 1280) return 7;
  if (screenWidth > 1024) return 6;
  if (screenWidth > 800) return 5;
  if (screenWidth > 640) return 4;
  return 3;
}

// Takes a combo index from 0, unchecked, so callers must rule out negatives. The widget is unused,
// which lets the cancel path pass null. With no main window the size is stored directly and the
// globals that depend on it are refreshed.
bool PrefsWindowSizeSelected(GtkWidget*, int index) {
  const auto size = static_cast<int16_t>(index + 1);
  if (gTheWindow) {
    gTheWindow->ApplyChosenSize(size);
  } else {
    gTableState.windowSize = size;
    SetSizeGlobalsFromWindowSize();
  }
  return true;
}

void DoPrefsDialog() {
  const CGamePlayerFields& player = PlayerFields();
  Copies copies;
  copies.leftHanded = IsOn(player.leftHanded);
  copies.flyingCards = IsOn(player.flyingCardsOn);
  copies.statsAfterGame = IsOn(player.showStatsAfterGame);
  copies.autoPlayUp = IsOn(player.autoPlayUpOn);
  copies.showScore = IsOn(player.showScore);
  copies.weaselVoice = IsOn(player.useWeaselVoice);
  copies.tableOption = gPlayer && gPlayer->tableOption != 0;
  GRVModalDialog dialog;
  GtkWidget* window = buildWindow(dialog, copies);
  // Must be read before Run, because the size choice changes gTableState.windowSize while the
  // dialog is open.
  const int16_t remembered = gTableState.windowSize;
  // Only a result of 1 accepts; any other ending discards the copies and undoes a size change.
  if (dialog.Run(window) == 1) {
    apply(copies);
  } else if (gTableState.windowSize != remembered) {
    // Goes through the same path as a choice in the list, so the window follows too: a remembered
    // size of 4 is passed as index 3 and becomes 4 again.
    PrefsWindowSizeSelected(nullptr, remembered - 1);
  }
}
