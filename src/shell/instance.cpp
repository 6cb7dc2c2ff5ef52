#include "instance.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <string>

namespace vantrel {
namespace {

constexpr auto kDaemon = "org.freedesktop.DBus";
constexpr auto kPresent = "Present";

// A later start asks here, with its data folder and its start-up notification id, and is told
// what was done: "shown", "closing" (the window has gone) or "other-folder".
constexpr auto kInterfaceXml = R"XML(<node><interface name="%s">
  <method name="Present">
    <arg type="s" name="data_folder" direction="in"/>
    <arg type="s" name="startup_id" direction="in"/>
    <arg type="s" name="answer" direction="out"/>
  </method>
</interface></node>)XML";

struct RunningCopy {
  std::string app_id;
  std::string data_dir;
  std::function<void()> on_request;
  GtkApplication* app = nullptr;  // never freed: GLib lets go of its name only at process exit
  GDBusConnection* bus = nullptr;
  guint object = 0;
  GtkWidget* window = nullptr;
  bool present_when_made = false;
  bool closing = false;
};

RunningCopy& copy() {
  static auto* c = new RunningCopy;
  return *c;
}

std::string interface_name(const std::string& app_id) { return app_id + ".Instance"; }

std::string object_path(const std::string& app_id) {
  std::string path = "/" + app_id;
  for (char& c : path) {
    if (c == '.') c = '/';
    else if (c == '-') c = '_';
  }
  return path;
}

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

void present(GtkWidget* window, const std::string& startup_id) {
  // On a shown window this also ends the launcher's start-up notification, and the time in
  // the id lets the window come forward past the desktop's focus-stealing rules.
  if (!startup_id.empty()) gtk_window_set_startup_id(GTK_WINDOW(window), startup_id.c_str());
  gtk_window_present(GTK_WINDOW(window));
  g_message("a second start asked for the window: brought it to the front");
}

const char* answer_request(const std::string& data_dir, const std::string& startup_id) {
  RunningCopy& c = copy();
  if (c.closing) return "closing";
  if (data_dir != c.data_dir) return "other-folder";
  if (c.on_request) c.on_request();
  if (c.window) {
    present(c.window, startup_id);
  } else {
    // Still starting: the window comes forward once made; the launcher's wait ends now.
    c.present_when_made = true;
    if (!startup_id.empty()) gdk_notify_startup_complete_with_id(startup_id.c_str());
  }
  return "shown";
}

void on_method(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* args,
               GDBusMethodInvocation* invocation, gpointer) {
  if (g_strcmp0(method, kPresent) != 0) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
    return;
  }
  const char* folder = nullptr;
  const char* startup_id = nullptr;
  g_variant_get(args, "(&s&s)", &folder, &startup_id);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", answer_request(folder, startup_id)));
}

void on_activate(GApplication*, gpointer) {
  if (copy().window) present(copy().window, {});
}

void drop_object() {
  RunningCopy& c = copy();
  if (c.object) g_dbus_connection_unregister_object(c.bus, c.object);
  c.object = 0;
}

// The start-up notification id this start was given (gdk took it from the environment).
std::string own_startup_id() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return {};
  const char* id = gdk_x11_display_get_startup_notification_id(display);
  return id ? id : "";
}

}  // namespace

BusName own_bus_name(const std::string& app_id, const std::filesystem::path& data_dir,
                     std::function<void()> on_request) {
  if (!session_bus_reachable()) return BusName::unreachable;
  RunningCopy& c = copy();
  c.app_id = app_id;
  c.data_dir = data_dir.string();
  c.on_request = std::move(on_request);
  GError* error = nullptr;
  // The connection GApplication uses too: the request object is there before the name is.
  c.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!c.bus) {
    g_warning("cannot reach the session bus: %s", error->message);
    g_error_free(error);
    return BusName::unreachable;
  }
  char* xml = g_strdup_printf(kInterfaceXml, interface_name(app_id).c_str());
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
  g_free(xml);
  static const GDBusInterfaceVTable vtable = {on_method, nullptr, nullptr, {}};
  c.object = g_dbus_connection_register_object(c.bus, object_path(app_id).c_str(), node->interfaces[0], &vtable,
                                               nullptr, nullptr, &error);
  g_dbus_node_info_unref(node);
  if (!c.object) {
    g_warning("cannot offer %s on the session bus: %s", app_id.c_str(), error->message);
    g_error_free(error);
    return BusName::unreachable;
  }
  GtkApplication* app = gtk_application_new(app_id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), nullptr);
  if (!g_application_register(G_APPLICATION(app), nullptr, &error)) {
    g_warning("cannot register %s on the session bus: %s", app_id.c_str(), error->message);
    g_error_free(error);
    drop_object();
    return BusName::unreachable;
  }
  if (g_application_get_is_remote(G_APPLICATION(app))) {
    drop_object();
    return BusName::taken;
  }
  c.app = app;
  return BusName::owned;
}

GtkApplication* running_copy_app() { return copy().app; }

void running_copy_window_made(GtkWidget* window) {
  RunningCopy& c = copy();
  c.window = window;
  if (c.present_when_made) present(window, {});
  c.present_when_made = false;
}

void give_up_bus_name() {
  RunningCopy& c = copy();
  c.window = nullptr;
  c.closing = true;
  if (!c.app) return;
  // Asked for and answered before the process goes on, so a start after this moment finds
  // the name free; a request already on its way is answered "closing".
  GVariant* reply = g_dbus_connection_call_sync(c.bus, kDaemon, "/org/freedesktop/DBus", kDaemon, "ReleaseName",
                                                g_variant_new("(s)", c.app_id.c_str()), G_VARIANT_TYPE("(u)"),
                                                G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  if (reply) g_variant_unref(reply);
  drop_object();
}

Handover ask_running_copy(const std::string& app_id, const std::filesystem::path& data_dir, int timeout_ms) {
  if (!session_bus_reachable()) return Handover::no_bus;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return Handover::no_bus;
  const std::string startup_id = own_startup_id();
  GVariant* reply = g_dbus_connection_call_sync(
      bus, app_id.c_str(), object_path(app_id).c_str(), interface_name(app_id).c_str(), kPresent,
      g_variant_new("(ss)", data_dir.c_str(), startup_id.c_str()), G_VARIANT_TYPE("(s)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, timeout_ms, nullptr, nullptr);
  g_object_unref(bus);
  if (!reply) return Handover::no_answer;
  const char* answer = nullptr;
  g_variant_get(reply, "(&s)", &answer);
  const Handover h = g_strcmp0(answer, "shown") == 0     ? Handover::shown
                     : g_strcmp0(answer, "closing") == 0 ? Handover::closing
                                                         : Handover::other_folder;
  g_variant_unref(reply);
  return h;
}

// Sent now: a start that ends here leaves before the display would be flushed otherwise.
void complete_startup_notification() {
  gdk_notify_startup_complete();
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
}

}  // namespace vantrel
