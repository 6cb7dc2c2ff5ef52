#pragma once
// A print server that misbehaves only where a test needs it: it listens on 127.0.0.1, passes every
// connection through to a real server at 127.0.0.1, and does one thing to the first request that
// creates a job (one that carries a job-name) or, asked so, to the first that sends a document
// (one that carries last-document). To the server's answer, after the server has read the whole
// request: it holds the answer back for good, it dies (closing every connection and no longer
// listening), or it turns a plain "successful-ok" into
// "successful-ok-ignored-or-substituted-attributes". Or to the request itself: it swallows it, so
// the server never reads it, and never answers; or it stalls it, reading no more of it (so a
// document larger than the connection's buffers never leaves) and never answering. It stops when destroyed, or by itself once its
// lifetime has passed.
#include <atomic>
#include <chrono>
#include <string>

#include "loopback.h"

namespace vantrel::testing {

class IppProxy {
 public:
  enum class Answer { hold, die, report_ignored_attributes, swallow, stall };
  enum class Request { job, document };

  // `server`: "127.0.0.1:port". The server then names its queues by the proxy's address, as the
  // client asked for it.
  IppProxy(const std::string& server, Answer answer, Request request = Request::job,
           std::chrono::seconds lifetime = std::chrono::seconds(300));

  // "127.0.0.1:port", as CUPS_SERVER takes it.
  std::string address() const { return listening_.address(); }
  // Whether the proxy has done its one thing: the server has answered the request, or the request
  // was swallowed.
  bool acted() const { return acted_; }

 private:
  void serve(int listener, int stop, Deadline until);

  int server_port_ = 0;
  Answer answer_;
  std::string marker_;  // the attribute, as encoded, that picks the request
  std::atomic<bool> acted_ = false;
  LoopbackServer listening_;  // last: its thread uses the members above
};

}  // namespace vantrel::testing
