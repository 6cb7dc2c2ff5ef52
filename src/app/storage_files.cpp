#include "storage_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>
#include <vector>

#include "disk_space.h"
#include "os_error.h"

namespace vantrel {
namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreName = "vantrel_localhost_0.localstorage";
constexpr const char* kCopyPrefix = "register-";
constexpr const char* kCopySuffix = ".sqlite3";
constexpr std::size_t kCopiesKept = 5;
// The files SQLite keeps beside a store.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path companion(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

std::uint64_t size_or_zero(const fs::path& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

bool lies_there(const fs::path& p) {
  struct stat st {};
  return lstat(p.c_str(), &st) == 0;
}

// errno of making a file in `folder` (or, where it is not there yet, in the nearest folder above).
int folder_write_error(fs::path folder) {
  while (!lies_there(folder) && folder.has_parent_path() && folder != folder.parent_path()) folder = folder.parent_path();
  const fs::path probe = folder / (".vantrel-write-check-" + std::to_string(getpid()));
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  close(fd);
  unlink(probe.c_str());
  return 0;
}

int file_rw_error(const fs::path& file) {
  for (const fs::path& p : {file, companion(file, "-wal"), companion(file, "-shm")}) {
    if (!lies_there(p)) continue;
    const int fd = open(p.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    close(fd);
  }
  return 0;
}

struct Db {
  sqlite3* db = nullptr;
  ~Db() { sqlite3_close(db); }
};

std::string db_error(sqlite3* db) { return db ? sqlite3_errmsg(db) : "cannot open"; }

// Opens a store read-only: nothing is written, and no journal is folded in. `unopened`: no one else
// has it open (the web view has not started), so one with no pages in a -wal file is read as it
// lies, without locks, and not even an empty -wal file is made beside it.
bool open_read_only(const fs::path& file, Db& d, std::string& error, bool unopened = false) {
  const bool settled = unopened && size_or_zero(companion(file, "-wal")) == 0;
  const std::string uri = "file:" + file.string() + (settled ? "?mode=ro&immutable=1" : "?mode=ro");
  if (sqlite3_open_v2(uri.c_str(), &d.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    error = db_error(d.db);
    return false;
  }
  sqlite3_busy_timeout(d.db, 2000);
  return true;
}

// The bytes the store's pages take, as a copy of it does (the -wal file folded in); 0 when unknown.
std::uint64_t store_bytes(sqlite3* db) {
  std::uint64_t n = 1;
  for (const char* pragma : {"PRAGMA page_count", "PRAGMA page_size"}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) != SQLITE_OK) return 0;
    n *= sqlite3_step(st) == SQLITE_ROW ? static_cast<std::uint64_t>(sqlite3_column_int64(st, 0)) : 0;
    sqlite3_finalize(st);
  }
  return n;
}

// The store's own check, then how many values it holds; -1 with `damage` set when either fails.
// `bytes`: what a copy of it takes.
long long stored_values(const fs::path& file, std::string& damage, std::uint64_t* bytes = nullptr, bool unopened = false) {
  Db d;
  if (!open_read_only(file, d, damage, unopened)) return -1;
  if (bytes) *bytes = store_bytes(d.db);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(d.db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
    damage = db_error(d.db);
    return -1;
  }
  int rc = sqlite3_step(st);
  const std::string check = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : db_error(d.db);
  sqlite3_finalize(st);
  if (check != "ok") {
    damage = check;
    return -1;
  }
  if (sqlite3_prepare_v2(d.db, "SELECT count(*) FROM ItemTable", -1, &st, nullptr) != SQLITE_OK) {
    // A store with no table has nothing in it (the web view makes the table as it first writes).
    const bool no_table = std::string(db_error(d.db)).find("no such table") != std::string::npos;
    if (!no_table) damage = db_error(d.db);
    return no_table ? 0 : -1;
  }
  rc = sqlite3_step(st);
  const long long n = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  if (n < 0) damage = db_error(d.db);
  sqlite3_finalize(st);
  return n;
}

std::vector<fs::path> copies_newest_first(const fs::path& folder) {
  std::vector<fs::path> copies;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kCopyPrefix, 0) == 0 && name.size() > std::string(kCopySuffix).size() &&
        name.compare(name.size() - std::string(kCopySuffix).size(), std::string::npos, kCopySuffix) == 0) {
      copies.push_back(entry.path());
    }
  }
  std::sort(copies.begin(), copies.end(), std::greater<>());
  return copies;
}

// "register-20261216T220748Z-0001.sqlite3" -> "2026-12-16 22:07:48".
std::string taken_at(const fs::path& copy) {
  const std::string s = copy.filename().string().substr(std::string(kCopyPrefix).size());
  if (s.size() < 16) return s;
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) + ":" + s.substr(11, 2) +
         ":" + s.substr(13, 2);
}

std::string utc_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  return stamp;
}

std::string sync_path(const fs::path& p, int flags) {
  const int fd = open(p.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return p.string() + ": " + os::error_detail(errno);
  const bool ok = fsync(fd) == 0;
  const int err = errno;
  close(fd);
  return ok ? "" : p.string() + ": " + os::error_detail(err);
}

// `temp`, complete, takes the name `final`: flushed, renamed, and the rename flushed with its folder.
std::string settle(const fs::path& temp, const fs::path& final) {
  std::string error = sync_path(temp, O_RDONLY);
  if (error.empty() && rename(temp.c_str(), final.c_str()) != 0) error = final.string() + ": " + os::error_detail(errno);
  if (!error.empty()) {
    unlink(temp.c_str());
    return error;
  }
  return sync_path(final.parent_path(), O_RDONLY | O_DIRECTORY);
}

std::string make_private_folder(const fs::path& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folder.string() + ": " + os::error_detail(errno);
  return "";
}

}  // namespace

