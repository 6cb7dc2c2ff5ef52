#pragma once
#include <webkit2/webkit2.h>

#include "asset_table.h"

namespace vantrel {

// Registers vantrel:// on `context` (secure, CORS-enabled) answering from `assets`.
void register_page_scheme(WebKitWebContext* context, const AssetSource* assets);

}  // namespace vantrel
