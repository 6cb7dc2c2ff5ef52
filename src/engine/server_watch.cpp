#include "server_watch.h"

#include <unistd.h>

#include <cstdio>

#include "engine_args.h"

namespace vantrel::engine {

std::string silent_server_message(const std::string& server) {
  return "the print server " + server + " did not answer";
}

ServerWatch::ServerWatch(std::string server, std::chrono::milliseconds deadline) : server_(std::move(server)) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  timer_ = std::thread([this, until] {
    std::unique_lock lock(mutex_);
    if (!done_changed_.wait_until(lock, until, [this] { return done_; })) server_silent();
  });
}

ServerWatch::~ServerWatch() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  done_changed_.notify_one();
  timer_.join();
}

void ServerWatch::server_silent() const {
  // The timer and a timed-out wait may both get here: the first one reports.
  static std::mutex reporting;
  reporting.lock();
  std::fprintf(stderr, "%s%s\n", kEngineMessagePrefix, silent_server_message(server_).c_str());
  std::fflush(stderr);
  _exit(kExitServerSilent);
}

}  // namespace vantrel::engine
