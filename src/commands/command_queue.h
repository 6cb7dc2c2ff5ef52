#pragma once
// The page's commands run one after another on a thread of their own, so that a body waiting for a
// child process (the printer listing, the print engine) never holds the window's event loop: the
// window keeps drawing while the page waits for its answer. Answers go back through `post`, which
// runs them on the loop's thread, in the order the commands came; a command starts only once the
// one before it has its answer, so one page action never has two children running.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "command_bodies.h"
#include "dispatcher.h"
#include "page_command.h"

namespace vantrel {

class CommandQueue {
 public:
  // Runs a task on the event loop's thread at its next turn; called from the queue's own thread.
  using Post = std::function<void(std::function<void()>)>;

  // `bodies` are used from the queue's thread only. The queue and `bodies` must outlive every
  // task it posts.
  CommandQueue(CommandBodies& bodies, Post post);
  ~CommandQueue();  // waits for the running command, drops the ones not begun
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;

  // The window shell's handler, called on the loop's thread. It takes every name: one it does not
  // know is answered "Command {name} not found" in its turn, so no answer overtakes another.
  CommandHandler handler();

 private:
  struct Job {
    std::string name;
    CommandArgs args;
    PageEventSender events;
  };

  void accept(PageCommand command);
  void work();
  void deliver();

  CommandBodies& bodies_;
  Post post_;
  // Loop's thread only: the replies, oldest first. A reply never leaves this thread, as the
  // shell's reply may only be touched there.
  std::deque<CommandReply> replies_;

  std::mutex mutex_;
  std::condition_variable job_added_;
  std::deque<Job> jobs_;               // waiting to run
  std::deque<CommandAnswer> answers_;  // ready, waiting for their replies
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace vantrel
