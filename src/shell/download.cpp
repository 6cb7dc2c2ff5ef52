/*
 * Saves the page's downloads under a cleaned, unused name in the Downloads folder and logs how
 * each one ends. attach_downloads hooks each new download. on_decide_destination creates the
 * folder, asks choose_download_name for a free name checked against the disk, and sets the
 * destination with overwriting off, cancelling the download when any step fails. The failed
 * handler marks the download, so the finished handler logs only real completions. The naming
 * functions take the taken-name check as a parameter, so they run without a file system.
 */
#include "download.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <system_error>

namespace vantrel {
namespace {

// Room for " (9999)" within the 255 bytes that a file name may hold on Linux.
constexpr std::size_t kMaxNameBytes = 240;
constexpr const char* kFallbackName = "download";
// Data key set on a download that failed, read by on_finished.
constexpr const char* kFailedKey = "vantrel-download-failed";

// Cuts at a character boundary, so a long UTF-8 name stays valid text.
std::string cut_utf8(std::string s, std::size_t max_bytes) {
  if (s.size() <= max_bytes) return s;
  // Steps back while the cut point falls on a UTF-8 continuation byte (10xxxxxx), so the cut lands
  // before a lead byte. For example, 600 bytes of three-byte characters cut to 236 end at 234.
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  s.resize(end);
  return s;
}

// Index where the extension begins, or the name's length when there is no dot or the only dot is
// first. For "archive.tar.gz" this is the last dot, so only ".gz" counts as the extension.
std::size_t extension_start(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name.size() : dot;
}

// Gives the local path of a file URI, the URI itself when it is not one, and empty for null.
std::string path_of_uri(const char* uri) {
  if (!uri) return {};
  gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
  std::string result = path ? path : uri;
  g_free(path);
  return result;
}

bool name_taken(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  // symlink_status: a dangling link still occupies the name; a name that cannot be checked
  // counts as taken.
  return std::filesystem::symlink_status(folder / name, ec).type() != std::filesystem::file_type::not_found;
}

gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer) {
  const std::filesystem::path folder = downloads_folder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Only is_directory decides, whatever create_directories did. Returning TRUE after cancelling
  // stops the signal, so no other handler sets a destination.
  if (!std::filesystem::is_directory(folder, ec)) {
    g_warning("download refused: the Downloads folder %s cannot be used%s%s", folder.c_str(),
              ec ? ": " : "", ec ? ec.message().c_str() : "");
    webkit_download_cancel(download);
    return TRUE;
  }
  const std::string name = choose_download_name(
      suggested ? suggested : "", [&](const std::string& n) { return name_taken(folder, n); });
  if (name.empty()) {
    g_warning("download refused: no free name for \"%s\" in %s", suggested ? suggested : "",
              folder.c_str());
    webkit_download_cancel(download);
    return TRUE;
  }
  const std::filesystem::path target = folder / name;
  // Destinations are given as file URIs; a path GLib cannot convert cancels the download.
  gchar* uri = g_filename_to_uri(target.c_str(), nullptr, nullptr);
  if (!uri) {
    g_warning("download refused: %s is not a usable file name", target.c_str());
    webkit_download_cancel(download);
    return TRUE;
  }
  // Should another program take the name meanwhile, the download fails instead of overwriting.
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void on_failed(WebKitDownload* download, GError* error, gpointer) {
  // Marked before the cancelled-by-user case returns, so on_finished skips every failed download,
  // including those cancelled in on_decide_destination.
  g_object_set_data(G_OBJECT(download), kFailedKey, GINT_TO_POINTER(1));
  if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) return;
  const std::string path = path_of_uri(webkit_download_get_destination(download));
  g_warning("download to %s failed: %s", path.empty() ? "(no destination)" : path.c_str(),
            error ? error->message : "unknown error");
}

void on_finished(WebKitDownload* download, gpointer) {
  if (g_object_get_data(G_OBJECT(download), kFailedKey)) return;
  const std::string path = path_of_uri(webkit_download_get_destination(download));
  g_message("download saved to %s (%" G_GUINT64_FORMAT " bytes)", path.c_str(),
            webkit_download_get_received_data_length(download));
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace

// For example, "../../etc/passwd" keeps "passwd", and "a\nb\tc.csv" becomes "abc.csv". Bytes from
// 0x80 up are kept, so UTF-8 text passes through.
std::string safe_download_name(std::string_view suggested) {
  const std::size_t slash = suggested.find_last_of("/\\");
  if (slash != std::string_view::npos) suggested.remove_prefix(slash + 1);
  std::string name;
  for (char c : suggested) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) name += c;
  }
  // No hidden files and no "." or "..": leading dots and surrounding blanks go.
  const std::size_t first = name.find_first_not_of(". ");
  const std::size_t last = name.find_last_not_of(' ');
  // Trailing dots stay, so "notes." keeps its dot; ".." and all-blank names become empty and fall
  // back to "download".
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  if (name.empty()) return kFallbackName;
  // Over 240 bytes, the stem is cut and a short extension (under 120 bytes) is appended again, so
  // ".csv" survives. A longer extension is cut along with the rest.
  if (name.size() > kMaxNameBytes) {
    const std::size_t ext = extension_start(name);
    const std::string extension = name.substr(ext);
    if (extension.size() < kMaxNameBytes / 2) {
      name = cut_utf8(name.substr(0, ext), kMaxNameBytes - extension.size()) + extension;
    } else {
      name = cut_utf8(name, kMaxNameBytes);
    }
  }
  return name;
}

// Inserts at extension_start, so "notes." becomes "notes (1)." and "README" gets its number at the
// end.
std::string numbered_download_name(std::string_view name, int n) {
  const std::size_t ext = extension_start(name);
  std::string result(name.substr(0, ext));
  result += " (" + std::to_string(n) + ")";
  result += name.substr(ext);
  return result;
}

// Checks the unnumbered name first, then each number in turn, and returns the first free one. A
// free " (1)" beside a taken " (2)" is therefore reused. A max_number below 1 checks only the
// base.
std::string choose_download_name(std::string_view suggested,
                                 const std::function<bool(const std::string&)>& taken,
                                 int max_number) {
  const std::string base = safe_download_name(suggested);
  if (!taken(base)) return base;
  for (int n = 1; n <= max_number; ++n) {
    std::string candidate = numbered_download_name(base, n);
    if (!taken(candidate)) return candidate;
  }
  return {};
}

std::filesystem::path downloads_folder() {
  // g_get_user_special_dir may give null or an empty string when no XDG Downloads folder is set;
  // the home-based path is used then.
  if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); dir && *dir) return dir;
  return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

void attach_downloads(WebKitWebContext* context) {
  // Handlers get no user data; each works from the download it is handed.
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace vantrel
