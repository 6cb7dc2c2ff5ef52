/*
 * Wraps page command handling and hooks the events that end a running copy, so each is routed
 * through the shell's own closing path. A print command holds a logout inhibition in a shared
 * holder captured by its reply, so the inhibition ends when the reply runs or its last copy is
 * dropped. SIGTERM and SIGINT become GLib sources that run a close callback on the loop. On X11,
 * an Xlib I/O error handler runs a stored task before the process exits.
 */
#include "session_end.h"

#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <csignal>
#include <memory>

#include "instance.h"
#include "page_rules.h"

namespace vantrel {

namespace {

// Ends the inhibition when the last holder of the reply lets go, answered or not.
struct LogoutInhibition {
  GtkApplication* app;
  guint cookie;
  ~LogoutInhibition() { gtk_application_uninhibit(app, cookie); }
};

std::function<void()>& display_lost_task() {
  static std::function<void()> task;
  return task;
}

int display_lost(Display*) {
  g_warning("the display has gone: the process ends");
  if (auto& task = display_lost_task()) task();
  // Xlib ends the process itself should this return; nothing of GTK can run any more.
  _exit(1);
}

}  // namespace

CommandHandler inhibit_logout_while_printing(CommandHandler handler) {
  return [handler = std::move(handler)](PageCommand command) {
    GtkApplication* app = running_copy_app();
    if (!app || !is_print_command(command.name)) return handler(std::move(command));
    const guint cookie =
        gtk_application_inhibit(app, nullptr, GTK_APPLICATION_INHIBIT_LOGOUT, "A cheque is on its way to the printer");
    // A zero cookie means the session did not grant the inhibition, so the command runs unwrapped
    // with nothing to release.
    if (cookie == 0) return handler(std::move(command));
    auto held = std::make_shared<LogoutInhibition>(LogoutInhibition{app, cookie});
    command.reply = [reply = std::move(command.reply), held](bool ok, nlohmann::json value) mutable {
      // Drops this reply's share first, so logout is allowed again as the answer is given, unless
      // another copy of the reply still holds it.
      held.reset();
      if (reply) reply(ok, std::move(value));
    };
    return handler(std::move(command));
  };
}

std::vector<unsigned> on_end_signals(std::function<void(const char* signal)> close) {
  struct Watch {
    std::function<void(const char*)> close;
    const char* name;
  };
  std::vector<unsigned> sources;
  for (auto [number, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}}) {
    sources.push_back(g_unix_signal_add_full(
        G_PRIORITY_DEFAULT, number,
        [](gpointer p) -> gboolean {
          auto* watch = static_cast<Watch*>(p);
          watch->close(watch->name);
          // Kept, so each later signal of the same kind runs `close` again; the Watch is freed
          // only when the source is removed.
          return G_SOURCE_CONTINUE;
        },
        new Watch{close, name}, [](gpointer p) { delete static_cast<Watch*>(p); }));
  }
  return sources;
}

void on_display_lost(std::function<void()> before_exit) {
  if (!GDK_IS_X11_DISPLAY(gdk_display_get_default())) return;
  // Kept in a static because the Xlib handler is a plain function pointer with no user data.
  display_lost_task() = std::move(before_exit);
  XSetIOErrorHandler(display_lost);
}

}  // namespace vantrel
