#pragma once
// A print server that holds no queue of its own but names one, as a server does for a printer it
// found elsewhere: asked for QUEUE, it answers that the queue is `printer_uri` (another server's
// queue). Any other request, a job among them, is answered "operation not supported". It listens
// on 127.0.0.1, and stops when destroyed or by itself once its lifetime has passed.
#include <chrono>
#include <string>

#include "loopback.h"

namespace vantrel::testing {

class ForeignQueueServer {
 public:
  ForeignQueueServer(std::string queue, std::string printer_uri, std::chrono::seconds lifetime = std::chrono::seconds(300));

  // "127.0.0.1:port", as CUPS_SERVER takes it.
  std::string address() const { return listening_.address(); }

 private:
  void serve(int listener, int stop, Deadline until);

  std::string queue_, printer_uri_;
  LoopbackServer listening_;  // last: its thread uses the members above
};

}  // namespace vantrel::testing
