#pragma once
#include <webkit2/webkit2.h>

namespace vantrel {

// Called once, right after the web context and the main view are created and before the page
// loads: context-wide features (such as downloads) attach here.
void attach_context_features(WebKitWebContext* context, WebKitWebView* view);

}  // namespace vantrel
