/*
 * Checks error_detail against the system's own texts for several errno values, including one that
 * has no name.
 */
#include "os_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vantrel::os {
namespace {

TEST(ErrorDetail, SystemTextThenNumber) {
  struct Case {
    int err;
    const char* text;
  } cases[] = {
      {ENOSPC, "No space left on device (os error 28)"},
      {ENOENT, "No such file or directory (os error 2)"},
      {ENOTDIR, "Not a directory (os error 20)"},
      {EIO, "Input/output error (os error 5)"},
      {9999, "Unknown error 9999 (os error 9999)"},
  };
  // The streamed errno marks which case failed.
  for (const auto& c : cases) EXPECT_EQ(error_detail(c.err), c.text) << c.err;
}

}  // namespace
}  // namespace vantrel::os
