/*
 * Table-driven tests of two routing judgments, each failing case printing its inputs. In the first
 * table, a job URI counts as the connected server's own queue only when its scheme is ipp or ipps,
 * its path is under /printers/ or /classes/, and its host and port match the server, with host
 * case ignored, user info skipped and bracketed IPv6 accepted. The second table sorts a job's
 * state, reasons and document count into holding its document, waiting for it, ended or unknown.
 */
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
      // A server on a loopback address that names a queue of another host.
      {"ipp://otherhost:631/printers/Office", "127.0.0.1", 631, false},
      {"ipp://otherhost:631/printers/Office", "localhost", 631, false},
      {"ipp://127.0.0.1:40124/printers/Office", "127.0.0.1", 40123, false},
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

// The state numbers are IPP job states: 3 pending, 4 held, 5 processing, 6 stopped, 7 canceled, 8
// aborted, 9 completed. A zero document count still holds its document once the job is processing,
// stopped or completed, but means waiting while pending; job-incoming or job-data-insufficient
// means waiting whatever the count, and an absent state or one outside IPP's is unknown.
TEST(JudgeJob, OnlyAJobHoldingItsDocumentCountsAsPrinted) {
  using R = std::vector<std::string>;
  struct Case {
    const char* what;
    std::optional<int> state;
    R reasons;
    std::optional<int> documents;
    JobFound found;
  } cases[] = {
      {"pending with its document", 3, {"none"}, 1, JobFound::holds_document},
      {"printing", 5, {"job-printing"}, 1, JobFound::holds_document},
      {"printed", 9, {"job-completed-successfully"}, 1, JobFound::holds_document},
      {"printed, its files since removed", 9, {"processing-to-stop-point"}, 0, JobFound::holds_document},
      {"printing, its file handed on", 5, {"job-printing"}, 0, JobFound::holds_document},
      {"held by the destination's own hold", 4, {"job-hold-until-specified"}, 1, JobFound::holds_document},
      {"a server that does not count documents", 3, {"none"}, std::nullopt, JobFound::holds_document},
      // Stopped by the printer (out of paper, a jam): it holds its document and prints when resumed.
      {"stopped by the printer", 6, {"printer-stopped"}, 1, JobFound::holds_document},
      {"stopped, its file handed on", 6, {"job-stopped"}, 0, JobFound::holds_document},
      {"stopped, a server that does not count documents", 6, {"media-empty-error"}, std::nullopt, JobFound::holds_document},
      {"held while its document is awaited", 4, {"job-incoming"}, 0, JobFound::waiting},
      {"awaited, reasons listing more", 4, {"job-hold-until-specified", "job-incoming"}, std::nullopt, JobFound::waiting},
      {"short of data", 3, {"job-data-insufficient"}, std::nullopt, JobFound::waiting},
      {"queued without a document", 3, {"none"}, 0, JobFound::waiting},
      {"cancelled", 7, {"job-canceled-by-user"}, 1, JobFound::ended},
      {"aborted", 8, {"aborted-by-system"}, 0, JobFound::ended},
      {"no state", std::nullopt, {"none"}, 1, JobFound::unknown},
      {"a state IPP does not have", 12, {}, 1, JobFound::unknown},
  };
  // The description streamed after the check names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(judge_job(c.state, c.reasons, c.documents), c.found) << c.what;
}

}  // namespace
}  // namespace vantrel::engine
