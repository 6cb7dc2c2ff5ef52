// What the end-to-end stories need of the X server besides WebDriver:
//   x11_tool close TITLE SECONDS      asks the window titled TITLE to close, as its close button
//                                     does (WM_DELETE_WINDOW); exit 1 when no such window shows
//   x11_tool maps -- COMMAND [ARGS]   runs COMMAND, then prints "maps=N exit=C": the top-level
//                                     windows mapped while it ran and its exit status
//   x11_tool grab TITLE FILE          writes what the screen shows of the window titled TITLE
//                                     to FILE as a binary PPM picture
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
  pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(command[0], command);
    std::fprintf(stderr, "x11_tool: cannot run %s: %s\n", command[0], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
