#pragma once
// A print server that never answers: it takes connections on 127.0.0.1 only, reads and drops
// whatever is sent, and writes nothing back. It stops when destroyed, or by itself once its
// lifetime has passed.
#include <chrono>
#include <string>

#include "loopback.h"

namespace vantrel::testing {

class SilentServer {
 public:
  explicit SilentServer(std::chrono::seconds lifetime = std::chrono::seconds(300));

  // "127.0.0.1:port", as CUPS_SERVER takes it.
  std::string address() const { return server_.address(); }

 private:
  LoopbackServer server_;
};

}  // namespace vantrel::testing
