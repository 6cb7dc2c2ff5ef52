/*
 * Exercises the storage file functions against real SQLite files built in scratch folders. Stores
 * are written as the web view leaves them, with values only in the -wal file or folded in, and
 * some are then damaged by overwriting bytes. The tests check what read_storage_facts reports and
 * that it leaves the bytes as they were. They also check how many good copies take_good_copy keeps
 * and with what modes, and that bring_back_copy restores the values while keeping the found files
 * beside them. Access checks run in a forked child inside a user namespace of its own, so that
 * root is held to mode bits, and a read-only bind mount gives a read-only disk.
 */
#include "storage_files.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>

#include "test_scratch.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::string>;

// A store as the web view writes it: its table, UTF-16 values, write-ahead mode. `wal_only`: the
// values stay in the -wal file, as they do while (and after) the web view has the store open.
void write_store(const fs::path& file, const Values& values, bool wal_only = true) {
  fs::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Turning off automatic checkpoints keeps every insert in the -wal file until the explicit
  // TRUNCATE checkpoint below; otherwise SQLite could fold pages into the main file by itself once
  // the log grows.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
  sqlite3_exec(db,
               "CREATE TABLE IF NOT EXISTS ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB NOT NULL ON "
               "CONFLICT FAIL)",
               nullptr, nullptr, nullptr);
  for (const auto& [key, value] : values) {
    // Each byte is widened to one UTF-16 unit, so only ASCII values come back unchanged through
    // read_store, which narrows the same way; the blob's length is twice the unit count.
    std::u16string wide(value.begin(), value.end());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ItemTable VALUES (?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, wide.data(), static_cast<int>(wide.size() * 2), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
  }
  // A TRUNCATE checkpoint moves every value into the main file and leaves the -wal file at zero
  // bytes.
  if (!wal_only) sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  // Left as a web view that ended leaves it: the -wal file not folded in.
  if (wal_only) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Closing the last connection would otherwise checkpoint, so the flag above has to be set before
  // this close.
  sqlite3_close(db);
}

// Opens read-only and yields an empty map when the file cannot be opened or has no ItemTable, so a
// missing or damaged store compares unequal to kRegister instead of stopping the test.
Values read_store(const fs::path& file) {
  Values values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return values;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM ItemTable", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* wide = static_cast<const char16_t*>(sqlite3_column_blob(st, 1));
      const std::u16string value(wide, wide + sqlite3_column_bytes(st, 1) / 2);
      values[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = std::string(value.begin(), value.end());
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return values;
}

// Opening for both input and output keeps the file's length and the rest of its contents; only the
// range starting at `at` is replaced.
void overwrite(const fs::path& file, std::size_t at, std::size_t bytes) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(at));
  f << std::string(bytes, '\x5A');
}

// The second value is 6000 characters, 12000 bytes as UTF-16, more than one 4096-byte page, so the
// store spans several pages.
const Values kRegister = {{"cheque_desktop_records", "[{\"payee\":\"Telecom\",\"amount\":\"1500.00\"}]"},
                          {"cheque_desktop_templates", std::string(6000, 't')}};

