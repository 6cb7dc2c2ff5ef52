#pragma once
// Downloads started by the page (the register's CSV export) are saved in the user's Downloads
// folder under the name the page suggested, never over an existing file.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;

namespace vantrel {

// The suggested name reduced to a plain file name: no folder parts, no control characters;
// "download" when nothing usable is left.
std::string safe_download_name(std::string_view suggested);

// `name` with " (n)" before its extension: "a.csv" -> "a (2).csv"; a leading dot is no extension.
std::string numbered_download_name(std::string_view name, int n);

// The first of the safe name, then " (1)", " (2)", ... that `taken` does not report;
// empty when every one up to `max_number` is taken.
std::string choose_download_name(std::string_view suggested,
                                 const std::function<bool(const std::string&)>& taken,
                                 int max_number = 9999);

// The XDG Downloads folder, or ~/Downloads when the user has none configured.
std::filesystem::path downloads_folder();

// Every download of the context's views goes to downloads_folder(), logged when it is saved.
void attach_downloads(WebKitWebContext* context);

}  // namespace vantrel
