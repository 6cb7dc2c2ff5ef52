#pragma once
// Small helpers shared by the viewer and the print dialog (GTK, poppler).
#include <poppler.h>

#include <memory>
#include <string>

namespace vantrel::engine {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Opens the PDF with poppler; on failure writes why to standard error and answers null.
GObjectPtr<PopplerDocument> open_pdf_document(const std::string& path);

std::string file_name_of(const std::string& path);

}  // namespace vantrel::engine
