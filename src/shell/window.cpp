#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "bridge.h"
#include "context_features.h"
#include "context_menu.h"
#include "dialogs.h"
#include "instance.h"
#include "page_rules.h"
#include "scheme.h"
#include "serving.h"
#include "session_end.h"
#include "shell.h"

namespace vantrel {
namespace {

struct Shell {
  ShellSetup setup;
  WebKitWebContext* context = nullptr;
  WebKitWebView* view = nullptr;
  GtkWidget* window = nullptr;
  OpenCalls calls;
  std::shared_ptr<PageEvents> events;
  bool page_started = false;  // the start page's load has been let through
  bool finishing = false;     // closed by the user, waiting for the open calls to settle
  gint64 close_asked_us = 0;
  int answers_shown = 0;      // dialogs over a closing window, each with an answer to be read
  bool wait_over = false;     // the wait has ended: the window goes once the answers shown are read
  // The page's web process ended unexpectedly: when last, and whether the shell's own load of
  // the start page is on its way (the one load let through once the page has loaded).
  gint64 page_lost_us = 0;
  bool reloading = false;
  GtkWidget* loss_notice = nullptr;
  // The close asks the page to store what did not last: while its answer is on its way, and once given.
  guint store_asked = 0;
  bool store_checked = false;
};

std::string start_uri(const WindowConfig& w) {
  std::string path = w.url;
  if (path.empty() || path.front() != '/') path.insert(0, "/");
  return std::string(kPageOrigin) + path;
}

// The window's end: the loop ends with it, and the process with the loop.
void close_window(Shell& shell, const char* why) {
  if (!shell.window) return;
  if (shell.finishing) {
    g_message("the window closes %s, %" G_GINT64_FORMAT " ms after it was closed", why,
              (g_get_monotonic_time() - shell.close_asked_us) / 1000);
  }
  gtk_widget_destroy(shell.window);
}

constexpr const char* kUnprintedTitle = "The cheque was not reported as printed";

// Shown over the page while a closed window finishes: it also keeps the user from starting
// anything more in a window that is going.
constexpr const char* kFinishingOverlay = R"JS(
if (!document.getElementById('vantrel-finishing')) {
  const cover = document.createElement('div');
  cover.id = 'vantrel-finishing';
  cover.setAttribute('role', 'alertdialog');
  cover.setAttribute('aria-label', 'Finishing the print');
  Object.assign(cover.style, { position: 'fixed', inset: '0', zIndex: '2147483647', display: 'flex',
    alignItems: 'center', justifyContent: 'center', background: 'rgba(0, 0, 0, 0.75)', color: '#f4f4f5',
    font: '600 18px system-ui, sans-serif', textAlign: 'center' });
  cover.textContent = 'Finishing the print… The window closes by itself once the printer has answered and the register is up to date.';
  document.body.append(cover);
}
)JS";

// Once a closing window has nothing more to wait for, and every answer it showed has been read.
void close_when_done(Shell& shell, const char* why) {
  if (shell.answers_shown > 0) return;
  // Not from inside the bridge's signal: the view goes with the window.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer p) {
        auto* args = static_cast<std::pair<Shell*, const char*>*>(p);
        close_window(*args->first, args->second);
        return G_SOURCE_REMOVE;
      },
      new std::pair<Shell*, const char*>(&shell, why), [](gpointer p) { delete static_cast<std::pair<Shell*, const char*>*>(p); });
}

// An answer that arrives for a closing window and is not what the user closed it expecting (a
// print that did not print): shown over the window, which stays until it has been read.
void show_answer(Shell& shell, const std::string& text) {
  GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(shell.window), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                             GTK_BUTTONS_CLOSE, "%s", kUnprintedTitle);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), kUnprintedTitle);
  ++shell.answers_shown;
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, int, gpointer p) {
                     auto& shell = *static_cast<Shell*>(p);
                     gtk_widget_destroy(GTK_WIDGET(d));
                     --shell.answers_shown;
                     if (shell.wait_over || shell.calls.count() == 0) close_when_done(shell, "once its answers were read");
                   }),
                   &shell);
  gtk_widget_show(dialog);
}

// Asked of the page as its window is closed: it stores again what did not last, and answers null
// once all is stored, else why not.
constexpr const char* kStoreBeforeClose =
    "const store = window.__VANTREL_STORE_BEFORE_CLOSE__; return store ? await store() : null;";
