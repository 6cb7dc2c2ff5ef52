#pragma once
#include <webkit2/webkit2.h>

#include "asset_table.h"
#include "shell.h"

namespace vantrel {

// Registers vantrel:// on `context` (secure, CORS-enabled) answering from `assets`; requests
// that `fault` names fail.
void register_page_scheme(WebKitWebContext* context, const AssetSource* assets, FetchFault fault = {});

}  // namespace vantrel
