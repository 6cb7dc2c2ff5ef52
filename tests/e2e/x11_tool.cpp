// What the end-to-end stories need of the X server besides WebDriver:
//   x11_tool close TITLE SECONDS      asks the window titled TITLE to close, as its close button
//                                     does (WM_DELETE_WINDOW); exit 1 when no such window shows
//   x11_tool maps -- COMMAND [ARGS]   runs COMMAND, then prints "maps=N exit=C": the top-level
//                                     windows mapped while it ran and its exit status
//   x11_tool grab TITLE FILE          writes what the screen shows of the window titled TITLE
//                                     to FILE as a binary PPM picture
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "child.h"
#include "x11.h"

using vantrel::testing::X11;

namespace {

int close_window(const std::string& title, int seconds) {
  X11 x;
  auto found = x.wait_for_windows(title, 1, seconds);
  if (found.empty()) {
    std::fprintf(stderr, "x11_tool: no window titled \"%s\"\n", title.c_str());
    return 1;
  }
  for (const auto& w : found) x.request_close(w.id);
  return 0;
}

int count_maps(char** command) {
  X11 x;
  x.watch_maps();
  std::vector<std::string> argv;
  for (char** arg = command; *arg; ++arg) argv.emplace_back(*arg);
  int code = 127;
  try {
    code = vantrel::testing::Child(argv, vantrel::testing::environment_with({})).wait();
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "x11_tool: %s\n", e.what());
  }
  std::printf("maps=%d exit=%d\n", x.maps_seen(), code);
  return 0;
}

int grab(const std::string& title, const char* file) {
  X11 x;
  auto found = x.windows_titled(title);
  if (found.empty()) {
    std::fprintf(stderr, "x11_tool: no window titled \"%s\"\n", title.c_str());
    return 1;
  }
  const auto& w = found.front();
  const auto pixels = x.rgb(w.x, w.y, w.width, w.height);
  if (pixels.empty()) return 1;
  std::FILE* out = std::fopen(file, "wb");
  if (!out) return 1;
  std::fprintf(out, "P6\n%d %d\n255\n", w.width, w.height);
  const bool written = std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "close") == 0) return close_window(argv[2], std::atoi(argv[3]));
  if (argc >= 4 && std::strcmp(argv[1], "maps") == 0 && std::strcmp(argv[2], "--") == 0) return count_maps(argv + 3);
  if (argc == 4 && std::strcmp(argv[1], "grab") == 0) return grab(argv[2], argv[3]);
  std::fprintf(stderr, "usage: x11_tool close TITLE SECONDS | x11_tool maps -- COMMAND [ARGS...] | x11_tool grab TITLE FILE\n");
  return 2;
}