constexpr guint kStoreAnswerMs = 10000;

// Once the page has answered: a change that is not stored is named before the window goes, which
// would drop it; the default answer keeps the window.
void after_store_answer(Shell& shell, const std::string& not_stored) {
  shell.store_asked = 0;
  if (!not_stored.empty()) {
    StartDialog question{"The last change is not stored",
                         not_stored + " Closing now loses it. Keep the window open to make room or make the data "
                                      "folder writable, then make the change again.",
                         true, "_Close and Lose It", "_Keep the Window Open"};
    question.answer_when_shown = shell.setup.close_answer;
    const bool close = run_dialog(GTK_WINDOW(shell.window), question);
    g_message("the window was closed with a change not stored: %s", close ? "closed, the change lost" : "kept open");
    if (!close) return;
  }
  shell.store_checked = true;
  gtk_window_close(GTK_WINDOW(shell.window));
}

// Whether the close may go on now; else the page is asked first, and the close comes again after.
bool stored_before_close(Shell& shell) {
  if (shell.store_checked) return true;
  if (shell.store_asked != 0) return false;
  static guint asked = 0;
  shell.store_asked = ++asked;
  webkit_web_view_call_async_javascript_function(
      shell.view, kStoreBeforeClose, -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer p) {
        auto& shell = *static_cast<Shell*>(p);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
        // A page that has gone has nothing more to store; one that answers late was already asked again.
        std::string not_stored;
        if (value && jsc_value_is_string(value)) {
          char* text = jsc_value_to_string(value);
          not_stored = text;
          g_free(text);
        }
        g_clear_error(&error);
        if (value) g_object_unref(value);
        if (shell.store_asked != 0 && shell.window) after_store_answer(shell, not_stored);
      },
      &shell);
  g_timeout_add_once(kStoreAnswerMs,
                     [](gpointer p) {
                       auto& shell = *static_cast<Shell*>(p);
                       if (shell.store_asked == 0 || !shell.window) return;
                       after_store_answer(shell, "The page did not say whether its last changes are stored.");
                     },
                     &shell);
  return false;
}

// The window manager's close. With a print open (on its way to the printer, or queued behind
// other calls) the window stays until the answers have been delivered and stored, within what
// the calls still to run may take, so a printed cheque always reaches the register and an
// unprinted one is said to be so. Anything else open (the printer list loading) does not keep it.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  if (shell.finishing) return TRUE;
  if (!stored_before_close(shell)) return TRUE;
  const std::vector<std::string> answered(shell.calls.answered.begin(), shell.calls.answered.end());
  const auto wait = shell.setup.call_waits ? closing_wait(shell.calls.unanswered, answered, shell.setup.call_waits)
                                           : std::nullopt;
  if (!wait) return FALSE;
  shell.finishing = true;
  shell.close_asked_us = g_get_monotonic_time();
  g_message("the window was closed with %zu call(s) open: it closes once their answers are stored, within %lld ms",
            shell.calls.count(), static_cast<long long>(wait->count()));
  const std::string title = "Finishing the print… - " + shell.setup.window.title;
  gtk_window_set_title(GTK_WINDOW(shell.window), title.c_str());
  webkit_web_view_evaluate_javascript(shell.view, kFinishingOverlay, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  shell.calls.on_answer = [&shell](const std::string& name, bool ok, const nlohmann::json& value) {
    if (!shell.setup.must_read) return;
    if (const std::string text = shell.setup.must_read(name, ok, value); !text.empty()) show_answer(shell, text);
  };
  shell.calls.on_settled = [&shell] { close_when_done(shell, "with every answer stored"); };
  g_timeout_add_once(static_cast<guint>(wait->count()),
                     [](gpointer p) {
                       auto& shell = *static_cast<Shell*>(p);
                       shell.wait_over = true;
                       close_when_done(shell, "without waiting any longer for the answers");
                     },
                     &shell);
  return TRUE;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // Reloading or leaving the page would drop the answers on their way and let a cheque whose
  // print is under way be printed again: once the start page loads, the view stays on it.
  if (uri && navigation_allowed(uri, shell.page_started)) {
    shell.page_started = true;
    return FALSE;
  }
  if (uri && shell.reloading && uri == start_uri(shell.setup.window)) {
    shell.reloading = false;
    return FALSE;
  }
  g_message("refused navigation to %s", uri ? uri : "(none)");
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Test builds: once the page has loaded, run the given script and log its JSON answer.
void run_test_eval(Shell& shell) {
  webkit_web_view_call_async_javascript_function(
      shell.view, shell.setup.test_eval.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer) {
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (!value) {
          g_message("test eval failed: %s", error->message);
          g_error_free(error);
          return;
        }
        char* json = jsc_value_to_json(value, 0);
        g_message("test eval: %s", json ? json : "undefined");
        g_free(json);
        g_object_unref(value);
      },
      nullptr);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  if (event == WEBKIT_LOAD_FINISHED && shell.page_lost_us != 0) g_message("the page has been loaded anew");
  if (event == WEBKIT_LOAD_FINISHED && shell.setup.on_page_loaded) {
    const char* uri = webkit_web_view_get_uri(shell.view);
    if (uri && is_own_page(uri)) shell.setup.on_page_loaded(shell.events->to_current_page());
  }
  if (event != WEBKIT_LOAD_FINISHED || shell.setup.test_eval.empty()) return;
  run_test_eval(shell);
  shell.setup.test_eval.clear();
}

