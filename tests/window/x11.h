#pragma once
// Just enough of the X server for the window tests: find the application's windows, read their
// geometry and hints, read what the screen shows, and ask one to close as a window manager would.
#include <X11/Xlib.h>

#include <map>
#include <string>
#include <vector>

#include "patience.h"

namespace vantrel::testing {

struct WindowInfo {
  Window id;
  int x, y, width, height;    // relative to the root window
  int min_width, min_height;  // from the size hints, 0 when none
  bool has_icon;
};

class X11 {
 public:
  X11();
  ~X11();
  X11(const X11&) = delete;
  X11& operator=(const X11&) = delete;

  // Viewable top-level windows whose title is `title`.
  std::vector<WindowInfo> windows_titled(const std::string& title);
  // Waits until `count` such windows are shown; returns what is there at the end.
  std::vector<WindowInfo> wait_for_windows(const std::string& title, std::size_t count, int seconds = ::vantrel::testing::kHangSeconds);
  // Sends WM_DELETE_WINDOW, the close button's message.
  void request_close(Window w);

  // The colour on the screen at (x, y) of the root window, as 0xRRGGBB.
  unsigned long pixel_at(int x, int y);
  // What the screen shows in a rectangle of the root window, row by row, 3 bytes (R, G, B) a
  // pixel; empty when it cannot be read.
  std::vector<unsigned char> rgb(int x, int y, int width, int height);

  // Counts top-level windows mapped since the last call (watch_maps starts counting), and
  // collects the desktop start-up notification messages sent from then on.
  void watch_maps();
  int maps_seen();
  // Waits until a start-up notification message "remove" for `id` has come: the launcher's
  // busy cursor for that start ends. False when none came within `seconds`.
  bool wait_startup_complete(const std::string& id, int seconds = ::vantrel::testing::kHangSeconds);
  // Waits until no viewable window is titled `title`; false if one still is after `seconds`.
  bool wait_for_no_windows(const std::string& title, int seconds = ::vantrel::testing::kHangSeconds);

  // A text property of a window ("_GTK_APPLICATION_ID", say); empty when it has none.
  std::string text_property(Window w, const char* name);
  // The class half of WM_CLASS, which a launcher's StartupWMClass names.
  std::string window_class(Window w);
  // Keyboard focus, as a window manager or a click elsewhere would move it.
  void focus_nothing();
  // The top-level window that holds the keyboard focus, None when none does.
  Window focused_window();

 private:
  std::string title_of(Window w) { return text_property(w, "_NET_WM_NAME"); }
  // Takes what the server has sent: counts maps, joins start-up messages from their pieces.
  void take_events();
  Display* display_;
  int maps_ = 0;
  std::map<Window, std::string> partial_;  // start-up messages still coming, by sending window
  std::vector<std::string> startup_messages_;
};

}  // namespace vantrel::testing
