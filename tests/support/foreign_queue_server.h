#pragma once
// A print server that holds no queue of its own but names one, as a server does for a printer it
// found elsewhere: asked for QUEUE, it answers that the queue is `printer_uri` (another server's
// queue). Any other request, a job among them, is answered "operation not supported". It listens
// on 127.0.0.1, and stops when destroyed or by itself once its lifetime has passed.
#include <chrono>
#include <string>
#include <thread>

namespace vantrel::testing {

class ForeignQueueServer {
 public:
  ForeignQueueServer(std::string queue, std::string printer_uri, std::chrono::seconds lifetime = std::chrono::seconds(300));
  ~ForeignQueueServer();
  ForeignQueueServer(const ForeignQueueServer&) = delete;
  ForeignQueueServer& operator=(const ForeignQueueServer&) = delete;

  // "127.0.0.1:port", as CUPS_SERVER takes it.
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  void serve(std::chrono::steady_clock::time_point until);

  std::string queue_, printer_uri_;
  int listener_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace vantrel::testing
