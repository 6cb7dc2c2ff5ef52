/*
 * Says why a path cannot be used as a PDF: it fails to open, with the system's reason, or its
 * first five bytes are not "%PDF-", which a shorter or empty file also fails.
 */
#include "pdf_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace vantrel::engine {

std::optional<std::string> pdf_file_problem(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open " + path + ": " + std::strerror(errno);
  char magic[5] = {};
  in.read(magic, sizeof magic);
  if (in.gcount() != sizeof magic || std::memcmp(magic, "%PDF-", sizeof magic) != 0) {
    return path + " is not a PDF file";
  }
  return std::nullopt;
}

}  // namespace vantrel::engine
