// The framework's top-level window, application and menu bases. The
// program's window, application and menu classes derive from them and
// supply the real behaviour; each registers itself in its global
// (gGRVWindow, gGRVApp, gGRVMenu) when built.
//
// The window's view draws into a backing surface of the view's size; the
// drawing area, once given with SetDrawingArea, shows that surface
// whenever GTK asks it to draw, and Invalidate shows a changed part at once.
#pragma once

#include "cards/framework/grv_view.h"

#include <map>
#include <string>

typedef struct _GtkWidget GtkWidget;

class GRVWindow : public GRVView {
 public:
  GRVWindow() = default;
  ~GRVWindow() override;

  // Creates the top-level GTK window, which the user cannot resize, and
  // makes this the current window; flags are not used.
  void Init(unsigned long flags);
  // The drawing area (created by the subclass) in which the view shows.
  void SetDrawingArea(GtkWidget* area);
  void SetTitle(const char* title);
  // Redraws the rectangle of the drawing area at once.
  void Invalidate(GRVRect* rect);
  // The last pointer position the subclass recorded.
  void GetMouseLoc(GRVPoint* where) const;
  // The window's position on the screen.
  void GetPosition(GRVPoint* where) const;

  using GRVView::Draw;
  void Show() override;
  void Hide() override;
  void Draw() override;
  void Move(int16_t h, int16_t v) override;
  // Sizes the drawing area (and so the window) and the view.
  void Size(int16_t width, int16_t height) override;
  virtual bool CanClose() { return true; }
  virtual void Close() { Hide(); }
  virtual void Activate() {}
  virtual void Deactivate() {}
  virtual void WindowMoved(long, long) {}
  virtual void MouseMoved(GRVPoint, unsigned long, int16_t) {}
  virtual void MouseUp(GRVPoint, unsigned long, int16_t) {}

  GtkWidget* window = nullptr;       // the top-level window
  GtkWidget* spare = nullptr;        // free for the subclass
  GtkWidget* drawingArea = nullptr;

 private:
  void ResizeBacking();
  void Remember(GtkWidget** field, GtkWidget* widget);
  void Forget(GtkWidget** field);
  cairo_surface_t* backing_ = nullptr;
};

class GRVApp : public GRVFocus {
 public:
  // Becomes gGRVApp; records the start directory in gAppsFolder.
  GRVApp();
  ~GRVApp() override;
  GRVApp(const GRVApp&) = delete;
  GRVApp& operator=(const GRVApp&) = delete;

  virtual void Init() {}
  virtual void Suspend() {}
  virtual void Resume() {}
};

class GRVMenu {
 public:
  // Becomes gGRVMenu.
  GRVMenu();
  virtual ~GRVMenu();
  GRVMenu(const GRVMenu&) = delete;
  GRVMenu& operator=(const GRVMenu&) = delete;

  virtual void Init(int16_t) {}
  virtual void DoCmd(long) {}

  // The subclass files each menu item's widget under its key.
  void AddItem(long key, GtkWidget* item) { items_[key] = item; }
  // Forgets every item (their widgets are gone).
  void ClearItems() { items_.clear(); }
  GtkWidget* FindItem(long key) const;
  // The item's label; false (and an empty text) when there is none.
  bool GetText(long key, std::string& text) const;

 private:
  std::map<long, GtkWidget*> items_;
};
