/*
 * Runs page commands one at a time on a worker thread and hands their answers back on the loop's
 * thread, in arrival order. accept queues the reply on the loop's thread and the job under the
 * mutex. work runs each job through answer_invoke, stores the answer and posts deliver, which
 * pairs each stored answer with the oldest reply.
 */
#include "command_queue.h"

#include <utility>

namespace vantrel {

CommandQueue::CommandQueue(CommandBodies& bodies, Post post)
    : bodies_(bodies), post_(std::move(post)), worker_(&CommandQueue::work, this) {}

CommandQueue::~CommandQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  job_added_.notify_one();
  worker_.join();
}

CommandHandler CommandQueue::handler() {
  return [this](PageCommand command) {
    accept(std::move(command));
    return true;
  };
}

void CommandQueue::accept(PageCommand command) {
  // The reply is queued before its job, so deliver, which pops one reply per answer, always finds
  // one waiting.
  replies_.push_back(std::move(command.reply));
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(command.name), std::move(command.args), std::move(command.events)});
  }
  job_added_.notify_one();
}

void CommandQueue::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      job_added_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Jobs still queued are dropped once stopping is set.
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    auto answer = answer_invoke(job.name, job.args, bodies_, std::move(job.events));
    if (!answer) answer = CommandAnswer{false, nlohmann::json(command_not_found(job.name))};
    {
      std::lock_guard lock(mutex_);
      answers_.push_back(std::move(*answer));
    }
    post_([this] { deliver(); });
  }
}

void CommandQueue::deliver() {
  std::deque<CommandAnswer> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(answers_);
  }
  for (auto& answer : ready) {
    CommandReply reply = std::move(replies_.front());
    replies_.pop_front();
    if (reply) reply(answer.ok, std::move(answer.value));
  }
}

}  // namespace vantrel
