#pragma once
// The lock that lets one running copy at a time work on one data folder. It is an advisory
// lock on an open file, so it goes with the process however the process ends: a lock left by
// a killed copy is no lock.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace vantrel::os {

class FolderLock {
 public:
  enum class State { held, busy, failed };

  // Takes the lock on `file` (created when missing, its folder too) without waiting.
  // held: ours until this object goes; busy: another process holds it; failed: see error().
  static FolderLock take(const std::filesystem::path& file);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&&) = delete;
  ~FolderLock();

  State state() const { return state_; }
  // busy: the holder's process id as it wrote it, 0 when it has not written it yet.
  pid_t holder() const { return holder_; }
  // failed: what could not be done, with the system's error text.
  const std::string& error() const { return error_; }

 private:
  FolderLock() = default;
  int fd_ = -1;
  State state_ = State::failed;
  pid_t holder_ = 0;
  std::string error_;
};

}  // namespace vantrel::os