TEST(StorageFacts, ReadsTheStoreAsTheWebViewLeftItWithoutChangingIt) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
    StoreState state;
    const char* damage;
  };
  const Case cases[] = {
      {"no store", [](const fs::path&) {}, StoreState::absent, ""},
      {"values in the -wal file", [](const fs::path& f) { write_store(f, kRegister); }, StoreState::good, ""},
      {"values folded in", [](const fs::path& f) { write_store(f, kRegister, false); }, StoreState::good, ""},
      {"a file of no bytes",
       [](const fs::path& f) {
         fs::create_directories(f.parent_path());
         std::ofstream(f).flush();
       },
       StoreState::empty, ""},
      {"a store with no values", [](const fs::path& f) { write_store(f, {}); }, StoreState::empty, ""},
      {"16 header bytes overwritten",
       [](const fs::path& f) {
         write_store(f, kRegister, false);
         // Overwriting from offset 0 destroys the SQLite header, so opening the file already fails
         // with the "not a database" text.
         overwrite(f, 0, 16);
       },
       StoreState::damaged, "not a database"},
      {"a page overwritten",
       [](const fs::path& f) {
         write_store(f, kRegister, false);
         // The write starts 8 bytes into the second 4096-byte page; any damage text is accepted
         // for this case.
         overwrite(f, 4096 + 8, 4000);
       },
       StoreState::damaged, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir scratch;
    const fs::path data = scratch.path() / "lk.vantrel.desktop";
    fs::create_directories(data);
    const fs::path file = storage_file(data);
    c.make(file);
    std::string before;
    // The bytes are read before the call so the comparison at the end can show that
    // read_storage_facts wrote nothing, including where the values live only in the -wal file.
    if (fs::exists(file)) before = std::string(std::istreambuf_iterator<char>(std::ifstream(file, std::ios::binary).rdbuf()), {});
    const StorageFacts f = read_storage_facts(data);
    EXPECT_EQ(f.state, c.state) << f.damage;
    // An empty expected text is found at position 0 of any string, so those cases pass whatever
    // damage text comes back.
    EXPECT_NE(f.damage.find(c.damage), std::string::npos) << f.damage;
    EXPECT_EQ(f.folder_error, 0);
    EXPECT_EQ(f.file_error, 0);
    EXPECT_TRUE(f.free_bytes.has_value());
    // No copy has been taken in a fresh scratch folder, so copy_taken stays empty in every case.
    EXPECT_FALSE(f.copy_taken.has_value());
    if (fs::exists(file)) {
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(std::ifstream(file, std::ios::binary).rdbuf()), {}), before);
    }
  }
}

