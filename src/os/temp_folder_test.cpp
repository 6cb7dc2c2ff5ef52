/*
 * Tests the private folder: the name chosen from XDG_RUNTIME_DIR, TMPDIR and the uid, its creation
 * at mode 0700 whatever the umask, the closing of a loose folder of ours, the refusal of files,
 * links and other users' folders with the exact message, and the fallback both from a runtime
 * folder that is not ours and from a shared temp name held by others. Cases that chown to uid 4242
 * need the right to give files away, and tests that set the environment unset it afterwards.
 */
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "test_scratch.h"

namespace vantrel::os {
namespace {

namespace fs = std::filesystem;

TEST(PrivateTempPath, RuntimeFolderFirstThenTmpdirThenTmp) {
  struct Case {
    const char* xdg;
    const char* tmpdir;
    const char* path;
  } cases[] = {
      {"/run/user/1000", "/var/tmp", "/run/user/1000/vantrel/"},
      {"/run/user/1000/", nullptr, "/run/user/1000/vantrel/"},
      {"", "/var/tmp", "/var/tmp/vantrel-1000/"},
      {nullptr, "/var/tmp//", "/var/tmp/vantrel-1000/"},
      {nullptr, "", "/tmp/vantrel-1000/"},
      {nullptr, nullptr, "/tmp/vantrel-1000/"},
      {nullptr, "/", "/vantrel-1000/"},
      {nullptr, "/home/a b", "/home/a b/vantrel-1000/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(private_temp_path(c.xdg, c.tmpdir, 1000), c.path)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.tmpdir ? c.tmpdir : "(unset)");
}

class PrivateFolder : public ::testing::Test {
 protected:
  testing::ScratchDir scratch;
  // The folder keeps the trailing slash the functions keep in their answers.
  std::string folder = scratch.str() + "/vantrel/";
};

TEST_F(PrivateFolder, CreatedClosedToOthers) {
  // With no umask bits to clear, any mode looser than 0700 asked of mkdir would show in the
  // result.
  umask(0);  // the folder must not depend on the caller's umask
  auto r = ensure_private_folder(folder);
  umask(022);
  ASSERT_TRUE(r.ok()) << r.problem;
  EXPECT_EQ(r.path, folder);
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  // A second call accepts the folder it made.
  EXPECT_TRUE(ensure_private_folder(folder).ok());
}

TEST_F(PrivateFolder, OursWithALooseModeIsClosedAndUsed) {
  // Loose modes, the sticky and setgid bits and a read-only 0500 alike must end at exactly 0700,
  // with the file inside kept.
  for (mode_t mode : {0755, 0750, 0777, 01777, 02700, 0500}) {
    fs::remove_all(folder);
    fs::create_directory(folder);
    std::ofstream(folder + "kept.pdf") << "x";
    ASSERT_EQ(chmod(folder.c_str(), mode), 0);
    auto r = ensure_private_folder(folder);
    ASSERT_TRUE(r.ok()) << std::oct << mode << ": " << r.problem;
    EXPECT_EQ(r.path, folder);
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u) << std::oct << mode;
    EXPECT_TRUE(fs::exists(folder + "kept.pdf"));
  }
}

TEST_F(PrivateFolder, RefusedWhenNotOursNamingTheFolderAndWhy) {
  auto entry = scratch.path() / "vantrel";
  auto real = scratch.path() / "vantrel-real";
  struct Case {
    const char* what;
    void (*make)(const fs::path& entry, const fs::path& real);
    const char* why;  // after "the print folder <path> "
  } cases[] = {
      {"a file in its place", [](const fs::path& p, const fs::path&) { std::ofstream(p) << "x"; }, "is not a folder"},
      {"a link to a private folder of ours",
       [](const fs::path& p, const fs::path& r) {
         fs::create_directory(r);
         chmod(r.c_str(), 0700);
         fs::create_directory_symlink(r, p);
       },
       "is a symbolic link; only a real folder of this user's is used"},
      {"a dangling link", [](const fs::path& p, const fs::path& r) { fs::create_directory_symlink(r, p); },
       "is a symbolic link; only a real folder of this user's is used"},
      {"another owner",
       [](const fs::path& p, const fs::path&) {
         fs::create_directory(p);
         chmod(p.c_str(), 0755);
         ASSERT_EQ(chown(p.c_str(), 4242, 4242), 0);
       },
       "belongs to another user (uid 4242)"},
  };
  for (const auto& c : cases) {
    fs::remove_all(entry);
    fs::remove_all(real);
    c.make(entry, real);
    // The check is given the path with its trailing slash, while each case builds the entry
    // without one.
    auto r = ensure_private_folder(folder);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.problem, "the print folder " + folder + " " + c.why) << c.what;
    struct stat st;
    // Nothing of someone else's is changed: a link's target and a stranger's folder keep their mode.
    if (lstat(entry.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) EXPECT_EQ(st.st_mode & 07777, 0755u) << c.what;
    if (stat(real.c_str(), &st) == 0) EXPECT_EQ(st.st_mode & 07777, 0700u) << c.what;
  }
}

TEST_F(PrivateFolder, MissingParentIsTheCreateError) {
  const std::string path = scratch.str() + "/missing/vantrel/";
  auto r = ensure_private_folder(path);
  // mkdir answers ENOENT for the missing parent, and the text shows error_detail's form of it.
  EXPECT_EQ(r.problem, "the print folder " + path + " cannot be created: No such file or directory (os error 2)");
}

TEST_F(PrivateFolder, TakenFromTheEnvironment) {
  // Pointing XDG_RUNTIME_DIR at the scratch folder, which is ours, makes the answer the fixture's
  // folder.
  setenv("XDG_RUNTIME_DIR", scratch.str().c_str(), 1);
  auto r = private_temp_folder();
  unsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(r.ok()) << r.problem;
  EXPECT_EQ(r.path, folder);
  EXPECT_TRUE(fs::is_directory(folder));
}

// sudo keeps the user's XDG_RUNTIME_DIR: a folder of theirs is not ours to print from, and
// printing must not fail for it while the temp folder is there.
TEST_F(PrivateFolder, ARuntimeFolderNotOursIsPassedOverForTheTempFolder) {
  const fs::path runtime = scratch.path() / "runtime";
  const fs::path tmp = scratch.path() / "tmp";
  fs::create_directories(tmp);
  // The name the temp folder gives for the effective uid.
  const std::string fallback = tmp.string() + "/vantrel-" + std::to_string(geteuid()) + "/";
  struct Case {
    const char* what;
    void (*make)(const fs::path& runtime);
  } cases[] = {
      {"another user's",
       [](const fs::path& r) {
         fs::create_directory(r);
         chmod(r.c_str(), 0700);
         ASSERT_EQ(chown(r.c_str(), 4242, 4242), 0);
       }},
      {"gone", [](const fs::path&) {}},
      {"a file", [](const fs::path& r) { std::ofstream(r) << "x"; }},
  };
  setenv("TMPDIR", tmp.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // Each case leaves the runtime name as something is_users_folder rejects: another owner,
  // nothing, or a file; the temp folder is used and nothing is created under the runtime name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(runtime);
    fs::remove_all(fallback);
    c.make(runtime);
    auto r = private_temp_folder();
    ASSERT_TRUE(r.ok()) << r.problem;
    EXPECT_EQ(r.path, fallback);
    EXPECT_TRUE(fs::is_directory(fallback));
    EXPECT_FALSE(fs::exists(runtime / "vantrel"));
  }
  // The user's own is taken, as before.
  fs::remove_all(runtime);
  fs::create_directory(runtime);
  // Once the runtime folder is a real folder of ours, it is chosen again.
  EXPECT_EQ(private_temp_folder().path, runtime.string() + "/vantrel/");
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("TMPDIR");
}

// Without a runtime folder the print folder's name in the shared temp folder can be taken first by
// anyone: such a name is never used, and a private folder of this process's own is made instead.
TEST_F(PrivateFolder, ASharedNameHeldByOthersGivesAFolderOfOurOwn) {
  const fs::path tmp = scratch.path() / "tmp";
  const fs::path usual = tmp / ("vantrel-" + std::to_string(geteuid()));
  struct Case {
    const char* what;
    void (*make)(const fs::path& usual);
    const char* why;
  } cases[] = {
      {"another user's folder",
       [](const fs::path& p) {
         fs::create_directory(p);
         chmod(p.c_str(), 0777);
         ASSERT_EQ(chown(p.c_str(), 4242, 4242), 0);
       },
       "belongs to another user (uid 4242)"},
      {"a file", [](const fs::path& p) { std::ofstream(p) << "x"; }, "is not a folder"},
      {"a link to a folder of ours",
       [](const fs::path& p) {
         fs::create_directory(p.string() + ".real");
         fs::create_directory_symlink(p.string() + ".real", p);
       },
       "is a symbolic link; only a real folder of this user's is used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    c.make(usual);
    // own starts empty in each case, as at the start of a run.
    std::string own;
    const auto first = private_temp_folder_from(nullptr, tmp.c_str(), geteuid(), own);
    ASSERT_TRUE(first.ok()) << first.problem;
    EXPECT_NE(first.path, usual.string() + "/");
    // The made folder's name is the usual one followed by "-" and the six characters mkdtemp put
    // in place of XXXXXX.
    EXPECT_EQ(first.path.rfind(usual.string() + "-", 0), 0u) << first.path;
    EXPECT_EQ(first.path, own);
    struct stat st;
    ASSERT_EQ(lstat(first.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // The note joins the refusal of the usual name, trailing slash included, to the folder used
    // instead.
    EXPECT_EQ(first.note, "the print folder " + usual.string() + "/ " + c.why +
                              ": this copy uses a private folder of its own, " + first.path + ", instead");
    // The same folder for the rest of the run, said once.
    const auto second = private_temp_folder_from(nullptr, tmp.c_str(), geteuid(), own);
    EXPECT_EQ(second.path, first.path);
    EXPECT_TRUE(second.note.empty());
  }
  // A usual folder of ours is used as before, with nothing to say.
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  std::string own;
  const auto r = private_temp_folder_from(nullptr, tmp.c_str(), geteuid(), own);
  EXPECT_EQ(r.path, usual.string() + "/");
  EXPECT_TRUE(r.note.empty());
  // When the usual folder passes, own stays empty and no folder of its own is made.
  EXPECT_TRUE(own.empty());
}

}  // namespace
}  // namespace vantrel::os
