/*
 * Attaches the context-wide download handling to the given web context.
 */
#include "context_features.h"

#include "download.h"

namespace vantrel {

void attach_context_features(WebKitWebContext* context, WebKitWebView*) { attach_downloads(context); }

}  // namespace vantrel
