#pragma once
// What others may have put in a print folder while it was open, for the tests: each kind planted
// under names the folder's files are about to take, and checked afterwards for being as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "print_files.h"

namespace vantrel::printing::plants {

enum class Plant { others_file, link, fifo, hard_link };
inline const char* plant_name(Plant p) {
  switch (p) {
    case Plant::others_file: return "another user's file";
    case Plant::link: return "a link to a file outside";
    case Plant::fifo: return "a FIFO";
    case Plant::hard_link: return "a second name of a file outside";
  }
  return "";
}
inline constexpr Plant kPlants[] = {Plant::others_file, Plant::link, Plant::fifo, Plant::hard_link};

inline constexpr uid_t kOtherUid = 4242;
inline constexpr const char* kTheirs = "theirs";

// `outside` is a file of ours outside the folder holding kTheirs: the target of the links.
inline void plant(Plant kind, const std::string& path, const std::string& outside) {
  switch (kind) {
    case Plant::others_file: {
      { std::ofstream(path) << kTheirs; }
      ASSERT_EQ(chown(path.c_str(), kOtherUid, kOtherUid), 0);
      ASSERT_EQ(chmod(path.c_str(), 0644), 0);
      break;
    }
    case Plant::link: ASSERT_EQ(symlink(outside.c_str(), path.c_str()), 0); break;
    case Plant::fifo: ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); break;
    case Plant::hard_link: ASSERT_EQ(link(outside.c_str(), path.c_str()), 0); break;
  }
}

inline std::string content_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void expect_as_planted(Plant kind, const std::string& path, const std::string& outside) {
  struct stat st;
  ASSERT_EQ(lstat(path.c_str(), &st), 0) << path;
  switch (kind) {
    case Plant::others_file:
      EXPECT_TRUE(S_ISREG(st.st_mode)) << path;
      EXPECT_EQ(st.st_uid, kOtherUid) << path;
      EXPECT_EQ(content_of(path), kTheirs) << path;
      break;
    case Plant::link: EXPECT_EQ(std::filesystem::read_symlink(path), outside) << path; break;
    case Plant::fifo: EXPECT_TRUE(S_ISFIFO(st.st_mode)) << path; break;
    case Plant::hard_link:
      EXPECT_TRUE(S_ISREG(st.st_mode)) << path;
      EXPECT_GT(st.st_nlink, 1u) << path;
      break;
  }
  EXPECT_EQ(content_of(outside), kTheirs);
}

// The names `prefix` takes over the next `count` milliseconds, from now.
struct ComingNames {
  Millis first = timestamp_millis();
  int count = 2000;
  std::string name(std::string_view prefix, int i) const {
    return std::string(prefix) + to_decimal(first + static_cast<Millis>(i)) + ".pdf";
  }
  // The first name after them: what a file made while they were still to come must take.
  std::string after(std::string_view prefix) const { return name(prefix, count); }
};

}  // namespace vantrel::printing::plants
