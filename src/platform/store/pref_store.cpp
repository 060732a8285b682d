// The file-backed store: loading with fallbacks, and the flush sequence that
// never leaves the player without a good copy on disk (docs/saves.md).
#include "platform/store/pref_store.hpp"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/log/log.hpp"
#include "platform/store/store_files.hpp"
#include "platform/store/store_format.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;
using store_files::ReadResult;

constexpr std::string_view kFileName = "prefs.json";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kBackupSuffix = ".bak";
constexpr std::string_view kDamagedSuffix = ".damaged";

// What one file on disk turned out to be.
struct Examined {
  enum class State { Good, Missing, Unreadable, Damaged };
  State state = State::Missing;
  PrefStore::ValueMap values;
  std::string text;
  std::string problem;
};

Examined Examine(const fs::path& path) {
  Examined result;
  ReadResult read = store_files::ReadFile(path, store_format::kMaxDocumentBytes);
  switch (read.status) {
    case ReadResult::Status::Missing: return result;
    case ReadResult::Status::Failed:
      result.state = Examined::State::Unreadable;
      result.problem = std::move(read.error);
      return result;
    case ReadResult::Status::TooLarge:
      result.state = Examined::State::Damaged;
      result.problem = path.string() + ": " + read.error;
      return result;
    case ReadResult::Status::Ok: break;
  }
  if (PrefStore::Parse(read.text, result.values, result.problem)) {
    result.state = Examined::State::Good;
    result.text = std::move(read.text);
  } else {
    result.state = Examined::State::Damaged;
    result.problem = path.string() + ": " + result.problem;
  }
  return result;
}

}  // namespace

PrefStore::PrefStore(fs::path folder) : folder_(std::move(folder)), file_(folder_ / kFileName) {
  try {
    Load();
  } catch (const std::exception& e) {
    values_.clear();
    dirty_ = false;
    loadProblem_ = file_.string() + ": cannot be loaded (" + e.what() + "); starting empty";
    Log::Error(loadProblem_);
  }
}

PrefStore::~PrefStore() {
  try {
    if (dirty_) Flush();
  } catch (...) {
    // Flush reports its own failures; nothing may leave a destructor.
  }
}

fs::path PrefStore::Sibling(std::string_view suffix) const {
  fs::path path = file_;
  path += suffix;
  return path;
}

void PrefStore::Load() {
  using State = Examined::State;
  Examined main = Examine(file_);
  if (main.state == State::Good) {
    values_ = std::move(main.values);
    lastWritten_ = std::move(main.text);
    return;
  }
  if (main.state == State::Missing) {
    // No prefs.json but a complete prefs.json.tmp: a save was cut between its
    // two renames, and the tmp file is the newest whole copy.
    Examined temp = Examine(Sibling(kTempSuffix));
    if (temp.state == State::Good) {
      values_ = std::move(temp.values);
      dirty_ = true;
      loadProblem_ = file_.string() + ": missing; using the copy of an interrupted save (prefs.json.tmp)";
      Log::Warning(loadProblem_);
      return;
    }
  }
  Examined backup = Examine(Sibling(kBackupSuffix));
  if (main.state == State::Missing && backup.state == State::Missing) return;  // first run
  backupChecked_ = backup.state != State::Damaged;
  const bool backupDamaged = backup.state == State::Damaged;
  if (backup.state == State::Good) {
    values_ = std::move(backup.values);
    // Rewrite prefs.json at the next flush, unless it merely could not be read.
    dirty_ = main.state != State::Unreadable;
    if (main.state == State::Missing) {
      loadProblem_ = file_.string() + ": missing; using the last good copy";
      Log::Warning(loadProblem_);
    } else {
      loadProblem_ = main.problem + "; using the last good copy";
      Log::Error(loadProblem_);
    }
    return;
  }
  loadProblem_ = main.state == State::Missing ? file_.string() + ": missing" : main.problem;
  loadProblem_ += "; no good copy (";
  loadProblem_ += backup.state == State::Missing ? "prefs.json.bak is missing" : backup.problem;
  loadProblem_ += "), starting empty";
  if (main.state == State::Damaged && backupDamaged) {
    loadProblem_ += "; the damaged files will be kept as prefs.json.damaged and prefs.json.bak.damaged";
  } else if (main.state == State::Damaged || backupDamaged) {
    loadProblem_ += "; the damaged file will be kept as ";
    loadProblem_ += backupDamaged ? "prefs.json.bak.damaged" : "prefs.json.damaged";
  }
  Log::Error(loadProblem_);
}

std::int64_t PrefStore::GetInt(std::string_view key, std::int64_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<std::int64_t>(&it->second);
  return v ? *v : fallback;
}

double PrefStore::GetFloat(std::string_view key, double fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<double>(&it->second);
  return v ? *v : fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  dirty_ = true;
}

