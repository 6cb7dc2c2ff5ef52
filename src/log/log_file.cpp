/*
 * Keeps one append-only log file under a byte limit: size_ tracks its length, and rotate deletes
 * the file and reopens it empty when the next line would pass the limit.
 */
#include "log_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vantrel {
namespace fs = std::filesystem;

namespace {
std::string describe(const fs::path& p, int err) {
  return p.string() + ": " + std::generic_category().message(err);
}
}  // namespace

fs::path log_file_name(std::string_view app_name) {
  return fs::path(std::string(app_name)).replace_extension("log");
}

void LogFile::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool LogFile::open(std::string& error) {
  close();
  // "e" keeps the descriptor out of the print engine and other children.
  file_ = std::fopen(path_.c_str(), "abe");
  if (!file_) {
    error = "cannot open the log file " + describe(path_, errno);
    return false;
  }
  std::error_code ec;
  auto length = fs::file_size(path_, ec);
  // If the size cannot be read, counting starts at 0, so rotation may come later than the limit.
  size_ = ec ? 0 : length;
  return true;
}

bool LogFile::rotate(std::string& error) {
  close();
  std::error_code ec;
  fs::remove(path_, ec);
  if (ec) {
    error = "cannot remove the full log file " + describe(path_, ec.value());
    return false;
  }
  return open(error);
}

bool LogFile::open_at_start(std::string& error) {
  std::error_code ec;
  fs::create_directories(path_.parent_path(), ec);
  if (ec) {
    error = "cannot create the log folder " + describe(path_.parent_path(), ec.value());
    return false;
  }
  if (!open(error)) return false;
  // A file already at or over the limit is deleted at start, for example one of 40000 bytes with
  // the default limit.
  return size_ < limit_ || rotate(error);
}

bool LogFile::write_line(std::string_view line, std::string& error) {
  if (!file_ && !open(error)) return false;
  // An empty file takes any line, so a line longer than the limit still lands whole rather than
  // rotating without end.
  if (size_ != 0 && size_ + line.size() > limit_ && !rotate(error)) return false;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    error = "cannot write the log file " + describe(path_, errno);
    close();
    return false;
  }
  size_ += line.size();
  return true;
}

}  // namespace vantrel
