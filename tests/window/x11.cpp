/*
 * Wraps one Xlib connection, opened from DISPLAY, for the window tests. Queries such as
 * windows_titled, text_property and focused_window are direct round trips to the server. The event
 * side is stateful: watch_maps selects root-window events and resets maps_, partial_ and
 * startup_messages_. take_events then drains the queue into those fields, and maps_seen and
 * wait_startup_complete read from them. For that reason watch_maps has to be called before the
 * process under test starts. X errors are ignored, so a call on a window that has vanished just
 * comes back empty.
 */
#include "x11.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <chrono>
#include <cstring>
#include <utility>
#include <stdexcept>
#include <thread>

namespace vantrel::testing {

X11::X11() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("no X display: run the test under tests/support/with-xvfb.sh");
  // Windows come and go while we look at them (GTK's short-lived helpers): a window that is
  // gone by the time we ask is simply not one of ours.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

X11::~X11() { XCloseDisplay(display_); }

std::string X11::text_property(Window w, const char* name) {
  Atom property = XInternAtom(display_, name, False);
  Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string text;
  // The length is counted in 32-bit units, so at most 4096 bytes are read. A property whose type
  // is not UTF8_STRING returns no items, which leaves the text empty.
  if (XGetWindowProperty(display_, w, property, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success && data) {
    text.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return text;
}

std::string X11::window_class(Window w) {
  XClassHint hint{};
  if (!XGetClassHint(display_, w, &hint)) return {};
  std::string name = hint.res_class ? hint.res_class : "";
  XFree(hint.res_name);
  XFree(hint.res_class);
  return name;
}

void X11::focus_nothing() {
  XSetInputFocus(display_, None, RevertToNone, CurrentTime);
  XSync(display_, False);
}

Window X11::focused_window() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  Window root = DefaultRootWindow(display_);
  // The focus may sit on a child of the top-level window: climb to the root's child.
  while (focus != None && focus != PointerRoot && focus != root) {
    Window parent = None, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display_, focus, &root, &parent, &children, &n)) return None;
    if (children) XFree(children);
    if (parent == root) return focus;
    focus = parent;
  }
  return None;
}

std::vector<WindowInfo> X11::windows_titled(const std::string& title) {
  std::vector<WindowInfo> found;
  Window root = DefaultRootWindow(display_), parent, *children = nullptr;
  unsigned int n = 0;
  // Only the root's direct children are looked at. Without a window manager these are the
  // application's top-level windows.
  if (!XQueryTree(display_, root, &root, &parent, &children, &n)) return found;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
    if (title_of(children[i]) != title) continue;
    WindowInfo info{children[i], 0, 0, a.width, a.height, 0, 0, false};
    Window child;
    // This converts the window's origin (0, 0) into root coordinates, which gives its position on
    // the screen.
    XTranslateCoordinates(display_, children[i], root, 0, 0, &info.x, &info.y, &child);
    XSizeHints hints;
    long supplied = 0;
    if (XGetWMNormalHints(display_, children[i], &hints, &supplied) && (hints.flags & PMinSize)) {
      info.min_width = hints.min_width;
      info.min_height = hints.min_height;
    }
    // Without a window manager GDK hands the icon over in the WM hints.
    if (XWMHints* wm = XGetWMHints(display_, children[i])) {
      info.has_icon = (wm->flags & IconPixmapHint) && wm->icon_pixmap != None;
      XFree(wm);
    }
    found.push_back(info);
  }
  if (children) XFree(children);
  return found;
}

std::vector<WindowInfo> X11::wait_for_windows(const std::string& title, std::size_t count, int seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    auto found = windows_titled(title);
    // The loop polls every 100 ms and may return more windows than `count`; once the deadline has
    // passed it returns whatever was found.
    if (found.size() >= count || std::chrono::steady_clock::now() > until) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

void X11::request_close(Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // NoEventMask sends the event to the client that created the window, as a window manager's close
  // request would be delivered. XFlush sends it without waiting for a reply.
  XSendEvent(display_, w, False, NoEventMask, &e);
  XFlush(display_);
}

unsigned long X11::pixel_at(int x, int y) {
  const auto p = rgb(x, y, 1, 1);
  // For example, the bytes 0x1E, 0x1E, 0x24 pack to 0x1E1E24. An unreadable pixel also gives 0,
  // the same value as black.
  return p.empty() ? 0 : (static_cast<unsigned long>(p[0]) << 16) | (p[1] << 8) | p[2];
}

std::vector<unsigned char> X11::rgb(int x, int y, int width, int height) {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<unsigned char> out;
  out.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const unsigned long pixel = XGetPixel(image, col, row);  // a 24-bit TrueColor screen
      // On a 24-bit screen red sits in bits 16 to 23, green in bits 8 to 15 and blue in bits 0 to
      // 7; each cast keeps the low byte.
      out.push_back(static_cast<unsigned char>(pixel >> 16));
      out.push_back(static_cast<unsigned char>(pixel >> 8));
      out.push_back(static_cast<unsigned char>(pixel));
    }
  }
  XDestroyImage(image);
  return out;
}

void X11::watch_maps() {
  // Start-up messages go to the root window to those who listen for its property changes.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask | PropertyChangeMask);
  // The True argument discards events already queued, so only what happens after this call is
  // counted.
  XSync(display_, True);  // drop what came before
  maps_ = 0;
  partial_.clear();
  startup_messages_.clear();
}

void X11::take_events() {
  const Atom begin = XInternAtom(display_, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(display_, "_NET_STARTUP_INFO", False);
  // XSync first makes sure that events caused by earlier requests are in the local queue before it
  // is drained.
  XSync(display_, False);
  while (XPending(display_)) {
    XEvent e;
    XNextEvent(display_, &e);
    if (e.type == MapNotify) ++maps_;
    if (e.type != ClientMessage || (e.xclient.message_type != begin && e.xclient.message_type != more)) continue;
    // A message comes in pieces of 20 bytes from one window; a NUL ends it.
    std::string& text = partial_[e.xclient.window];
    if (e.xclient.message_type == begin) text.clear();
    const char* piece = e.xclient.data.b;
    const std::size_t length = strnlen(piece, 20);
    text.append(piece, length);
    // A piece shorter than 20 bytes held the ending NUL. For example, a 45-byte message arrives as
    // 20, 20 and 5 bytes, and the third piece completes it. A message of exactly 40 bytes needs a
    // third piece of length 0.
    if (length < 20) {
      startup_messages_.push_back(text);
      partial_.erase(e.xclient.window);
    }
  }
}

int X11::maps_seen() {
  take_events();
  // Resetting the count to 0 means the next call reports only the maps that came after this one.
  return std::exchange(maps_, 0);
}

bool X11::wait_startup_complete(const std::string& id, int seconds) {
  const std::string wanted = "ID=\"" + id + "\"";
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    take_events();
    // Messages stay collected until the next watch_maps, so a "remove" that arrived before this
    // call is still found.
    for (const auto& m : startup_messages_) {
      if (m.rfind("remove:", 0) == 0 && m.find(wanted) != std::string::npos) return true;
    }
    if (std::chrono::steady_clock::now() > until) return false;
    pollfd p{ConnectionNumber(display_), POLLIN, 0};
    // poll waits up to 100 ms for data on the connection's socket, so a new message ends the wait
    // early.
    poll(&p, 1, 100);
  }
}

bool X11::wait_for_no_windows(const std::string& title, int seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!windows_titled(title).empty()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace vantrel::testing