// Test builds: a WebDriver session drives the main view rather than a window of its own.
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Vantrel");
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer p) -> WebKitWebView* {
                     return static_cast<Shell*>(p)->view;
                   }),
                   data);
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

gboolean on_permission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

// Says over the window what became of the page; after a second loss, its one action closes the window.
void show_loss_notice(Shell& shell, PageLoss what, bool print_open) {
  if (shell.loss_notice) gtk_widget_destroy(shell.loss_notice);
  const PageLossNotice notice = page_loss_notice(what, print_open);
  GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(shell.window), GTK_DIALOG_DESTROY_WITH_PARENT,
                                             GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", notice.title.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", notice.text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), notice.title.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), what == PageLoss::reload ? "_OK" : "_Close the Window", GTK_RESPONSE_CLOSE);
  shell.loss_notice = dialog;
  g_signal_connect(dialog, "destroy", G_CALLBACK(gtk_widget_destroyed), &shell.loss_notice);
  if (what == PageLoss::reload) {
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  } else {
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, gint, gpointer p) {
                       close_window(*static_cast<Shell*>(p), "as its page has stopped again");
                     }),
                     &shell);
  }
  gtk_widget_show(dialog);
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  const bool print_open = shell.calls.print_open();
  g_warning("the page's web process ended (%s)%s",
            reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "out of memory or terminated",
            print_open ? " while a print was on its way" : "");
  // No answer can be stored any more: a closed window need not wait for one.
  shell.calls.page_lost();
  if (shell.finishing) {
    close_window(shell, "as its page has gone");
    return;
  }
  const gint64 now = g_get_monotonic_time();
  const PageLoss what = after_page_loss(now, shell.page_lost_us);
  shell.page_lost_us = now;
  if (what == PageLoss::reload) {
    g_message("loading the page anew");
    shell.reloading = true;
    webkit_web_view_load_uri(shell.view, start_uri(shell.setup.window).c_str());
  } else {
    g_warning("the page stopped again within %lld s: it is not loaded anew", kPageLossAgainUs / 1000000);
  }
  show_loss_notice(shell, what, print_open);
}

void set_icon(GtkWindow* window, const std::vector<std::uint8_t>& png) {
  if (png.empty()) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GError* error = nullptr;
  if (gdk_pixbuf_loader_write(loader, png.data(), png.size(), &error) &&
      gdk_pixbuf_loader_close(loader, &error)) {
    GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader);
    gtk_window_set_icon(window, icon);
    gtk_window_set_default_icon(icon);
  } else {
    g_warning("failed to load the window icon: %s", error ? error->message : "unknown error");
    g_clear_error(&error);
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
}

WebKitWebContext* make_context(const ShellSetup& s) {
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", s.data_dir.c_str(), "base-cache-directory", s.cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_page_scheme(context, s.assets, s.fetch_fault);
  webkit_web_context_set_automation_allowed(context, s.automation);
  return context;
}

