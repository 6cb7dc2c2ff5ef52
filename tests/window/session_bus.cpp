/*
 * Starts a private dbus-daemon for a test from a generated session config that listens in the
 * given folder or on the given socket and allows owning any name and sending anywhere. It then
 * waits for the daemon's first output line, which is the bus address. The destructor sends SIGTERM
 * and waits for the daemon to end.
 */
#include "session_bus.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace vantrel::testing {

SessionBus::SessionBus(const std::filesystem::path& folder, const std::filesystem::path& socket) {
  const auto config = folder / "session-bus.conf";
  const std::string listen = socket.empty() ? "unix:dir=" + folder.string() : "unix:path=" + socket.string();
  std::ofstream(config) << "<busconfig><type>session</type><listen>" << listen
                        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                        << "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                        << "<allow own=\"*\"/></policy></busconfig>\n";
  daemon_.emplace(std::vector<std::string>{"dbus-daemon", "--config-file=" + config.string(), "--nofork",
                                           "--print-address=1"},
                 environment_with({}), Sink::pipe());
  // The daemon writes its address once it listens: that line is what we wait for.
  char buffer[512];
  std::string text;
  pollfd p{daemon_->output(), POLLIN, 0};
  // Reads until a newline arrives, giving up when 30 seconds pass without data or the pipe closes;
  // output without a newline leaves address_ empty, and the constructor throws.
  while (text.find('\n') == std::string::npos && poll(&p, 1, 30'000) == 1) {
    ssize_t n = read(daemon_->output(), buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (auto end = text.find('\n'); end != std::string::npos) address_ = text.substr(0, end);
  if (address_.empty()) throw std::runtime_error("dbus-daemon did not report its address");
}

SessionBus::~SessionBus() {
  daemon_->signal(SIGTERM);
  daemon_->wait();
}

}  // namespace vantrel::testing
