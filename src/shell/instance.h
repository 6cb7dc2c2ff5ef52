#pragma once
// The running copy's place on the session bus, where a later start finds it.
#include <gtk/gtk.h>

namespace vantrel {

// The application that owns the name, for the window to be marked as its; nullptr when this
// copy owns none.
GtkApplication* running_copy_app();
// The main window exists: a request that came while it was being made presents it now.
void running_copy_window_made(GtkWidget* window);
// The main window has gone: later requests are answered "closing", and the name is given up,
// so that the next start finds nobody to show it a window and takes the folder once this
// process has ended.
void give_up_bus_name();

}  // namespace vantrel
