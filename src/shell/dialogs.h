#pragma once
// Dialogs that wait for their answer before anything goes on.
#include <gtk/gtk.h>

#include "shell.h"

namespace vantrel {

// Runs `dialog` over `parent` (none: a window of its own) until answered; true for its `yes`.
bool run_dialog(GtkWindow* parent, const StartDialog& dialog);

}  // namespace vantrel
