#pragma once
// A print server that misbehaves only where a test needs it: it listens on 127.0.0.1, passes every
// connection through to a real server at 127.0.0.1, and does one thing to the server's answer to
// the first request that creates a job (one that carries a job-name), after the server has read
// the whole request: it holds the answer back for good, it dies (closing every connection and no
// longer listening), or it turns a plain "successful-ok" into
// "successful-ok-ignored-or-substituted-attributes". It stops when destroyed, or by itself once its
// lifetime has passed.
#include <atomic>
#include <chrono>
#include <string>

#include "loopback.h"

namespace vantrel::testing {

class IppProxy {
 public:
  enum class Answer { hold, die, report_ignored_attributes };

  // `server`: "127.0.0.1:port". The server then names its queues by the proxy's address, as the
  // client asked for it.
  IppProxy(const std::string& server, Answer answer, std::chrono::seconds lifetime = std::chrono::seconds(300));

  // "127.0.0.1:port", as CUPS_SERVER takes it.
  std::string address() const { return listening_.address(); }
  // Whether the server has answered a request that created a job.
  bool job_answered() const { return job_answered_; }

 private:
  void serve(int listener, int stop, Deadline until);

  int server_port_ = 0;
  Answer answer_;
  std::atomic<bool> job_answered_ = false;
  LoopbackServer listening_;  // last: its thread uses the members above
};

}  // namespace vantrel::testing