TEST(StorageCopies, AGoodCopyBringsBackADamagedStoreAndKeepsWhatWasFound) {
  testing::ScratchDir scratch;
  const fs::path data = scratch.path() / "lk.vantrel.desktop";
  const fs::path file = storage_file(data);
  write_store(file, kRegister, false);
  // Copies only from a good store: nothing to take yet from a damaged or missing one.
  EXPECT_EQ(take_good_copy(data), "");
  // Eight takes in all from the same good store; the loop below counts five copies left, each
  // readable and writable by its owner only and each holding exactly the stored values.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(take_good_copy(data), "");
  std::size_t copies = 0;
  for (const auto& e : fs::directory_iterator(copies_folder(data))) {
    ++copies;
    EXPECT_EQ(fs::status(e.path()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_store(e.path()), kRegister) << e.path();
  }
  EXPECT_EQ(copies, 5u) << "the newest few are kept";
  EXPECT_EQ(fs::status(copies_folder(data)).permissions() & fs::perms::all, fs::perms::owner_all);

  // Overwriting the header after the copies exist gives a damaged store that the facts pair with
  // the time of the newest copy.
  overwrite(file, 0, 16);
  const fs::path wal = file.string() + "-wal";
  const StorageFacts damaged = read_storage_facts(data);
  ASSERT_EQ(damaged.state, StoreState::damaged);
  ASSERT_TRUE(damaged.copy_taken.has_value());
  // A damaged store is never copied over the good copies.
  EXPECT_NE(take_good_copy(data), "");

  // Bringing back renames the damaged file and its -wal and -shm files aside, each with .found- in
  // its name, which is why exactly three such entries are counted below.
  EXPECT_EQ(bring_back_copy(data), "");
  EXPECT_EQ(read_store(file), kRegister);
  EXPECT_EQ(read_storage_facts(data).state, StoreState::good);
  std::size_t kept = 0;
  for (const auto& e : fs::directory_iterator(file.parent_path())) {
    if (e.path().filename().string().find(".found-") != std::string::npos) ++kept;
  }
  EXPECT_EQ(kept, 3u) << "the damaged file with its -wal and -shm files";
}

TEST(StorageCopies, NothingToBringBack) {
  testing::ScratchDir scratch;
  // A scratch folder with nothing in it holds no copies, so the exact reason text is returned.
  EXPECT_EQ(bring_back_copy(scratch.path()), "no good copy is kept");
}

// Root passes every mode check; in a user namespace of its own, without a mapping, it is held to the
// owner's bits of its files like any user (and to a read-only mount like everyone).
std::pair<int, int> errors_as_a_user(const fs::path& data) {
  // The pipe carries the two errors back from the child, so the namespace change happens only in
  // the forked process and never in the test process.
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {-1, -1};
  const pid_t child = fork();
  if (child == 0) {
    // Both values stay -1 when unshare fails, which the caller reads as no user namespace and
    // skips.
    int result[2] = {-1, -1};
    if (unshare(CLONE_NEWUSER) == 0) {
      const StorageFacts f = read_storage_facts(data);
      result[0] = f.folder_error;
      result[1] = f.file_error;
    }
    (void)!write(pipe_fds[1], result, sizeof result);
    // _exit ends the child without running the exit handlers it copied from the test process.
    _exit(0);
  }
  close(pipe_fds[1]);
  int result[2] = {-1, -1};
  (void)!read(pipe_fds[0], result, sizeof result);
  close(pipe_fds[0]);
  // Waiting reaps the child once its result has been read.
  waitpid(child, nullptr, 0);
  return {result[0], result[1]};
}

TEST(StorageFacts, SaysWhatKeepsTheWebViewFromWritingTheStore) {
  struct Case {
    const char* name;
    mode_t folder_mode, file_mode;
    int folder_error, file_error;
  };
  const Case cases[] = {
      {"a store the user may write", 0700, 0600, 0, 0},
      {"a read-only store", 0700, 0400, 0, EACCES},
      {"a store no one may read", 0700, 0000, 0, EACCES},
      {"a read-only folder", 0500, 0600, EACCES, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDir scratch;
    const fs::path data = scratch.path() / "lk.vantrel.desktop";
    const fs::path file = storage_file(data);
    write_store(file, kRegister);
    // The -wal and -shm files exist because write_store left the values in the log, so they get
    // the same mode as the store.
    for (const char* s : {"", "-wal", "-shm"}) chmod((file.string() + s).c_str(), c.file_mode);
    chmod(file.parent_path().c_str(), c.folder_mode);
    const auto [folder_error, file_error] = errors_as_a_user(data);
    if (folder_error == -1) GTEST_SKIP() << "no user namespace here";
    EXPECT_EQ(folder_error, c.folder_error);
    EXPECT_EQ(file_error, c.file_error);
    // The folder is made writable again before the scratch folder of this iteration is removed.
    chmod(file.parent_path().c_str(), 0700);
  }
}

TEST(StorageFacts, AReadOnlyDiskIsToldAsSuch) {
  testing::ScratchDir scratch;
  const fs::path data = scratch.path() / "lk.vantrel.desktop";
  write_store(storage_file(data), kRegister);
  // The folder is bind-mounted onto itself and then remounted read-only, so writes fail with EROFS
  // whatever the modes say; mounting needs root, hence the skip.
  if (mount(data.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) != 0) GTEST_SKIP() << "cannot bind-mount (needs root)";
  ASSERT_EQ(mount(nullptr, data.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0) << errno;
  const StorageFacts f = read_storage_facts(data);
  // Unmounted right after the read and before any expectation runs.
  umount(data.c_str());
  EXPECT_EQ(f.folder_error, EROFS);
  EXPECT_EQ(f.file_error, EROFS);
  EXPECT_EQ(f.state, StoreState::damaged) << "not read: the access is said first";
}

}  // namespace
}  // namespace vantrel
