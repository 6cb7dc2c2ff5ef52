#pragma once
// The running copy's place on the session bus, where a later start finds it.
#include <gtk/gtk.h>

#include <string>

namespace vantrel {

// Owns `app_id` on the session bus when one is reachable, so that a later start can ask for the
// window; each such request presents `*window` once it exists. nullptr when no session bus is
// reachable or another process owns the name (a copy over another data folder).
GtkApplication* register_running_copy(const std::string& app_id, GtkWidget* const* window);

}  // namespace vantrel
