#include "instance.h"

#include <string>

#include "shell.h"

namespace vantrel {
namespace {

constexpr auto kDaemon = "org.freedesktop.DBus";

// GLib's own ways to a session bus, short of starting one: an address in the environment, or
// the per-user socket in the runtime folder. Anything else would autolaunch a stray bus daemon.
bool session_bus_reachable() {
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  const std::string socket = std::string(runtime) + "/bus";
  return g_file_test(socket.c_str(), G_FILE_TEST_EXISTS) &&
         !g_file_test(socket.c_str(), GFileTest(G_FILE_TEST_IS_REGULAR | G_FILE_TEST_IS_DIR));
}

// The process that owns `name` on `bus`; 0 when nobody does or the bus does not say.
pid_t owner_pid(GDBusConnection* bus, const std::string& name) {
  GVariant* reply = g_dbus_connection_call_sync(bus, kDaemon, "/org/freedesktop/DBus", kDaemon,
                                                "GetConnectionUnixProcessID", g_variant_new("(s)", name.c_str()),
                                                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                                                nullptr, nullptr);
  if (!reply) return 0;
  guint32 pid = 0;
  g_variant_get(reply, "(u)", &pid);
  g_variant_unref(reply);
  return static_cast<pid_t>(pid);
}

void on_activate(GApplication*, gpointer data) {
  GtkWidget* window = *static_cast<GtkWidget* const*>(data);
  if (!window) return;  // not made yet: it is presented when it is
  gtk_window_present(GTK_WINDOW(window));
  g_message("a second start asked for the window: brought it to the front");
}

}  // namespace

GtkApplication* register_running_copy(const std::string& app_id, GtkWidget* const* window) {
  if (!session_bus_reachable()) return nullptr;
  // GLib lets go of the name only at the end of g_application_run, which the shell's own loop
  // does not use: the object stays for the life of the process, and the name goes with it.
  GtkApplication* app = gtk_application_new(app_id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), const_cast<GtkWidget**>(window));
  GError* error = nullptr;
  if (!g_application_register(G_APPLICATION(app), nullptr, &error)) {
    g_warning("cannot register %s on the session bus: %s", app_id.c_str(), error->message);
    g_error_free(error);
    return nullptr;
  }
  if (g_application_get_is_remote(G_APPLICATION(app))) {
    g_message("%s is owned by another process on the session bus; a second start cannot bring this window forward",
              app_id.c_str());
    return nullptr;
  }
  return app;
}

bool present_running_copy(const std::string& app_id, pid_t holder) {
  if (holder <= 0 || !session_bus_reachable()) return false;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  // The name may belong to a copy over another data folder: ask only the holder of our lock.
  const bool ours = owner_pid(bus, app_id) == holder;
  g_object_unref(bus);
  if (!ours) return false;
  // A launcher never becomes the primary copy: it sends the activation, with its startup
  // notification id so the desktop lets the window come forward, and unregisters.
  GtkApplication* launcher = gtk_application_new(app_id.c_str(), G_APPLICATION_IS_LAUNCHER);
  // It answers 1 when it could not register, which is then the only way it fails.
  const int status = g_application_run(G_APPLICATION(launcher), 0, nullptr);
  g_object_unref(launcher);
  return status == 0;
}

}  // namespace vantrel
