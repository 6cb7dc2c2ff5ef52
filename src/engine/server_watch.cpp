/*
 * A timer thread waits on changed_ until until_, which document_sent can move, and calls
 * server_silent once that time has truly passed. Every shared field goes through mutex_, so the
 * submitting thread can rename the server, register an abandon step or mark the document sent
 * while the timer waits.
 */
#include "server_watch.h"

#include <unistd.h>

#include <cstdio>

#include "engine_args.h"
#include "engine_messages.h"

namespace vantrel::engine {

ServerWatch::ServerWatch(std::string server, std::chrono::milliseconds deadline)
    : server_(std::move(server)), until_(std::chrono::steady_clock::now() + deadline) {
  timer_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    while (!done_) {
      // The deadline moves when the document leaves: wait for whichever is in force.
      if (changed_.wait_until(lock, until_) == std::cv_status::timeout && !done_ &&
          std::chrono::steady_clock::now() >= until_) {
        // mutex_ is released first because server_silent locks it to copy the fields it reports.
        lock.unlock();
        server_silent();
      }
    }
  });
}

ServerWatch::~ServerWatch() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the timer, woken by the notify below, leaves its loop instead of
    // waiting again; join then waits for it to finish.
    done_ = true;
  }
  changed_.notify_one();
  timer_.join();
}

void ServerWatch::document_sent(std::chrono::milliseconds bound) {
  {
    std::lock_guard lock(mutex_);
    sent_ = true;
    until_ = std::chrono::steady_clock::now() + bound;
  }
  changed_.notify_one();
}

bool ServerWatch::document_left() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

void ServerWatch::server_is(std::string server) {
  std::lock_guard lock(mutex_);
  server_ = std::move(server);
}

void ServerWatch::job_waiting(std::function<void()> abandon) {
  std::lock_guard lock(mutex_);
  abandon_ = std::move(abandon);
}

void ServerWatch::server_silent() const {
  // The timer and a timed-out wait may both get here: the first one reports.
  static std::mutex reporting;
  // Never unlocked: the first caller ends the process with _exit, so a second one blocks here
  // until then.
  reporting.lock();
  bool sent = false;
  std::string server;
  std::function<void()> abandon;
  {
    std::lock_guard lock(mutex_);
    sent = sent_;
    server = server_;
    abandon = abandon_;
  }
  if (!sent && abandon) abandon();
  const std::string message = sent ? unconfirmed_job_message(server) : silent_server_message(server);
  std::fprintf(stderr, "%s%s\n", kEngineMessagePrefix, message.c_str());
  std::fflush(stderr);
  _exit(sent ? kExitUnconfirmed : kExitServerSilent);
}

}  // namespace vantrel::engine