fs::path storage_file(const fs::path& data_dir) { return data_dir / "localstorage" / kStoreName; }

fs::path copies_folder(const fs::path& data_dir) { return data_dir / "register-copies"; }

StorageFacts read_storage_facts(const fs::path& data_dir, bool before_web_view) {
  StorageFacts f;
  f.folder = data_dir;
  f.file = storage_file(data_dir);
  f.folder_error = folder_write_error(f.file.parent_path());
  const bool present = lies_there(f.file);
  if (present) f.file_error = file_rw_error(f.file);
  f.file_bytes = size_or_zero(f.file) + size_or_zero(companion(f.file, "-wal"));
  if (auto room = os::free_bytes(lies_there(f.file.parent_path()) ? f.file.parent_path() : data_dir); room) {
    f.free_bytes = room.value();
  }
  if (!present) {
    f.state = StoreState::absent;
  } else if (f.file_error != 0) {
    f.state = StoreState::damaged;  // not read: the verdict refuses for the access first
  } else if (size_or_zero(f.file) == 0 && size_or_zero(companion(f.file, "-wal")) == 0) {
    f.state = StoreState::empty;
  } else {
    std::uint64_t bytes = 0;
    const long long n = stored_values(f.file, f.damage, &bytes, before_web_view);
    // The -wal file holds every version of a page since it was last folded in: what the store
    // itself takes is what a copy and the page's write-back need room for.
    if (n >= 0 && bytes > 0) f.file_bytes = bytes;
    f.state = n < 0 ? StoreState::damaged : n == 0 ? StoreState::empty : StoreState::good;
  }
  if (const auto copies = copies_newest_first(copies_folder(data_dir)); !copies.empty()) {
    f.copy_taken = taken_at(copies.front());
  }
  return f;
}

std::string take_good_copy(const fs::path& data_dir) {
  const fs::path file = storage_file(data_dir);
  std::string damage;
  if (!lies_there(file) || stored_values(file, damage) <= 0) return damage.empty() ? "" : "the store fails its check: " + damage;
  const fs::path folder = copies_folder(data_dir);
  if (std::string error = make_private_folder(folder); !error.empty()) return error;
  const auto before = copies_newest_first(folder);
  // Names sort by time; the count tells apart copies taken within one second.
  const std::string stamp = utc_stamp();
  std::size_t n = 1;
  for (const auto& c : before) {
    const std::string name = c.filename().string();
    if (name.find(stamp) != std::string::npos) n = std::max<std::size_t>(n, std::stoul(name.substr(name.rfind('-') + 1)) + 1);
  }
  char count[8];
  std::snprintf(count, sizeof count, "%04zu", n);
  const fs::path final = folder / (kCopyPrefix + stamp + "-" + count + kCopySuffix);
  const fs::path temp = folder / (".taking-" + std::to_string(getpid()) + kCopySuffix);
  unlink(temp.c_str());

  Db source, target;
  std::string error;
  if (!open_read_only(file, source, error)) return file.string() + ": " + error;
  if (sqlite3_open_v2(temp.c_str(), &target.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    return temp.string() + ": " + db_error(target.db);
  }
  sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", source.db, "main");
  int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
  if (backup) sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    error = db_error(target.db);
    sqlite3_close(target.db);
    target.db = nullptr;
    unlink(temp.c_str());
    return "the copy could not be written: " + error;
  }
  sqlite3_close(target.db);
  target.db = nullptr;
  chmod(temp.c_str(), 0600);
  if (error = settle(temp, final); !error.empty()) return error;
  const auto copies = copies_newest_first(folder);
  for (std::size_t i = kCopiesKept; i < copies.size(); ++i) unlink(copies[i].c_str());
  return "";
}

std::string bring_back_copy(const fs::path& data_dir) {
  const fs::path file = storage_file(data_dir);
  const auto copies = copies_newest_first(copies_folder(data_dir));
  if (copies.empty()) return "no good copy is kept";
  const fs::path temp = companion(file, ".bringing-back");
  if (std::string error = make_private_folder(file.parent_path()); !error.empty()) return error;
  std::error_code ec;
  fs::copy_file(copies.front(), temp, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    unlink(temp.c_str());
    return temp.string() + ": " + ec.message();
  }
  chmod(temp.c_str(), 0600);
  if (std::string error = sync_path(temp, O_RDONLY); !error.empty()) {
    unlink(temp.c_str());
    return error;
  }
  // What lies there now is kept, under names of its own, with the journals that belong to it.
  const std::string found = ".found-" + utc_stamp();
  for (const char* suffix : {"", kCompanions[0], kCompanions[1], kCompanions[2]}) {
    const fs::path p = companion(file, suffix);
    if (lies_there(p) && rename(p.c_str(), companion(file, (found + suffix).c_str()).c_str()) != 0) {
      const std::string error = p.string() + ": " + os::error_detail(errno);
      unlink(temp.c_str());
      return error;
    }
  }
  return settle(temp, file);
}

}  // namespace vantrel
