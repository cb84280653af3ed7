// The window, application and menu bases.
#include "cards/framework/grv_window.h"

#include "cards/framework/grv_file_spec.h"
#include "cards/framework/grv_services.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace {
// The draw handler of the drawing area: it paints the backing surface at the area's origin, and
// GTK's context limits this to the part being redrawn. TRUE stops further handlers for the signal.
gboolean drawBacking(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* view = static_cast<GRVWindow*>(data);
  if (cairo_surface_t* surface = view->Drawable()) {
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
  }
  return TRUE;
}
}  // namespace

// Cuts the ties between widget and object without destroying the widget. Every handler connected
// with this object as data goes, so none is called with a dead pointer, and the weak pointer goes,
// so GTK does not later write null into a freed field.
void GRVWindow::Forget(GtkWidget** widget) {
  if (!*widget) return;
  g_signal_handlers_disconnect_by_data(*widget, this);
  g_object_remove_weak_pointer(G_OBJECT(*widget), reinterpret_cast<gpointer*>(widget));
  *widget = nullptr;
}

void GRVWindow::Remember(GtkWidget** field, GtkWidget* widget) {
  // Also when the same widget is given again: its old draw handler is dropped first, so
  // SetDrawingArea does not connect it twice.
  Forget(field);
  *field = widget;
  // The widgets may be destroyed before this object; the fields then clear.
  if (widget) g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(field));
}

GRVWindow::~GRVWindow() {
  Forget(&drawingArea);
  Forget(&window);
  // Releases only this object's reference; the base class holds a second one as its drawable and
  // drops it in its own destructor.
  if (backing_) cairo_surface_destroy(backing_);
  if (gGRVWindow == this) gGRVWindow = nullptr;
}

void GRVWindow::Init(unsigned long /*flags*/) {
  Remember(&window, gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gGRVWindow = this;
  spare = nullptr;
  Forget(&drawingArea);
  // The table comes in fixed sizes: the user cannot resize the window, and
  // it follows the size the program gives its drawing area.
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
}

void GRVWindow::SetDrawingArea(GtkWidget* area) {
  Remember(&drawingArea, area);
  if (area) g_signal_connect(area, "draw", G_CALLBACK(drawBacking), this);
  ResizeBacking();
}

void GRVWindow::ResizeBacking() {
  // At least one pixel each way, so that there is a usable surface even while the bounds are still
  // empty.
  const int width = std::max(bounds.Width(), 1);
  const int height = std::max(bounds.Height(), 1);
  if (backing_ && cairo_image_surface_get_width(backing_) == width && cairo_image_surface_get_height(backing_) == height) {
    return;
  }
  // A new image surface starts out black, so growing from 600 to 800 wide leaves the added 200
  // columns black until they are drawn. When shrinking, what lies outside is cut off.
  cairo_surface_t* grown = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (backing_) {
    // What was shown stays where it was.
    cairo_t* cr = cairo_create(grown);
    cairo_set_source_surface(cr, backing_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(backing_);
  }
  backing_ = grown;
  // The existing context is used again, so colours, tile and clip survive a change of size. Until
  // this call the view's own reference keeps the old surface alive.
  SetDrawable(backing_, gc_ ? gc_ : std::make_shared<GRVGraphicsContext>());
}

void GRVWindow::SetTitle(const char* title) {
  if (window) gtk_window_set_title(GTK_WINDOW(window), title);
}

void GRVWindow::Invalidate(GRVRect* rect) {
  if (!drawingArea) return;
  gtk_widget_queue_draw_area(drawingArea, rect->left, rect->top, rect->Width(), rect->Height());
  // Callers expect the part on the screen when this returns (an animation
  // shows each step before it waits), so the update is processed at once.
  if (GdkWindow* gdkWindow = gtk_widget_get_window(drawingArea)) {
    // The call is deprecated in GTK; the macros silence the warning for this one use. Before the
    // area is realized it has no GDK window, and the request is only queued.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(gdkWindow, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
}

void GRVWindow::GetMouseLoc(GRVPoint* where) const {
  where->v = gGRVMouseY;
  where->h = gGRVMouseX;
}

void GRVWindow::GetPosition(GRVPoint* where) const {
  gint x = 0;
  gint y = 0;
  if (window) gtk_window_get_position(GTK_WINDOW(window), &x, &y);
  where->h = static_cast<int16_t>(x);
  where->v = static_cast<int16_t>(y);
}

// Unlike the base version this draws nothing anew: once the window appears, GTK asks the area to
// draw and gets the backing surface.
void GRVWindow::Show() {
  if (!window) return;
  visible = true;
  gtk_widget_show(window);
}

void GRVWindow::Hide() {
  if (!window) return;
  visible = false;
  gtk_widget_hide(window);
}

void GRVWindow::Draw() { GRVView::Draw(); }

// Only the window moves on the screen. The bounds stay, because the view's coordinates count from
// the drawing area's corner.
void GRVWindow::Move(int16_t h, int16_t v) {
  if (window) gtk_window_move(GTK_WINDOW(window), h, v);
}

void GRVWindow::Size(int16_t width, int16_t height) {
  if (drawingArea) {
    gtk_widget_set_size_request(drawingArea, width, height);
    gtk_widget_queue_resize(drawingArea);
  }
  // The bounds must change before ResizeBacking, which reads its size from them. Without a drawing
  // area the surface waits for SetDrawingArea.
  GRVView::Size(width, height);
  if (drawingArea) ResizeBacking();
}

GRVApp::GRVApp() {
  gGRVApp = this;
  gSuspended = false;
  gAppsFolder.GRVGetCurrentDirectory();
}

GRVApp::~GRVApp() {
  // Cleared only if it still names this object; one built later may have taken its place.
  if (gGRVApp == this) gGRVApp = nullptr;
}

GRVMenu::GRVMenu() { gGRVMenu = this; }

GRVMenu::~GRVMenu() {
  if (gGRVMenu == this) gGRVMenu = nullptr;
}

GtkWidget* GRVMenu::FindItem(long key) const {
  auto found = items_.find(key);
  return found == items_.end() ? nullptr : found->second;
}

bool GRVMenu::GetText(long key, std::string& text) const {
  // Emptied first, so that a failed lookup cannot leave the caller an earlier label.
  text.clear();
  GtkWidget* item = FindItem(key);
  if (!item || !GTK_IS_MENU_ITEM(item)) return false;
  const gchar* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
  if (!label) return false;
  text = label;
  return true;
}
