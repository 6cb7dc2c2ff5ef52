#pragma once
// The running copy's place on the session bus, where a later start finds it and asks it to
// bring its window forward. Declared without GTK's headers, for the start-up code.
#include <filesystem>
#include <functional>
#include <string>

typedef struct _GtkApplication GtkApplication;
typedef struct _GtkWidget GtkWidget;

namespace vantrel {

// This copy's name on the session bus, where a later start asks it to bring its window forward.
// owned: ours until the window goes; taken: another process owns it (a copy over another data
// folder, or one starting at the same moment); unreachable: no session bus.
enum class BusName { owned, taken, unreachable };
// Call before shell_run. `on_request` runs at each later start's request over the same data
// folder, before the request is answered.
BusName own_bus_name(const std::string& app_id, const std::filesystem::path& data_dir,
                     std::function<void()> on_request);

// A later start asks the copy that owns `app_id` to bring its window forward, handing it this
// start's start-up notification id. shown: done (or done as soon as its window is made);
// closing: its window has gone; other_folder: it runs over another data folder; no_answer:
// nobody owns the name or no answer came within `timeout_ms`; no_bus: no session bus.
enum class Handover { shown, closing, other_folder, no_answer, no_bus };
Handover ask_running_copy(const std::string& app_id, const std::filesystem::path& data_dir, int timeout_ms);

// Ends the desktop's start-up notification of this start: the busy cursor of its launcher.
void complete_startup_notification();

// For the window shell. The application that owns the name, for the window to be marked as its;
// nullptr when this copy owns none.
GtkApplication* running_copy_app();
// The main window exists: a request that came while it was being made presents it now.
void running_copy_window_made(GtkWidget* window);
// The main window has gone: later requests are answered "closing", and the name is given up,
// so that the next start finds nobody to show it a window and takes the folder once this
// process has ended.
void give_up_bus_name();

}  // namespace vantrel
