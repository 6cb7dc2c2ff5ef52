#pragma once
// The frame of the test servers on 127.0.0.1: a listener on a port the system picks, and a
// thread that serves it until the server object goes or its lifetime has passed, so a test that
// loses track of a server cannot leave it listening.
#include <poll.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::testing {

using Deadline = std::chrono::steady_clock::time_point;

class LoopbackServer {
 public:
  // Runs on the server's thread. It owns `listener` (closes it when done) and returns once
  // next_turn says so.
  using Serve = std::function<void(int listener, int stop, Deadline until)>;

  // Throws when no socket can listen.
  LoopbackServer(std::chrono::seconds lifetime, Serve serve);
  ~LoopbackServer();  // stops the thread and waits for it
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:port", as CUPS_SERVER takes it.
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int port_ = 0;
  int stop_[2] = {-1, -1};  // a byte on this pipe ends the serving
  std::thread thread_;
};

// One wait of a serving loop: polls `fds`, whose first entry must be {stop, POLLIN}, until one
// is ready or `until` has passed. False when the server is to stop.
bool next_turn(std::vector<pollfd>& fds, Deadline until);

}  // namespace vantrel::testing
