#pragma once
// A print server that never answers: it takes connections on 127.0.0.1 only, reads and drops
// whatever is sent, and writes nothing back. It stops when destroyed, or by itself once its
// lifetime has passed, so a test that loses track of it cannot leave it listening.
#include <chrono>
#include <string>
#include <thread>

namespace vantrel::testing {

class SilentServer {
 public:
  explicit SilentServer(std::chrono::seconds lifetime = std::chrono::seconds(300));
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  // "127.0.0.1:port", as CUPS_SERVER takes it.
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  void serve(std::chrono::steady_clock::time_point until);

  int listener_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};  // a byte on this pipe ends serve()
  std::thread thread_;
};

}  // namespace vantrel::testing
