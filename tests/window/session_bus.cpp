#include "session_bus.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

extern char** environ;

namespace vantrel::testing {

SessionBus::SessionBus(const std::filesystem::path& folder, const std::filesystem::path& socket) {
  const auto config = folder / "session-bus.conf";
  const std::string listen = socket.empty() ? "unix:dir=" + folder.string() : "unix:path=" + socket.string();
  std::ofstream(config) << "<busconfig><type>session</type><listen>" << listen
                        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                        << "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                        << "<allow own=\"*\"/></policy></busconfig>\n";
  const std::string config_arg = "--config-file=" + config.string();
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char program[] = "dbus-daemon", nofork[] = "--nofork", print[] = "--print-address=1";
  char* argv[] = {program, const_cast<char*>(config_arg.c_str()), nofork, print, nullptr};
  int rc = posix_spawnp(&pid_, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    throw std::runtime_error("cannot start dbus-daemon");
  }
  // The daemon writes its address once it listens: that line is what we wait for.
  char buffer[512];
  std::string text;
  pollfd p{out[0], POLLIN, 0};
  while (text.find('\n') == std::string::npos && poll(&p, 1, 30'000) == 1) {
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  if (auto end = text.find('\n'); end != std::string::npos) address_ = text.substr(0, end);
  if (address_.empty()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("dbus-daemon did not report its address");
  }
}

SessionBus::~SessionBus() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace vantrel::testing
