// The start-up baseline: one GTK window holding one WebKit view that loads one small page over a
// custom scheme, made the way the application makes its own (same size, same scheme security,
// same cache model). Once the page has loaded it runs the probe script given as the only argument
// and prints its JSON answer as "test eval: <json>", the line the application's test build logs.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

namespace {

constexpr char kPage[] = R"(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>bare</title>
<style>body{margin:0;background:#1e1e24;color:#f4f4f5;font:16px sans-serif}</style></head>
<body><div id="root"><p style="padding:2rem">Bare window</p></div></body></html>
)";

std::string probe;

void answer(WebKitURISchemeRequest* request, gpointer) {
  GInputStream* stream = g_memory_input_stream_new_from_data(kPage, sizeof kPage - 1, nullptr);
  webkit_uri_scheme_request_finish(request, stream, sizeof kPage - 1, "text/html");
  g_object_unref(stream);
}

void on_eval_done(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    std::printf("test eval failed: %s\n", error->message);
    g_error_free(error);
  } else {
    char* json = jsc_value_to_json(value, 0);
    std::printf("test eval: %s\n", json ? json : "undefined");
    g_free(json);
    g_object_unref(value);
  }
  std::fflush(stdout);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED || probe.empty()) return;
  webkit_web_view_call_async_javascript_function(view, probe.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                                 on_eval_done, nullptr);
  probe.clear();
}

void open_window(gpointer) {
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(context, "bare", answer, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "bare");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bare");

  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 860);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);
  webkit_web_view_load_uri(view, "bare://localhost/index.html");
  gtk_widget_show_all(window);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) probe = argv[1];
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "bare_window: cannot open the display\n");
    return 1;
  }
  g_idle_add_once(open_window, nullptr);
  gtk_main();
  return 0;
}
