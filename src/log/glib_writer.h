#pragma once

namespace vantrel {

// Routes every GLib structured-log record (GLib, GTK, WebKit and our own shell) into the
// application log. Install it first thing: GLib accepts one writer per process. Until the
// logger exists, records go to GLib's default writer (standard error).
void install_glib_log_writer();

}  // namespace vantrel
