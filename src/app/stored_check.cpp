#include "stored_check.h"

#include <glib.h>
#include <sqlite3.h>

#include <map>
#include <memory>

#include "storage_files.h"
#include "storage_guard.h"

namespace vantrel {
namespace {

constexpr std::chrono::milliseconds kLookEvery{100};

// Whether every mark is in the store now. Never waits for a lock: the next look comes soon.
bool marks_stored(const std::filesystem::path& file, const std::vector<StoredMark>& marks) {
  sqlite3* db = nullptr;
  const std::string uri = "file:" + file.string() + "?mode=ro";
  bool all = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  if (all) all = sqlite3_prepare_v2(db, "SELECT value FROM ItemTable WHERE key = ?", -1, &st, nullptr) == SQLITE_OK;
  for (std::size_t i = 0; all && i < marks.size(); ++i) {
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, marks[i].key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_ROW) {
      all = false;
      break;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, 0));
    all = mark_of(marks[i].key, bytes, static_cast<std::size_t>(sqlite3_column_bytes(st, 0))) == marks[i];
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return all;
}

// Why the change did not arrive, as far as the host can tell.
std::string not_stored_reason(const std::filesystem::path& data_dir) {
  const StorageFacts facts = read_storage_facts(data_dir, false);
  // The room the change itself needs is the page's to judge; the start's rule says when it is short.
  const StartVerdict verdict = storage_verdict(facts, "Vantrel");
  const std::string file = facts.file.string();
  if (verdict.kind == StartVerdict::refuse) {
    const std::string text = verdict.text;
    const auto cut = text.find(" Nothing of the register was changed.");
    return cut == std::string::npos ? text : text.substr(0, cut);
  }
  return "the web view has not written it to the register's file " + file + " within " +
         std::to_string(kStoredWait.count() / 1000) + " seconds.";
}

struct Look {
  std::filesystem::path data_dir;
  PageCommand command;
  std::vector<StoredMark> marks;
  gint64 until_us;
};

// The newest value the page asked about under each key. The page's state holds every change it
// made: a change is stored once the newest value of each of its keys is, also when a later change
// overwrote its own value before the host looked.
std::map<std::string, StoredMark>& newest() {
  static auto* marks = new std::map<std::string, StoredMark>;
  return *marks;
}

gboolean look(gpointer p) {
  auto& l = *static_cast<Look*>(p);
  std::vector<StoredMark> wanted;
  for (const auto& m : l.marks) wanted.push_back(newest()[m.key]);
  if (marks_stored(storage_file(l.data_dir), wanted)) {
    if (const std::string error = take_good_copy(l.data_dir); !error.empty()) {
      g_warning("no good copy of the register was taken after a change: %s", error.c_str());
    }
    l.command.reply(true, "stored");
    return G_SOURCE_REMOVE;
  }
  if (g_get_monotonic_time() < l.until_us) return G_SOURCE_CONTINUE;
  const std::string why = not_stored_reason(l.data_dir);
  g_warning("the page's change is not stored: %s", why.c_str());
  l.command.reply(false, why);
  return G_SOURCE_REMOVE;
}

}  // namespace

StoredMark mark_of(const std::string& key, const std::uint8_t* utf16le, std::size_t bytes) {
  StoredMark m{key, bytes / 2, 2166136261u};
  for (std::size_t i = 0; i + 1 < bytes; i += 2) {
    const std::uint32_t unit = utf16le[i] | (std::uint32_t(utf16le[i + 1]) << 8);
    m.hash = (m.hash ^ unit) * 16777619u;
  }
  return m;
}

std::optional<std::vector<StoredMark>> marks_in(const nlohmann::json& args) {
  const auto values = args.is_object() ? args.find("values") : args.end();
  if (!args.is_object() || values == args.end() || !values->is_array()) return std::nullopt;
  std::vector<StoredMark> marks;
  for (const auto& v : *values) {
    if (!v.is_object() || !v.contains("key") || !v["key"].is_string() || !v.contains("length") ||
        !v["length"].is_number_unsigned() || !v.contains("hash") || !v["hash"].is_number_unsigned() ||
        v["hash"].get<std::uint64_t>() > 0xFFFFFFFFu) {
      return std::nullopt;
    }
    marks.push_back({v["key"].get<std::string>(), v["length"].get<std::uint64_t>(),
                     static_cast<std::uint32_t>(v["hash"].get<std::uint64_t>())});
  }
  return marks;
}

void confirm_stored(const std::filesystem::path& data_dir, PageCommand command) {
  const auto* args = std::get_if<nlohmann::json>(&command.args);
  auto marks = args ? marks_in(*args) : std::nullopt;
  if (!marks) {
    command.reply(false, std::string("invalid args for command ") + kConfirmStored + ": expected {values: [{key, length, hash}]}");
    return;
  }
  for (const auto& m : *marks) newest()[m.key] = m;
  const gint64 until = g_get_monotonic_time() + std::chrono::microseconds(kStoredWait).count();
  auto* l = new Look{data_dir, std::move(command), std::move(*marks), until};
  if (look(l) == G_SOURCE_REMOVE) {
    delete l;
    return;
  }
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(kLookEvery.count()), look, l,
                     [](gpointer p) { delete static_cast<Look*>(p); });
}

}  // namespace vantrel
