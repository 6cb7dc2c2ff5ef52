#include "job_route.h"

#include <gtest/gtest.h>

namespace vantrel::engine {
namespace {

TEST(IsQueueOfServer, OnlyTheConnectedServersOwnQueuesTakeTheOneRequestJob) {
  struct Case {
    const char* uri;
    const char* server;
    int port;
    bool ours;
  } cases[] = {
      // The local socket: the server names its queues by localhost.
      {"ipp://localhost/printers/Office", "/run/cups/cups.sock", 631, true},
      {"ipp://LOCALHOST:631/classes/Cheques", "/run/cups/cups.sock", 631, true},
      {"ipp://otherhost:631/printers/Office", "/run/cups/cups.sock", 631, false},
      {"ipp://otherhost.local/printers/Office", "/run/cups/cups.sock", 631, false},
      {"ipp://localhost:8631/printers/Office", "/run/cups/cups.sock", 631, false},
      // A server reached over the network.
      {"ipp://printserver:631/printers/Office", "printserver", 631, true},
      {"ipps://PrintServer/printers/Office", "printserver", 631, true},
      {"ipp://root@printserver:631/printers/Office", "printserver", 631, true},
      {"ipp://127.0.0.1:40123/printers/Office", "127.0.0.1", 40123, true},
      {"ipp://127.0.0.1:631/printers/Office", "127.0.0.1", 40123, false},
      {"ipp://localhost:40123/printers/Office", "127.0.0.1", 40123, true},
      {"ipp://localhost:631/printers/Office", "::1", 631, true},
      {"ipp://localhost:631/printers/Office", "printserver", 631, false},
      {"ipp://[::1]:631/printers/Office", "::1", 631, true},
      {"ipp://[::1]:631/printers/Office", "[::1]", 631, true},
      {"ipp://otherhost:631/printers/Office", "printserver", 631, false},
      {"ipp://localhost/printers/Office", "printserver", 631, false},
      // Not a queue's URI at all.
      {"ipp://localhost:631/ipp/print", "/run/cups/cups.sock", 631, false},
      {"ipp://printserver:631/ipp/print", "printserver", 631, false},
      {"dnssd://Office._ipp._tcp.local/", "/run/cups/cups.sock", 631, false},
      {"http://localhost/printers/Office", "/run/cups/cups.sock", 631, false},
      {"ipp://localhost:x/printers/Office", "/run/cups/cups.sock", 631, false},
      {"ipp:///printers/Office", "/run/cups/cups.sock", 631, false},
      {"", "/run/cups/cups.sock", 631, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_queue_of_server(c.uri, c.server, c.port), c.ours) << c.uri << " on " << c.server << ":" << c.port;
  }
}

}  // namespace
}  // namespace vantrel::engine
