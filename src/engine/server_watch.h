#pragma once
// A print server that takes the connection and then never answers would hold libcups in waits of
// its own, a minute each, on connections that it opens by itself. The watch ends the engine instead,
// with a message that names the server: when one of our own waits passes its limit, or when the
// submission passes its deadline, whichever comes first.
//
// Once the whole document has left, silence no longer means that nothing was queued: the server
// may have queued the job and be late with its answer. From then on the watch gives the
// submission a bound of its own to find out, and at its end reports the job as unconfirmed.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vantrel::engine {

class ServerWatch {
 public:
  ServerWatch(std::string server, std::chrono::milliseconds deadline);
  ~ServerWatch();  // the submission is over, whatever its outcome: no more watching
  ServerWatch(const ServerWatch&) = delete;
  ServerWatch& operator=(const ServerWatch&) = delete;

  // The document has left; the submission now ends within `bound` from here.
  void document_sent(std::chrono::milliseconds bound);
  bool document_left() const;
  // The submission goes on with another server (a destination's own host): it is the one named.
  void server_is(std::string server);
  // A job now waits on the server for a document that has not left: should the watch end the
  // engine before it has, `abandon` runs first, so that the job is not left behind.
  void job_waiting(std::function<void()> abandon);

  // Reports that the server did not answer (kExitServerSilent) or, once the document has left,
  // that it did not confirm the job (kExitUnconfirmed), and ends the process. Nothing is unwound:
  // the thread that waits on the server may be deep inside libcups.
  [[noreturn]] void server_silent() const;

 private:
  std::string server_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  bool sent_ = false;
  std::chrono::steady_clock::time_point until_;
  std::function<void()> abandon_;
  std::thread timer_;
};

}  // namespace vantrel::engine
