// KVL, the patience program: main and its fixed start-up order.
#include "cards/app/kvl_app.h"
#include "cards/app/kvl_program.h"
#include "cards/app/kvl_window.h"
#include "cards/app/startup.h"
#include "cards/framework/grv_text_resources.h"
#include "zanthe/zanthe.h"

#include <SDL.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

const char zanthe_versionbanner[] = "KVL version 1.0";

namespace {

// What every way out saves: preferences, statistics and the game.
void endKVL() {
  CleanupKVL();
  CloseDB();
}

// SIGTERM and SIGINT end the program as its close box does, even from
// inside a dialog: the window's place, the game and the statistics are
// saved on the way out.
gboolean quitOnSignal(gpointer) {
  RememberWindowPlace();
  endKVL();
  std::exit(0);
}

void catchTerminationSignals() {
  for (int signal : {SIGTERM, SIGINT}) {
    GSource* source = g_unix_signal_source_new(signal);
    // Below the input already waiting: what the player did before the
    // signal counts.
    g_source_set_priority(source, G_PRIORITY_LOW);
    g_source_set_callback(source, quitOnSignal, nullptr, nullptr);
    g_source_attach(source, nullptr);
    g_source_unref(source);
  }
}

}  // namespace

int main(int argc, char** argv) {
  KVLApp app;
  gApp = &app;
  KVLProgram program;
  SetApplication(&program);

  // Without a display the options are still read, so -h and -v answer.
  const bool display = gtk_init_check(&argc, &argv);
  zanthe_setgamename("KVL");
  zanthe_registeroption("deleteprefs", 'd', "Delete the preferences file upon startup");
  zanthe_initialize(argc, argv, nullptr);
  if (!display) {
    std::fprintf(stderr, "KVL: cannot open the display\n");
    return 1;
  }

  AddMidiInstrumentPath();
  catchTerminationSignals();
  // SDL has no CD-ROM part any more; it is started for the sound alone,
  // whose own start-up opens the audio device. The signals are ours.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "Couldn't init SDL: %s\n", SDL_GetError());
    return -1;
  }
  std::atexit(SDL_Quit);

  CreatePreferenceFolders();
  InitializeDB(std::string(zanthe_getdatapath()) + "/KVL.txt");

  app.Init();
  guint idle = g_timeout_add(50, GtkIdle, nullptr);
  gtk_main();

  g_source_remove(idle);
  endKVL();
  return 0;
}
