#pragma once
// The lock that lets one running copy at a time work on one data folder. It is an advisory
// lock on an open file, so it goes with the process however the process ends: a lock left by
// a killed copy is no lock. A lock belongs to the file, not to its name, so the holder checks
// now and then that the name still leads to the file it locked.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace vantrel::os {

class FolderLock {
 public:
  // failed_unsupported: the file system cannot lock at all (an NFS home without its lock
  // service: ENOLCK); failed: anything else, see error().
  enum class State { held, busy, failed, failed_unsupported };

  // Takes the lock on `file` (created when missing, its folder too) without waiting.
  // held: ours until release() or until this object goes; busy: another process holds it.
  static FolderLock take(const std::filesystem::path& file);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&&) = delete;
  ~FolderLock();

  State state() const { return state_; }
  // busy: the holder's process id, only when that process is seen holding this very file;
  // 0 when it cannot be told (the holder has not written it yet, or the file names a copy
  // that has gone).
  pid_t holder() const { return holder_; }
  // busy: the holder has said its start-up is done (it owns its name on the session bus, or
  // knows it cannot), and is seen holding the file.
  bool holder_running() const { return holder_mark_ == Mark::running; }
  // busy: the holder has said it is closing (its window has gone), and is seen holding the file.
  bool holder_closing() const { return holder_mark_ == Mark::closing; }
  // failed: what could not be done, with the system's error text. held: empty, or why the
  // holder's record could not be written (the lock is held all the same).
  const std::string& error() const { return error_; }

  // What renew() found.
  enum class Renewal { kept, retaken, lost };
  // held: when the file's name no longer leads to the locked file (removed, or replaced by a
  // sync or backup tool), locks the file now there, or a new one. kept: nothing to do;
  // retaken: locked again; lost: another process holds the file now at the name (the old
  // lock is kept: it still keeps out every copy that meets it).
  Renewal renew();

  // The holder's start-up is done: until then a later start waits for it to own its name on the
  // session bus or to end, as long as it holds the lock.
  void mark_running();
  // The holder is closing: its record says so, and a later start waits for the lock instead of
  // telling of a running copy. The lock is kept until the process ends.
  void mark_closing();

  // Lets go of a held lock, as the destructor does: the holder's record is emptied first, so
  // a process id left in the file names a holder that was killed, never one that let go.
  // state() still tells how the lock was taken.
  void release();

 private:
  // What the holder's record says after its process id.
  enum class Mark { starting, running, closing };
  FolderLock() = default;
  void write_mark();
  std::filesystem::path file_;
  int fd_ = -1;
  State state_ = State::failed;
  pid_t holder_ = 0;
  Mark holder_mark_ = Mark::starting;
  Mark mark_ = Mark::starting;  // held: this process's own
  std::string error_;
};

}  // namespace vantrel::os
