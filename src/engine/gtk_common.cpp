/*
 * Opens a PDF with poppler through the file URI of its canonical absolute path, and takes the part
 * of a path after its last slash.
 */
#include "gtk_common.h"

#include <cstdio>

namespace vantrel::engine {

GObjectPtr<PopplerDocument> open_pdf_document(const std::string& path) {
  GError* error = nullptr;
  gchar* absolute = g_canonicalize_filename(path.c_str(), nullptr);
  gchar* uri = g_filename_to_uri(absolute, nullptr, &error);
  g_free(absolute);
  PopplerDocument* document = uri ? poppler_document_new_from_file(uri, nullptr, &error) : nullptr;
  g_free(uri);
  if (!document) {
    // error may still be null here, so the message falls back to "unknown error".
    std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), error ? error->message : "unknown error");
    g_clear_error(&error);
  }
  return GObjectPtr<PopplerDocument>(document);
}

std::string file_name_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace vantrel::engine
