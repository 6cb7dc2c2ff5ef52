#include "silent_server.h"

#include "loopback.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace vantrel::testing {

SilentServer::SilentServer(std::chrono::seconds lifetime) {
  const auto listener = listen_on_loopback();
  listener_ = listener.fd;
  port_ = listener.port;
  if (pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  thread_ = std::thread(&SilentServer::serve, this, std::chrono::steady_clock::now() + lifetime);
}

SilentServer::~SilentServer() {
  (void)!write(stop_[1], "x", 1);
  thread_.join();
  close(stop_[0]);
  close(stop_[1]);
}

void SilentServer::serve(std::chrono::steady_clock::time_point until) {
  std::vector<pollfd> fds = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
  while (std::chrono::steady_clock::now() < until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (poll(fds.data(), fds.size(), static_cast<int>(left.count()) + 1) < 0) continue;
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) fds.push_back({client, POLLIN, 0});
    }
    for (std::size_t i = 2; i < fds.size();) {
      char sink[4096];
      if (fds[i].revents && read(fds[i].fd, sink, sizeof sink) <= 0) {
        close(fds[i].fd);  // the client went away
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
  for (std::size_t i = 1; i < fds.size(); ++i) close(fds[i].fd);
}

}  // namespace vantrel::testing
