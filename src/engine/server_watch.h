#pragma once
// A print server that takes the connection and then never answers would hold libcups in waits of
// its own, a minute each, on connections that it opens by itself. The watch ends the engine instead,
// with a message that names the server: when one of our own waits passes its limit, or when the
// whole submission passes its deadline, whichever comes first.
#include <chrono>
#include <condition_variable>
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

  // Reports that the server did not answer and ends the process with kExitServerSilent. Nothing
  // is unwound: the thread that waits on the server may be deep inside libcups.
  [[noreturn]] void server_silent() const;

 private:
  std::string server_;
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  std::thread timer_;
};

// "the print server {server} did not answer", the engine's message and the application's answer.
std::string silent_server_message(const std::string& server);

}  // namespace vantrel::engine
