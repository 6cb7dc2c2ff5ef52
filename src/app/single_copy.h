#pragma once
// One running copy per data folder: two would each write back the register they read at their
// start, and the later write would drop the other's cheques.
#include <chrono>
#include <filesystem>
#include <string>

namespace vantrel {

struct FolderClaim {
  bool run = false;     // false: the running copy was asked for its window, or told of; end with 0
  std::string warning;  // run: what the log should say about how the folder is kept
  bool name_taken = false;  // run: a copy over another data folder owns the name on the bus
  std::string record_warning;  // run: why the lock's record of this process could not be written
};

// Takes the data folder for this copy until the process ends, or hands over to the copy that
// has it: waits for a copy that is still starting (its name not yet on the session bus) as long
// as it holds the lock and has not said its start-up is done, a short while for an answer from
// one that has, and up to `closing_bound` for one that has said it is closing (its window gone,
// its process not yet), then writes one line on standard error and ends the launcher's start-up
// notification. Throws Fatal when the folder cannot be taken.
FolderClaim claim_data_folder(const std::string& app_id, const std::string& product,
                              const std::filesystem::path& data_dir, std::chrono::milliseconds closing_bound);

// The window has gone: a later start waits for this process to end (and the folder with it)
// rather than telling of a running copy.
void closing_data_folder();

}  // namespace vantrel
