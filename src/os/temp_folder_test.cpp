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
  std::string folder = scratch.str() + "/vantrel/";
};

TEST_F(PrivateFolder, CreatedClosedToOthers) {
  umask(0);  // the folder must not depend on the caller's umask
  auto r = ensure_private_folder(folder);
  umask(022);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), folder);
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  // A second call accepts the folder it made.
  EXPECT_TRUE(ensure_private_folder(folder).ok());
}

TEST_F(PrivateFolder, RefusedWhenNotOursOrNotPrivate) {
  auto entry = scratch.path() / "vantrel";
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    int err;
  } cases[] = {
      {"a file in its place", [](const fs::path& p) { std::ofstream(p) << "x"; }, ENOTDIR},
      {"a link to a private folder",
       [](const fs::path& p) {
         fs::create_directory(p.string() + "-real");
         chmod((p.string() + "-real").c_str(), 0700);
         fs::create_directory_symlink(p.string() + "-real", p);
       },
       ENOTDIR},
      {"another owner",
       [](const fs::path& p) {
         fs::create_directory(p);
         chmod(p.c_str(), 0700);
         ASSERT_EQ(chown(p.c_str(), 4242, 4242), 0);
       },
       EACCES},
      {"open to the group", [](const fs::path& p) { fs::create_directory(p); chmod(p.c_str(), 0750); }, EACCES},
      {"open to all, sticky", [](const fs::path& p) { fs::create_directory(p); chmod(p.c_str(), 01777); }, EACCES},
  };
  for (const auto& c : cases) {
    fs::remove_all(entry);
    fs::remove_all(entry.string() + "-real");
    c.make(entry);
    auto r = ensure_private_folder(folder);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error(), c.err) << c.what;
  }
}

TEST_F(PrivateFolder, MissingParentIsTheCreateError) {
  auto r = ensure_private_folder(scratch.str() + "/missing/vantrel/");
  EXPECT_EQ(r.error(), ENOENT);
}

TEST_F(PrivateFolder, TakenFromTheEnvironment) {
  setenv("XDG_RUNTIME_DIR", scratch.str().c_str(), 1);
  auto r = private_temp_folder();
  unsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), folder);
  EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
}  // namespace vantrel::os
