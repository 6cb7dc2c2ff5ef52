/*
 * Starts a serving thread on a loopback listener and stops it through a pipe; next_turn is the
 * poll each serving loop repeats until that pipe is written or the deadline passes.
 */
#include "loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace vantrel::testing {
namespace {

// The listener and its port; throws when no socket can listen.
std::pair<int, int> listen_on_loopback() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // any free port
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  return {fd, ntohs(address.sin_port)};
}

}  // namespace

LoopbackServer::LoopbackServer(std::chrono::seconds lifetime, Serve serve) {
  const auto [listener, port] = listen_on_loopback();
  port_ = port;
  if (pipe2(stop_, O_CLOEXEC) != 0) {
    close(listener);
    throw std::runtime_error("pipe");
  }
  thread_ = std::thread(std::move(serve), listener, stop_[0], std::chrono::steady_clock::now() + lifetime);
}

LoopbackServer::~LoopbackServer() {
  (void)!write(stop_[1], "x", 1);
  thread_.join();
  close(stop_[0]);
  close(stop_[1]);
}

bool next_turn(std::vector<pollfd>& fds, Deadline until) {
  const auto now = std::chrono::steady_clock::now();
  if (now >= until) return false;
  for (auto& p : fds) p.revents = 0;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
  // One millisecond is added so a remainder truncated to 0 still waits: 0.4 ms left polls for 1
  // ms. A failed poll returns true so the loop polls again.
  if (poll(fds.data(), fds.size(), static_cast<int>(left.count()) + 1) < 0) return true;  // interrupted
  return fds[0].revents == 0;
}

}  // namespace vantrel::testing
