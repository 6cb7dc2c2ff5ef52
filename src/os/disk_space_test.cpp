#include "disk_space.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "test_scratch.h"

namespace vantrel::os {
namespace {

namespace fs = std::filesystem;

// A reading of the same file system by another program: blocks free, blocks an ordinary user
// may still fill, and the block size they are counted in.
struct Reading {
  std::uint64_t free = 0, available = 0, block = 0;
};

Reading read_with_stat(const fs::path& path) {
  Reading r;
  const std::string command = "stat -f -c '%f %a %S' '" + path.string() + "'";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return r;
  unsigned long long f = 0, a = 0, s = 0;
  if (std::fscanf(out, "%llu %llu %llu", &f, &a, &s) == 3) r = {f, a, s};
  pclose(out);
  return r;
}

int shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// A small ext4 file system with 5% of its blocks kept for root, mounted in a mount namespace of
// this process alone (gone with it, whatever ends the test).
class ReservedImage {
 public:
  explicit ReservedImage(const fs::path& dir) : image_(dir / "fs.img"), mount_point_(dir / "mnt") {
    fs::create_directory(mount_point_);
    std::ofstream(image_).close();
    fs::resize_file(image_, 32u << 20);
    if (shell("mkfs.ext4 -q -F -m 5 '" + image_.string() + "'") != 0) {
      why_not_ = "mkfs.ext4 failed";
      return;
    }
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      why_not_ = "no mount namespace of its own";
      return;
    }
    if (shell("mount -o loop '" + image_.string() + "' '" + mount_point_.string() + "'") != 0) {
      why_not_ = "the image cannot be mounted";
      return;
    }
    mounted_ = true;
    // Something written, so that the room is not the empty file system's.
    std::ofstream(mount_point_ / "data") << std::string(3u << 20, 'x');
  }
  ~ReservedImage() {
    if (mounted_) shell("umount '" + mount_point_.string() + "'");
  }
  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }
  const fs::path& path() const { return mount_point_; }

 private:
  fs::path image_, mount_point_;
  bool mounted_ = false;
  std::string why_not_;
};

TEST(FreeBytes, CountsOnlyTheRoomAnOrdinaryUserMayFillNotTheBlocksKeptForRoot) {
  testing::ScratchDir dir;
  ReservedImage image(dir.path());
  if (!image.mounted()) GTEST_SKIP() << image.why_not();
  sync();
  const Reading other = read_with_stat(image.path());
  ASSERT_GT(other.block, 0u);
  // Only a file system that keeps blocks for root tells the two counts apart.
  ASSERT_GT(other.free, other.available);
  const auto answer = free_bytes(image.path());
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ(answer.value(), other.available * other.block);
  EXPECT_EQ(read_with_stat(image.path()).available, other.available) << "the image changed while it was read";
}

}  // namespace
}  // namespace vantrel::os
