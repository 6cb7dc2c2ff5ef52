#pragma once
// The size-bounded log file: one file kept; a full one is deleted and begun anew.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::uintmax_t kLogFileLimit = 40000;

// The log file's name: the application's name with the extension "log", replacing any that the
// name already has ("Vantrel" and "Vantrel.exe" both give "Vantrel.log").
std::filesystem::path log_file_name(std::string_view app_name);

class LogFile {
 public:
  explicit LogFile(std::filesystem::path path, std::uintmax_t limit = kLogFileLimit)
      : path_(std::move(path)), limit_(limit) {}
  ~LogFile() { close(); }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Creates the folder and opens the file for appending; a file already at the limit is
  // removed first. On failure returns false and sets `error`.
  bool open_at_start(std::string& error);

  // Writes one whole line. Before a line would take a non-empty file past the limit the file
  // is removed and begun anew, so an oversized line still lands whole in an empty file.
  // A failure closes the file; the next line opens it again.
  bool write_line(std::string_view line, std::string& error);

  std::uintmax_t size() const { return size_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  bool open(std::string& error);
  bool rotate(std::string& error);
  void close();

  std::filesystem::path path_;
  std::uintmax_t limit_;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;
};

}  // namespace vantrel
