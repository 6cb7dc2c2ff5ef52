#include "print_files.h"

#include "new_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::printing {

namespace {

ssize_t system_write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int system_fsync(int fd) { return ::fsync(fd); }

// Writes everything; false with errno set (0 for a write that stored nothing) otherwise.
bool write_all(const FileIo& io, int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = io.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = 0;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string detail_of(int err) { return err == 0 ? "failed to write whole buffer" : os::error_detail(err); }

std::uint32_t whole_mm(double value) {
  double r = std::round(value);  // halves away from zero
  if (!(r > 0)) return 0;        // negative, -0 and NaN
  if (r >= 4294967295.0) return 4294967295u;
  return static_cast<std::uint32_t>(r);
}

}  // namespace

Millis millis_since_epoch(std::int64_t seconds, long nanoseconds) {
  if (seconds < 0) return 0;
  return static_cast<Millis>(seconds) * 1000 + static_cast<Millis>(nanoseconds / 1000000);
}

Millis timestamp_millis() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return millis_since_epoch(ts.tv_sec, ts.tv_nsec);
}

std::string to_decimal(Millis value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

FileIo system_file_io() { return {system_write, system_fsync}; }

std::string join_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

BodyResult write_temp_pdf(const std::string& folder, std::string_view prefix, std::span<const std::uint8_t> bytes,
                          const FileTexts& texts, const FileIo& io) {
  // A name already taken (an earlier file of the same millisecond, or something planted there)
  // passes to the next millisecond's, so the name keeps its form and no file is ever reused.
  std::string path;
  int fd = -1;
  Millis stamp = timestamp_millis();
  for (int tries = 0; fd < 0; ++tries, ++stamp) {
    path = join_path(folder, std::string(prefix) + to_decimal(stamp) + ".pdf");
    auto created = os::create_new_file(path, 0600);
    if (created) {
      fd = created.value();
    } else if (created.error() != EEXIST || tries + 1 == kNamesTried) {
      return BodyResult::failure(texts.create + os::error_detail(created.error()));
    }
  }
  if (!write_all(io, fd, bytes)) {
    int err = errno;
    close(fd);
    return BodyResult::failure(texts.write + detail_of(err));
  }
  if (io.fsync(fd) != 0) {
    int err = errno;
    close(fd);
    return BodyResult::failure(texts.sync + os::error_detail(err));
  }
  close(fd);
  return BodyResult::success(std::move(path));
}

namespace {

// Whether the open file holds exactly `image`; read in pieces, the file is small.
bool holds_exactly(int fd, std::span<const std::uint8_t> image) {
  std::uint8_t buffer[1 << 16];
  std::size_t at = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return at == image.size();
    if (static_cast<std::size_t>(n) > image.size() - at || std::memcmp(buffer, image.data() + at, n) != 0)
      return false;
    at += static_cast<std::size_t>(n);
  }
}

// Whether the engine file is exactly the image, ours, with no second name elsewhere through which
// it could change. Anything else under the name (another build's engine, a partial file, a loose
// mode, a FIFO, a link, another user's file) is replaced. Nothing found there is ever run.
bool engine_is_current(const std::string& path, std::span<const std::uint8_t> image) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  const bool current = fstat(fd, &st) == 0 && st.st_uid == geteuid() && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                       (st.st_mode & 07777) == 0700 && static_cast<std::uint64_t>(st.st_size) == image.size() &&
                       holds_exactly(fd, image);
  close(fd);
  return current;
}

// Written under a name of its own and renamed over the engine, so another running copy of the
// application never starts a half-written file, a running engine keeps its own, and nothing is
// written through a link planted under the name.
// Answers 0, or the errno of the step that failed.
int replace_engine(const std::string& path, std::span<const std::uint8_t> image, const FileIo& io) {
  std::string aside = path + ".XXXXXX";
  const int fd = mkostemp(aside.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  if (!os::is_own_single_file(fd)) err = EPERM;
  else if (fchmod(fd, 0700) != 0 || !write_all(io, fd, image)) err = errno != 0 ? errno : EIO;
  close(fd);
  if (err == 0 && rename(aside.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) unlink(aside.c_str());
  return err;
}

}  // namespace

os::Result<std::string> ensure_print_engine(const std::string& folder, std::span<const std::uint8_t> image,
                                            const FileIo& io) {
  std::string path = join_path(folder, kEngineFileName);
  if (engine_is_current(path, image)) return path;
  // The folder is ours: renaming over the name replaces whatever lies there, a link itself
  // rather than what it points to, and another user's file as well.
  const int written = replace_engine(path, image, io);
  // What could not be replaced (a folder in its place, a full disk) decides by a second look.
  // Where nothing lies there, the write's own failure says why (a full disk, not a missing file).
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return os::Result<std::string>::failure(written != 0 ? written : errno);
  if (S_ISLNK(st.st_mode) || st.st_uid != geteuid()) return os::Result<std::string>::failure(EPERM);
  return path;
}

std::string paper_setting(std::optional<double> width_mm, std::optional<double> height_mm) {
  std::uint32_t w = width_mm ? whole_mm(*width_mm) : 210;
  std::uint32_t h = height_mm ? whole_mm(*height_mm) : 297;
  if ((w == 210 && h == 297) || (w == 297 && h == 210)) return "paper=A4,portrait,noscale";
  return "paper=" + std::to_string(w) + "mm x " + std::to_string(h) + "mm,noscale";
}

bool is_default_printer(const std::optional<std::string>& printer_name) {
  return !printer_name || printer_name->empty() || *printer_name == "Default Printer" ||
         *printer_name == kDefaultSystemPrinter;
}

}  // namespace vantrel::printing
