/*
 * Runs the loop behind SilentServer, which hands serve and the lifetime to LoopbackServer: serve
 * polls a stop descriptor and the listener, accepts clients and reads and drops whatever they send
 * for as long as next_turn keeps the loop going.
 */
#include "silent_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace vantrel::testing {
namespace {

void serve(int listener, int stop, Deadline until) {
  // Index 0 is the stop descriptor and index 1 the listener; clients are appended from index 2,
  // where the drain loop starts.
  std::vector<pollfd> fds = {{stop, POLLIN, 0}, {listener, POLLIN, 0}};
  while (next_turn(fds, until)) {
    if (fds[1].revents & POLLIN) {
      const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) fds.push_back({client, POLLIN, 0});
    }
    for (std::size_t i = 2; i < fds.size();) {
      char sink[4096];
      // A ready client whose read returns 0 (closed) or fails is closed and erased, and i stays
      // put because the next client has moved into slot i.
      if (fds[i].revents && read(fds[i].fd, sink, sizeof sink) <= 0) {
        close(fds[i].fd);  // the client went away
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
  // Closes the listener and every client still connected, but not the stop descriptor at index 0.
  for (std::size_t i = 1; i < fds.size(); ++i) close(fds[i].fd);
}

}  // namespace

SilentServer::SilentServer(std::chrono::seconds lifetime) : server_(lifetime, serve) {}

}  // namespace vantrel::testing
