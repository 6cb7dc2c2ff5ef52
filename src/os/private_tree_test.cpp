/*
 * Builds a tree with chosen modes and a link to an outside file, runs make_private_tree on it, and
 * compares each entry's mode afterwards. It also checks that the link's target keeps its mode.
 */
#include "private_tree.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "test_scratch.h"

namespace vantrel::os {
namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
  // Keeps only the permission and special bits, so the results compare with plain octal modes.
  return st.st_mode & 07777;
}

TEST(PrivateTree, TakesOthersAccessAndNeverWidensOrFollowsLinks) {
  testing::ScratchDir scratch;
  const fs::path outside = scratch.path() / "outside.txt";
  std::ofstream(outside) << "not ours to change";
  chmod(outside.c_str(), 0644);
  const fs::path root = scratch.path() / "lk.vantrel.desktop";
  struct Entry {
    const char* path;
    bool folder;
    mode_t before, after;
  };
  // The register left 0644 in 0755 folders by earlier versions; a file the user made read-only
  // stays read-only.
  const Entry entries[] = {
      {"", true, 0755, 0700},
      {"localstorage", true, 0775, 0700},
      {"localstorage/vantrel_localhost_0.localstorage", false, 0644, 0600},
      {"logs", true, 0700, 0700},
      {"logs/Vantrel.log", false, 0666, 0600},
      {"kept.txt", false, 0444, 0400},
      {"locked", true, 0555, 0500},
  };
  for (const auto& e : entries) {
    const fs::path p = root / e.path;
    if (e.folder) fs::create_directories(p);
    else std::ofstream(p) << "x";
  }
  // Modes last: a folder without write access takes no new entries.
  for (const auto& e : entries) ASSERT_EQ(chmod((root / e.path).c_str(), e.before), 0) << e.path;
  // The link's target lies outside the tree, so following the link would change outside.txt.
  fs::create_symlink(outside, root / "link");

  EXPECT_TRUE(make_private_tree(root).empty());
  for (const auto& e : entries) EXPECT_EQ(mode_of(root / e.path), e.after) << e.path;
  EXPECT_EQ(mode_of(outside), 0644u);
  // Entries in a 0500 folder cannot be deleted, so write access is given back before the scratch
  // folder goes.
  chmod((root / "locked").c_str(), 0700);
}

TEST(PrivateTree, AMissingFolderIsNoFailure) {
  testing::ScratchDir scratch;
  // The root's lstat and the iterator both meet ENOENT here, and each one skips it.
  EXPECT_TRUE(make_private_tree(scratch.path() / "none").empty());
}

}  // namespace
}  // namespace vantrel::os