void PrefStore::SetInt(std::string_view key, std::int64_t value) { Set(key, value); }
void PrefStore::SetFloat(std::string_view key, double value) { Set(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PrefStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PrefStore::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool PrefStore::Flush() {
  if (!dirty_) return true;
  sinceFlush_ = 0;
  if (file_.empty()) {  // in-memory store
    dirty_ = false;
    return true;
  }
  try {
    std::string text = Serialize(values_);
    std::string error;
    if (!ReplaceFiles(text, error)) return FailFlush(std::move(error));
    lastWritten_ = std::move(text);
    if (!store_files::SyncFolder(folder_.empty() ? fs::path(".") : folder_, error)) {
      return FailFlush(std::move(error));
    }
  } catch (const std::exception& e) {
    return FailFlush(file_.string() + ": cannot save: " + e.what());
  }
  dirty_ = false;
  flushProblem_.clear();
  return true;
}

bool PrefStore::FailFlush(std::string error) {
  // Auto flush retries every few seconds; the same failure is logged once.
  if (error != flushProblem_) Log::Error(error);
  flushProblem_ = std::move(error);
  return false;
}

// The order that keeps a good copy on disk at every moment:
//   1. write and fsync prefs.json.tmp (a failure here changes nothing else);
//   2. move the current prefs.json aside: to prefs.json.bak when it is a good
//      document, to prefs.json.damaged when it is not;
//   3. rename prefs.json.tmp to prefs.json.
// A crash after 2 leaves no prefs.json but a complete tmp, which Load uses.
bool PrefStore::ReplaceFiles(const std::string& text, std::string& error) {
  std::error_code ec;
  if (!folder_.empty()) fs::create_directories(folder_, ec);
  if (ec) {
    error =
        folder_.string() + ": cannot create the folder for " + std::string(kFileName) + ": " + ec.message();
    return false;
  }
  const fs::path temp = Sibling(kTempSuffix);
  if (!store_files::WriteFileDurably(temp, text, error)) return false;
  auto abandon = [&] {
    ::unlink(temp.c_str());
    return false;
  };

  ReadResult current = store_files::ReadFile(file_, store_format::kMaxDocumentBytes);
  if (current.status == ReadResult::Status::Failed) {
    error = current.error + " (the file is left as it is)";
    return abandon();
  }
  fs::path setAside;  // where the current prefs.json goes, if it exists
  if (current.status == ReadResult::Status::Ok) {
    ValueMap unused;
    std::string problem;
    const bool good =
        (!lastWritten_.empty() && current.text == lastWritten_) || Parse(current.text, unused, problem);
    setAside = Sibling(good ? kBackupSuffix : kDamagedSuffix);
    if (good && !KeepDamagedBackup(error)) return abandon();
  } else if (current.status == ReadResult::Status::TooLarge) {
    setAside = Sibling(kDamagedSuffix);
  }
  if (!setAside.empty() && !store_files::RenameFile(file_, setAside, error)) return abandon();
  if (!store_files::RenameFile(temp, file_, error)) {
    // Put the old file back so the folder looks as before the flush.
    std::string ignored;
    if (!setAside.empty()) store_files::RenameFile(setAside, file_, ignored);
    return abandon();
  }
  return true;
}

// A backup this store has not seen whole (the load used prefs.json and never
// read it, or found it damaged) may be damaged: before a good prefs.json
// replaces it, a damaged one is kept as prefs.json.bak.damaged.
bool PrefStore::KeepDamagedBackup(std::string& error) {
  if (backupChecked_) return true;
  const fs::path backup = Sibling(kBackupSuffix);
  const Examined examined = Examine(backup);
  if (examined.state == Examined::State::Damaged) {
    fs::path keep = backup;
    keep += kDamagedSuffix;
    if (!store_files::RenameFile(backup, keep, error)) return false;
    // The load reported a damaged backup already; one it never read gets its line here.
    if (loadProblem_.empty()) Log::Warning(examined.problem + "; kept as " + keep.filename().string());
  }
  // From here on prefs.json.bak is a file this store moved there itself.
  backupChecked_ = true;
  return true;
}

void PrefStore::TickAutoFlush(double realSeconds) {
  if (std::isfinite(realSeconds) && realSeconds > 0) sinceFlush_ += realSeconds;
  if (dirty_ && sinceFlush_ >= kAutoFlushSeconds) Flush();
}

std::string PrefStore::CheckFolder(const fs::path& folder) {
  // The folder itself, or the nearest parent that exists when it is still to
  // be created.
  fs::path probe = folder.empty() ? fs::path(".") : folder;
  while (true) {
    std::error_code ec;
    const fs::file_status status = fs::status(probe, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
      return folder.string() + ": cannot be reached: " + ec.message();
    }
    if (fs::exists(status)) break;
    probe = probe.has_relative_path() && probe.has_parent_path() ? probe.parent_path() : fs::path(".");
    if (probe == ".") break;
  }
  const std::string subject =
      probe == folder ? folder.string() : folder.string() + ": cannot be created: " + probe.string();
  if (!fs::is_directory(probe)) return subject + ": not a directory";
  if (::access(probe.c_str(), R_OK | X_OK) != 0) return subject + ": not readable: " + std::strerror(errno);
  if (::access(probe.c_str(), W_OK) != 0) return subject + ": not writable: " + std::strerror(errno);
  return "";
}

std::filesystem::path DefaultDataFolder() {
  // XDG asks to ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    return fs::path(xdg) / "freshstand";
  }
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".local/share/freshstand";
}

}  // namespace freshstand
