#pragma once
// A listening socket on 127.0.0.1 for the test servers, on a port the system picks.

namespace vantrel::testing {

struct LoopbackListener {
  int fd = -1;
  int port = 0;
};

// Throws when no socket can listen.
LoopbackListener listen_on_loopback();

}  // namespace vantrel::testing
