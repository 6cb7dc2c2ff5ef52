#pragma once
#include <webkit2/webkit2.h>

namespace vantrel {

// The view's context menu keeps only what edits text or copies it: nothing that reloads or
// leaves the page (Back, Forward, Stop, Reload, Open Link or Image...), which would drop answers
// still on their way. Inspect Element stays where the view offers its developer tools. With
// `log`, each menu's entries are logged, kept and left out ("context menu over ...").
void attach_context_menu(WebKitWebView* view, bool log);

}  // namespace vantrel
