// The window, application and menu bases on the test's X screen: the
// backing surface reaches the screen, sizes follow the program, menus
// give their labels, the application records its folder.
#include "cards/framework/grv_file_spec.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_window.h"
#include "tests/cards/cards_test_support.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>

using namespace cards_test;

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(startGtk()) << "no X display (./test provides one)"; }
};

// Blocks in the main loop until the widget is mapped, so the widget must already be shown or this
// never returns. The second loop handles the events still queued, without blocking.
void waitUntilMapped(GtkWidget* widget) {
  while (!gtk_widget_get_mapped(widget)) gtk_main_iteration();
  while (gtk_events_pending()) gtk_main_iteration();
}

TEST_F(WindowTest, InitCreatesAFixedSizeTopLevelWindow) {
  GRVWindow window;
  window.Init(0);
  EXPECT_EQ(gGRVWindow, &window);
  ASSERT_NE(window.window, nullptr);
  EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(window.window)));
  EXPECT_EQ(window.drawingArea, nullptr);
  window.SetTitle("KVL");
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window.window)), "KVL");
  EXPECT_TRUE(window.CanClose());
  // GTK keeps its own reference to a top-level window until it is destroyed, so the test must do
  // it.
  gtk_widget_destroy(window.window);
}

TEST_F(WindowTest, DrawingReachesTheScreen) {
  GRVWindow window;
  window.Init(0);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(window.window), area);
  window.SetDrawingArea(area);
  window.Size(120, 80);
  // GRVRect lists top, left, bottom, right, so a size of 120 x 80 ends in 80, 120.
  EXPECT_EQ(window.bounds, (GRVRect{0, 0, 80, 120}));
  ASSERT_NE(window.Drawable(), nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(window.Drawable()), 120);
  gtk_widget_show(area);
  window.Show();
  EXPECT_TRUE(window.IsVisible());
  waitUntilMapped(area);
  GtkAllocation allocation;
  gtk_widget_get_allocation(area, &allocation);
  EXPECT_EQ(allocation.width, 120);
  EXPECT_EQ(allocation.height, 80);

  GRVColor red = colorOf(0xFF0000);
  window.SetForeColor(&red);
  // Top 10, left 20, bottom 30, right 60. The right and bottom edges are exclusive: x 59, y 29 is
  // the last red pixel and x 60 is already outside.
  GRVRect r{10, 20, 30, 60};
  window.Paint(&r);
  // No main loop iteration runs before the screenshot, so the red must be on the screen when this
  // call returns.
  window.Invalidate(&r);
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(area), 0, 0, 120, 80);
  ASSERT_NE(shot, nullptr);
  // Packs a pixel as 0xRRGGBB. Rows are stepped by the rowstride because they may be padded, and
  // the channel count covers an optional alpha byte. Valid only until shot is released.
  auto pixel = [&](int x, int y) {
    const guchar* p = gdk_pixbuf_get_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot) + x * gdk_pixbuf_get_n_channels(shot);
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  };
  EXPECT_EQ(pixel(20, 10), 0xFF0000u);
  EXPECT_EQ(pixel(59, 29), 0xFF0000u);
  EXPECT_NE(pixel(60, 29), 0xFF0000u);
  g_object_unref(shot);

  // A new size keeps what was drawn.
  window.Size(200, 100);
  EXPECT_EQ(cairo_image_surface_get_width(window.Drawable()), 200);
  // Drawable is asked for again after the resize, and the old pixel must be found at the same
  // place in the wider surface.
  EXPECT_EQ(pixelAt(window.Drawable(), 20, 10), 0xFF0000u);

  // Close only hides the window; the widget stays valid and is destroyed separately below.
  window.Close();
  EXPECT_FALSE(window.IsVisible());
  EXPECT_FALSE(gtk_widget_get_visible(window.window));
  gtk_widget_destroy(window.window);
}

TEST_F(WindowTest, MouseLocationComesFromTheRecordedPosition) {
  GRVWindow window;
  gGRVMouseX = 14;
  gGRVMouseY = 9;
  GRVPoint where;
  window.GetMouseLoc(&where);
  EXPECT_EQ(where.h, 14);
  EXPECT_EQ(where.v, 9);
  // The position is global and outlives the test, so it is put back to 0.
  gGRVMouseX = gGRVMouseY = 0;
}

TEST_F(WindowTest, MenuLabelsByKey) {
  GRVMenu menu;
  EXPECT_EQ(gGRVMenu, &menu);
  GtkWidget* item = gtk_menu_item_new_with_label("Klondike");
  // The item is in no GTK container, so the test takes over its floating reference and releases it
  // at the end.
  g_object_ref_sink(item);
  menu.AddItem(315, item);
  std::string text = "stale";
  EXPECT_TRUE(menu.GetText(315, text));
  EXPECT_EQ(text, "Klondike");
  // An unknown key returns false and also empties the text, so the earlier label does not linger.
  EXPECT_FALSE(menu.GetText(316, text));
  EXPECT_EQ(text, "");
  g_object_unref(item);
}

// The inner block ends the application's life before the last check: construction sets gGRVApp and
// destruction clears it. The recorded folder is the current directory with a slash added.
TEST_F(WindowTest, ApplicationRecordsItsFolder) {
  {
    GRVApp app;
    EXPECT_EQ(gGRVApp, &app);
    EXPECT_FALSE(gSuspended);
    EXPECT_EQ(gAppsFolder.Name(), std::filesystem::current_path().string() + "/");
  }
  EXPECT_EQ(gGRVApp, nullptr);
}

// The extent depends on the display, so only the origin is checked exactly.
TEST_F(WindowTest, ScreenSize) {
  GRVRect screen;
  GetMainScreen(&screen);
  EXPECT_EQ(screen.top, 0);
  EXPECT_EQ(screen.left, 0);
  EXPECT_GT(screen.right, 0);
  EXPECT_GT(screen.bottom, 0);
  Beep();
}

}  // namespace
