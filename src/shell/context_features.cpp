#include "context_features.h"

namespace vantrel {

void attach_context_features(WebKitWebContext*, WebKitWebView*) {}

}  // namespace vantrel
