/*
 * Checks storage_verdict over a table of cases. Each case starts from a good store with 10 MiB
 * free and a 64 KiB file, and changes one or a few facts. It then checks the verdict's kind and
 * that the text holds an expected fragment. Cases sit on the edges of the room and path-length
 * rules. One puts a read-only folder over a damaged store that has a copy, to show that the access
 * refusal wins.
 */
#include "storage_guard.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vantrel {
namespace {

StorageFacts good() {
  StorageFacts f;
  f.folder = "/home/u/.local/share/lk.vantrel.desktop";
  f.file = f.folder / "localstorage" / "vantrel_localhost_0.localstorage";
  f.state = StoreState::good;
  // Ten MiB is far above the 448 KiB a 64 KiB file needs, so the unchanged baseline opens.
  f.free_bytes = 10 * 1024 * 1024;
  f.file_bytes = 64 * 1024;
  return f;
}

TEST(StorageVerdict, OpensOnlyWhereTheWebViewCanKeepWhatItWrites) {
  struct Case {
    const char* name;
    void (*change)(StorageFacts&);
    StartVerdict::Kind kind;
    const char* says;  // a part of the text the window shows
  };
  const Case cases[] = {
      {"a good store with room", [](StorageFacts&) {}, StartVerdict::open, ""},
      {"a first start", [](StorageFacts& f) { f.state = StoreState::absent; }, StartVerdict::open, ""},
      {"an empty store and no copy", [](StorageFacts& f) { f.state = StoreState::empty; }, StartVerdict::open, ""},
      {"room unknown", [](StorageFacts& f) { f.free_bytes.reset(); }, StartVerdict::open, ""},
      {"exactly the room a start needs",
       [](StorageFacts& f) { f.free_bytes = room_to_start(f.file_bytes); }, StartVerdict::open, ""},
      {"one byte short of it",
       [](StorageFacts& f) { f.free_bytes = room_to_start(f.file_bytes) - 1; }, StartVerdict::refuse,
       "has 447 KiB free; Vantrel needs 448 KiB there"},
      {"a full disk", [](StorageFacts& f) { f.free_bytes = 0; }, StartVerdict::refuse,
       "The disk that holds the data folder /home/u/.local/share/lk.vantrel.desktop has 0 KiB free"},
      {"a read-only folder", [](StorageFacts& f) { f.folder_error = EROFS; }, StartVerdict::refuse,
       "localstorage cannot be written (Read-only file system)"},
      {"a folder of another's", [](StorageFacts& f) { f.folder_error = EACCES; }, StartVerdict::refuse,
       "cannot be written (Permission denied)"},
      {"a read-only or unreadable file", [](StorageFacts& f) { f.file_error = EACCES; }, StartVerdict::refuse,
       "vantrel_localhost_0.localstorage cannot be read and written (Permission denied)"},
      {"a path SQLite cannot open",
       [](StorageFacts& f) { f.file = std::string(kLongestStorePath + 1, 'a'); }, StartVerdict::refuse,
       "is 504 characters long; nothing can be stored under a path longer than 503 characters"},
      {"a path just short enough",
       [](StorageFacts& f) { f.file = std::string(kLongestStorePath, 'a'); }, StartVerdict::open, ""},
      {"a damaged store, no copy",
       [](StorageFacts& f) {
         // With no copy_taken set, the damaged store is refused and left as it is instead of being
         // offered a copy.
         f.state = StoreState::damaged;
         f.damage = "file is not a database";
       },
       StartVerdict::refuse, "is damaged (file is not a database), and no good copy of it is kept. It was left as it is"},
      {"a damaged store with a copy",
       [](StorageFacts& f) {
         f.state = StoreState::damaged;
         f.damage = "file is not a database";
         f.copy_taken = "2026-12-16 09:30:00";
       },
       StartVerdict::offer_copy, "A good copy taken 2026-12-16 09:30:00 (UTC) is kept. Bring it back?"},
      {"an emptied store with a copy",
       [](StorageFacts& f) {
         // An empty store counts as lost only because a copy is kept; without a copy the earlier
         // empty case opens.
         f.state = StoreState::empty;
         f.copy_taken = "2026-12-16 09:30:00";
       },
       StartVerdict::offer_copy, "vantrel_localhost_0.localstorage is empty. A good copy"},
      {"a deleted store with a copy",
       [](StorageFacts& f) {
         f.state = StoreState::absent;
         f.copy_taken = "2026-12-16 09:30:00";
       },
       StartVerdict::offer_copy, "is missing. A good copy"},
      // What cannot be kept is said before a copy is offered: it could not be brought back either.
      {"a read-only folder over a damaged store",
       [](StorageFacts& f) {
         // These facts alone would offer the copy, but the folder error is checked earlier and
         // refuses.
         f.state = StoreState::damaged;
         f.copy_taken = "2026-12-16 09:30:00";
         f.folder_error = EROFS;
       },
       StartVerdict::refuse, "cannot be written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StorageFacts f = good();
    c.change(f);
    const StartVerdict v = storage_verdict(f, "Vantrel");
    EXPECT_EQ(v.kind, c.kind) << v.text;
    // An empty fragment is found in any text, so the open cases check only the kind.
    EXPECT_NE(v.text.find(c.says), std::string::npos) << v.text;
    // The damaged-store refusal is the one text built without the closing sentence, so it is left
    // out of this check.
    if (v.kind == StartVerdict::refuse && f.state != StoreState::damaged) {
      EXPECT_NE(v.text.find("Nothing of the register was changed."), std::string::npos) << v.text;
    }
  }
}

}  // namespace
}  // namespace vantrel
