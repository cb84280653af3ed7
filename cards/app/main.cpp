// KVL, the patience program: main and its fixed start-up order.
#include "cards/app/kvl_app.h"
#include "cards/app/kvl_program.h"
#include "cards/app/startup.h"
#include "cards/framework/grv_text_resources.h"
#include "zanthe/zanthe.h"

#include <SDL.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>

const char zanthe_versionbanner[] = "KVL version 1.0";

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
  // SDL has no CD-ROM part any more; it is started for the sound alone,
  // whose own start-up opens the audio device.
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
  CleanupKVL();
  CloseDB();
  return 0;
}