WebKitWebView* make_view(Shell& shell) {
  const ShellSetup& s = shell.setup;
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, s.window.devtools);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  // A flat form page: compositing on the CPU draws its first frame in tens of milliseconds,
  // where the GL path on a software rasteriser (no GPU, remote desktops) takes over a second.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", shell.context,
                                            "settings", settings, "user-content-manager", content,
                                            "is-controlled-by-automation", s.automation ? TRUE : FALSE,
                                            nullptr));
  g_object_unref(settings);
  shell.events = install_bridge(content, view, s.handler, shell.calls);
  g_object_unref(content);

  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &shell);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &shell);
  attach_context_menu(view, s.log_context_menus);
  return view;
}

// A warning the user sees, not only the log: a dialog over the window, closed by its button.
void show_notice(GtkWindow* window, const std::string& title, const std::string& text) {
  GtkWidget* dialog = gtk_message_dialog_new(window, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_WARNING,
                                             GTK_BUTTONS_CLOSE, "%s", title.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(dialog);
}

void create_main_window(Shell& shell) {
  const WindowConfig& w = shell.setup.window;
  shell.context = make_context(shell.setup);
  if (shell.setup.automation) {
    g_signal_connect(shell.context, "automation-started", G_CALLBACK(on_automation_started), &shell);
  }
  shell.view = make_view(shell);
  g_signal_connect(shell.view, "load-changed", G_CALLBACK(on_load_changed), &shell);
  attach_context_features(shell.context, shell.view);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  shell.window = window;
  gtk_widget_set_name(window, w.label.c_str());
  gtk_window_set_title(GTK_WINDOW(window), w.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), w.width, w.height);
  // The minimum sits on the view, so the page itself always gets at least that many CSS px.
  gtk_widget_set_size_request(GTK_WIDGET(shell.view), w.min_width, w.min_height);
  gtk_window_set_resizable(GTK_WINDOW(window), w.resizable);
  if (w.center) gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  set_icon(GTK_WINDOW(window), shell.setup.icon_png);
  // Marks the window as the application's, for the desktop to match it with its launcher.
  if (GtkApplication* app = running_copy_app()) gtk_window_set_application(GTK_WINDOW(window), app);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(shell.view));
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), &shell);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_widget_destroyed), &shell.window);
  // The window has really gone: a later start is no longer shown this copy's window, which
  // it would never see, but waits for this process to end and opens its own.
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer p) {
                     give_up_bus_name();
                     if (auto& gone = static_cast<Shell*>(p)->setup.on_window_gone) gone();
                     gtk_main_quit();
                   }),
                   &shell);
  // WebKit asks to close the view (an automation session ending, say): the window goes with it.
  g_signal_connect_swapped(shell.view, "close", G_CALLBACK(gtk_widget_destroy), window);

  webkit_web_view_load_uri(shell.view, start_uri(w).c_str());
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  running_copy_window_made(window);
  const ShellSetup& s = shell.setup;
  if (!s.notice_title.empty()) show_notice(GTK_WINDOW(window), s.notice_title, s.notice_text);
}

}  // namespace

bool shell_open_display() {
  if (!gtk_init_check(nullptr, nullptr)) return false;
  // The window's class matches the launcher's StartupWMClass, the identifier. Set after the
  // runtime's start, which sets its own class (the name with a capital first letter).
  gdk_set_program_class(g_get_prgname());
  return true;
}

void post_to_event_loop(std::function<void()> task) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer p) {
        (*static_cast<std::function<void()>*>(p))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)), [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

// A signal to end: the window's own way out, so that a print on its way reaches the register.
static void close_as_asked(Shell& shell, const char* signal) {
  g_message("%s came: the window closes as by its close button", signal);
  if (!shell.window) {
    gtk_main_quit();
    return;
  }
  if (!on_delete(shell.window, nullptr, &shell)) close_window(shell, "as the process was asked to end");
}

void shell_run(ShellSetup setup) {
  setup.handler = inhibit_logout_while_printing(std::move(setup.handler));
  Shell shell{std::move(setup)};
  if (shell.setup.on_display_lost) on_display_lost(shell.setup.on_display_lost);
  const auto signals = on_end_signals([&shell](const char* signal) { close_as_asked(shell, signal); });
  // The window is made at the loop's first turn, as the configuration asks.
  g_idle_add_once([](gpointer p) { create_main_window(*static_cast<Shell*>(p)); }, &shell);
  gtk_main();
  for (unsigned source : signals) g_source_remove(source);
  g_clear_object(&shell.context);
}

}  // namespace vantrel
